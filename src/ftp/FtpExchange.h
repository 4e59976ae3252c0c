#pragma once

#include <QObject>

class AppContext;
class QWidget;

// The program's one FTP client and every button that uses it.
class FtpExchange : public QObject {
    Q_OBJECT
public:
    explicit FtpExchange(AppContext& context, QObject* parent = nullptr);

    // Start-up: the FTP settings from "\FTP.txt", if it exists.
    void loadSettings();

    // Connects the transfer buttons found under `root` (by their names) to their operations.
    void bindButtons(QWidget* root);

private:
    AppContext& m_context;
};
