#pragma once

#include "ui/DeferredPage.h"

class AppContext;
class ListBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The order desk "Стол заказов": one small file per order.
class OrdersTab : public DeferredPage {
    Q_OBJECT
public:
    explicit OrdersTab(AppContext& context, QWidget* parent = nullptr);

    // Run when the tab becomes the active page: the signed-in nick and the catalogue's names.
    void enterTab();

    void Button52Click(); // file the order
    void ListBox3Click(); // show the selected order
    void Button53Click(); // delete the selected order here

    // The row of the order list's selected item, -1 with none (and before the list is made).
    int selectedOrderRow() const;

    QLineEdit* Edit28 = nullptr;     // orderer's nick, read-only
    QComboBox* ComboBox4 = nullptr;  // ordered resource or item
    QLineEdit* Edit29 = nullptr;     // quantity
    QLineEdit* Edit30 = nullptr;     // note
    QPushButton* Button52 = nullptr; // file the order
    ListBox* ListBox3 = nullptr;     // order files
    QPushButton* Button53 = nullptr; // delete locally
    QLabel* Label57 = nullptr;
    QLabel* Label59 = nullptr;
    QLabel* Label61 = nullptr;
    QPlainTextEdit* Memo5 = nullptr;
    QPushButton* Button50 = nullptr; // download all
    QPushButton* Button51 = nullptr; // upload the selected one
    QPushButton* Button54 = nullptr; // upload all
    QPushButton* Button55 = nullptr; // delete here and on the server
    QLabel* Label55 = nullptr;       // FTP status

private:
    void makeControls() override;

    QString selectedOrderPath() const; // empty for a name that is no plain file name

    AppContext& m_context;
};
