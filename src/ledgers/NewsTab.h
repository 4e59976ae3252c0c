#pragma once

#include <QWidget>

class AppContext;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The news tab "Новости".
class NewsTab : public QWidget {
    Q_OBJECT
public:
    explicit NewsTab(AppContext& context, QWidget* parent = nullptr);

    QPlainTextEdit* Memo4;
    QPushButton* Button47; // open
    QPushButton* Button48; // save
    QPushButton* Button45; // download
    QPushButton* Button46; // upload
    QLabel* Label49;       // FTP status

private:
    AppContext& m_context;
};
