#pragma once

#include <QWidget>

class AppContext;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The catalogue editor "Список ресов".
class TForm4 : public QWidget {
    Q_OBJECT
public:
    explicit TForm4(AppContext& context, QWidget* parent = nullptr);

    // The settings tab's "Редактор ресурсов": show the window, then load both lists.
    void showAndLoad();

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Edit1;      // name
    QLineEdit* Edit2;      // value
    QListWidget* ListBox1; // names
    QListWidget* ListBox2; // values, never shown
    QPushButton* Button1;  // open
    QPushButton* Button2;  // save
    QPushButton* Button3;  // download
    QPushButton* Button4;  // upload
    QPushButton* Button5;  // add
    QPushButton* Button6;  // delete
    QPushButton* Button7;  // change
    QLabel* Label3;        // FTP status

private:
    void FormCreate();

    AppContext& m_context;
};
