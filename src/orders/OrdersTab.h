#pragma once

#include <QWidget>

class AppContext;
class ListBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The order desk "Стол заказов": one small file per order.
class OrdersTab : public QWidget {
    Q_OBJECT
public:
    explicit OrdersTab(AppContext& context, QWidget* parent = nullptr);

    // Run when the tab becomes the active page: the signed-in nick and the catalogue's names.
    void enterTab();

    void Button52Click(); // file the order
    void ListBox3Click(); // show the selected order
    void Button53Click(); // delete the selected order here

    QLineEdit* Edit28;     // orderer's nick, read-only
    QComboBox* ComboBox4;  // ordered resource or item
    QLineEdit* Edit29;     // quantity
    QLineEdit* Edit30;     // note
    QPushButton* Button52; // file the order
    ListBox* ListBox3;     // order files
    QPushButton* Button53; // delete locally
    QLabel* Label57;
    QLabel* Label59;
    QLabel* Label61;
    QPlainTextEdit* Memo5;
    QPushButton* Button50; // download all
    QPushButton* Button51; // upload the selected one
    QPushButton* Button54; // upload all
    QPushButton* Button55; // delete here and on the server
    QLabel* Label55;       // FTP status

private:
    QString selectedOrderPath() const; // empty for a name that is no plain file name

    AppContext& m_context;
};
