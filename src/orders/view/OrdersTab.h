#pragma once

#include "ui/DeferredPage.h"

#include <QStringList>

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

    QLineEdit* nickEdit = nullptr;            // orderer's nick, read-only
    QComboBox* itemBox = nullptr;             // ordered resource or item
    QLineEdit* quantityEdit = nullptr;        // quantity
    QLineEdit* noteEdit = nullptr;            // note
    QPushButton* addOrderButton = nullptr;    // file the order
    ListBox* orderList = nullptr;             // order files
    QPushButton* deleteLocalButton = nullptr; // delete locally
    QLabel* shownNickLabel = nullptr;
    QLabel* shownItemLabel = nullptr;
    QLabel* shownQuantityLabel = nullptr;
    QPlainTextEdit* shownNoteMemo = nullptr;
    QPushButton* downloadAllButton = nullptr;      // download all
    QPushButton* uploadSelectedButton = nullptr;   // upload the selected one
    QPushButton* uploadAllButton = nullptr;        // upload all
    QPushButton* deleteEverywhereButton = nullptr; // delete here and on the server
    QLabel* statusLabel = nullptr;                 // FTP status

private:
    void makeControls() override;
    void followCatalogue();
    void showTyped(const QString& typed);
    QStringList readValues() const;

    QString selectedOrderPath() const; // empty for a name that is no plain file name

    AppContext& m_context;
    bool m_listsCatalogue = false; // the box shows the catalogue from the first entry that read it
    QString m_typed;
};
