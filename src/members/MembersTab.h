#pragma once

#include <QWidget>

class AppContext;
class QLabel;
class QListWidget;
class QPushButton;
class TForm2;

// The members tab "Соклановцы".
class MembersTab : public QWidget {
    Q_OBJECT
public:
    explicit MembersTab(AppContext& context, QWidget* parent = nullptr);

    void attachCreateWindow(TForm2* createWindow);

    // Start-up: fills the sign-in fields from the remembered sign-in, if any.
    void readRememberedSignIn();

    QListWidget* ListBox1;
    QPushButton* Button8;  // download all profiles
    QPushButton* Button9;  // refresh the lists
    QPushButton* Button13; // upload the signed-in member's profile
    QLabel* Label40;       // FTP status

private:
    AppContext& m_context;
    TForm2* m_createWindow = nullptr;
};
