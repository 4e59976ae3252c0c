/*
 * Lets a member fill in an order, file it under the \zakazi folder, and view or delete the orders
 * already there. The controls come into being when the deferred page is built, so the click
 * handlers and enterTab need a built page, while the selected row may be asked for earlier. Filing
 * and deleting change the disk first and then ask the context to refresh; the order list refills
 * itself when the shared name model is reset. The item box shares the catalogue model with the
 * rest of the program, so the text being typed is carried across each reload. The server buttons
 * are made here, but the main window binds them to their transfers.
 */
#include "orders/view/OrdersTab.h"

#include "core/Failure.h"
#include "core/FileErrors.h"
#include "core/LineList.h"
#include "core/Regional.h"
#include "orders/OrderFile.h"
#include "ui/AppContext.h"
#include "ui/Controls.h"
#include "ui/Hints.h"
#include "ui/LevelSwitches.h"
#include "ui/ListBox.h"
#include "ui/ListItems.h"
#include "ui/StatusLabel.h"
#include "ui/StorableText.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>

namespace {

// A label shows one line, cut off at the group's edge: laying out more characters than any
// width holds would cost a second per megabyte for text nobody sees.
constexpr qsizetype LabelCharacters = 1000;

// Text of up to 1000 characters comes back whole; a line of 1500 keeps its first 1000. The cut
// affects the display alone, as the order file is not rewritten from the labels.
QString labelText(const QString& line)
{
    return line.left(LabelCharacters);
}

} // namespace

// No control exists after construction: the public pointers stay null until makeControls has run,
// so code outside must build the page or test isBuilt first.
OrdersTab::OrdersTab(AppContext& context, QWidget* parent) : DeferredPage(parent), m_context(context)
{
    setObjectName(QStringLiteral("TabSheet8"));
}

void OrdersTab::makeControls()
{
    QGroupBox* form = makeGroupBox(this, QStringLiteral("GroupBox8"), QStringLiteral("Форма заполнения заявки"));
    nickEdit = makeEdit(form, QStringLiteral("Edit28"));
    setReadOnlyText(nickEdit, true);
    itemBox = makeComboBox(form, QStringLiteral("ComboBox4"));
    setHint(itemBox, QStringLiteral("Выбор ресурса или вещи"));
    quantityEdit = makeEdit(form, QStringLiteral("Edit29"));
    noteEdit = makeEdit(form, QStringLiteral("Edit30"));
    addOrderButton = makeButton(form, QStringLiteral("Button52"), QStringLiteral("Добавить заказ"));
    setHint(addOrderButton, QStringLiteral("Добавить заказ в новый файл на компбютере"));
    auto* formLayout = new QGridLayout(form);
    // The helper returns the row after the last captioned one; the button takes that row, and the
    // empty row below it absorbs the spare height.
    const int buttonRow =
        rowsCaptioned(formLayout, {{QStringLiteral("Edit28Label"), QStringLiteral("Ник соклановца:"), nickEdit},
                                      {QStringLiteral("ComboBox4Label"), QStringLiteral("Заказ"), itemBox},
                                      {QStringLiteral("Edit29Label"), QStringLiteral("Количество"), quantityEdit},
                                      {QStringLiteral("Edit30Label"), QStringLiteral("Примечание"), noteEdit}});
    formLayout->addWidget(addOrderButton, buttonRow, 1);
    formLayout->setRowStretch(buttonRow + 1, 1); // the rows stand together at the top of a tall group

    orderList = makeListBox(this, QStringLiteral("ListBox3"));
    QLabel* listLabel = makeLabel(this, QStringLiteral("ListBox3Label"), QStringLiteral("Список заказов"), orderList);
    deleteLocalButton = makeButton(this, QStringLiteral("Button53"), QStringLiteral("Удалить из компа"));
    setHint(deleteLocalButton, QStringLiteral("Удаляет выбранный файл из компьютера"));

    QGroupBox* info = makeGroupBox(this, QStringLiteral("GroupBox9"), QStringLiteral("Инфо в файле"));
    shownNickLabel = makeLabel(info, QStringLiteral("Label57"), QString());
    shownItemLabel = makeLabel(info, QStringLiteral("Label59"), QString());
    shownQuantityLabel = makeLabel(info, QStringLiteral("Label61"), QString());
    for (QLabel* label : {shownNickLabel, shownItemLabel, shownQuantityLabel}) {
        setBold(label);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setTextFormat(Qt::PlainText); // an order's text is shown as written, never as markup
        // An order comes from any member: a long line is cut off at the group's edge
        // instead of stretching the window to its width.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    shownNoteMemo = makeMemo(info, QStringLiteral("Memo5"));
    setBold(shownNoteMemo);
    shownNoteMemo->setFrameShape(QFrame::NoFrame);
    setReadOnlyText(shownNoteMemo, true);
    auto* infoLayout = new QGridLayout(info);
    stackCaptioned(infoLayout, {{QStringLiteral("Label56"), QStringLiteral("Ник соклановца:"), shownNickLabel},
                                   {QStringLiteral("Label58"), QStringLiteral("Заказ:"), shownItemLabel},
                                   {QStringLiteral("Label60"), QStringLiteral("Количество:"), shownQuantityLabel},
                                   {QStringLiteral("Label62"), QStringLiteral("Примечание"), shownNoteMemo}});

    // This button and the three below get no click handler here. The main window binds each to its
    // FTP transfer, together with the status label, once the page is built.
    downloadAllButton = makeButton(this, QStringLiteral("Button50"), QStringLiteral("Загрузить все заказы с сервера"));
    setHint(downloadAllButton, QStringLiteral("Загружает все имеющиеся заказы с сервера на компьютер"));
    uploadSelectedButton =
        makeButton(this, QStringLiteral("Button51"), QStringLiteral("Выгрузить выбранный заказ на сервер"));
    setHint(uploadSelectedButton, QStringLiteral("Выгружает выбранный заказ на сервер"));
    uploadAllButton = makeButton(this, QStringLiteral("Button54"), QStringLiteral("Выгрузить все заказы на сервер"));
    setHint(uploadAllButton, QStringLiteral("Выгружает все сохранённые на этом компьютере заказы на сервер"));
    deleteEverywhereButton = makeButton(this, QStringLiteral("Button55"), QStringLiteral("Удалить из компа и сервера"));
    setHint(deleteEverywhereButton, QStringLiteral("Удаляет файл на компьютере и на сервере одновременно"));
    statusLabel = makeFtpStatusLabel(this, QStringLiteral("Label55"), StatusTexts::Plain);

    // The form and the info group span rows 0 and 1 on either side of the list, whose caption
    // takes row 0 and the list itself row 1. The buttons fill rows 2 to 4, and the status line
    // runs under all three columns.
    auto* layout = new QGridLayout(this);
    layout->addWidget(form, 0, 0, 2, 1);
    layout->addWidget(listLabel, 0, 1);
    layout->addWidget(orderList, 1, 1);
    layout->addWidget(info, 0, 2, 2, 1);
    layout->addWidget(deleteLocalButton, 2, 1);
    layout->addWidget(downloadAllButton, 3, 0);
    layout->addWidget(uploadSelectedButton, 3, 1);
    layout->addWidget(uploadAllButton, 4, 0);
    layout->addWidget(deleteEverywhereButton, 4, 1);
    layout->addWidget(statusLabel, 5, 0, 1, 3);

    // The list is emptied by every refresh; only a real selection shows an order.
    connect(orderList, &ListBox::picked, this, [this] { m_context.run([this] { ListBox3Click(); }); });
    m_context.onFileChangeClick(addOrderButton, [this] { Button52Click(); });
    m_context.onFileChangeClick(deleteLocalButton, [this] { Button53Click(); });

    // The page may be built after the order names were read, so the list is filled once at once
    // and then again on every reset of the model.
    const auto refill = [this] { refillItems(orderList, m_context.state.orderNames.stringList()); };
    refill();
    connect(&m_context.state.orderNames, &QAbstractItemModel::modelReset, this, refill);
    // Of this tab's controls, the button that also deletes on the server is the one tied to the
    // access level; deleting the local file is not.
    followLevels(m_context.state, this, {{deleteEverywhereButton, StaffOnly}});
}

// The main window hands this to the FTP exchange, which can ask before the page is built;
// orderList is still null then, so isBuilt is tested first. The selection is tested too, because a
// list widget can keep a current row with nothing selected.
int OrdersTab::selectedOrderRow() const
{
    if (!isBuilt() || orderList->selectedItems().isEmpty())
        return -1;
    return orderList->currentRow();
}

// The box lists the catalogue's names as every window does, from its first entry on; what the
// member was typing survives whoever reads the catalogue again. Joined after the box's own
// handling of a reset, which empties the text and picks the first name.
void OrdersTab::followCatalogue()
{
    QStringListModel* names = &m_context.state.catalogueNames;
    itemBox->setModel(names);
    // The text is saved before the reset, since the box has already replaced it by the time
    // modelReset arrives.
    connect(names, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_typed = itemBox->currentText(); });
    connect(names, &QAbstractItemModel::modelReset, this, [this] { showTyped(m_typed); });
}

void OrdersTab::showTyped(const QString& typed)
{
    // Clearing the index also clears the edit text, so it must come before the typed text is put
    // back. With no index set, the text stands as typed and no catalogue entry counts as chosen.
    itemBox->setCurrentIndex(-1);
    itemBox->setEditText(typed);
}

// Needs a built page; the main window builds it before calling. Without a catalogue file the nick
// is still updated and the item box stays as it was.
void OrdersTab::enterTab()
{
    nickEdit->setText(m_context.state.signedInNick());
    const QString catalogue = m_context.folder.path(u"\\database\\resi.txt");
    if (!QFileInfo(catalogue).isFile())
        return;
    // Read before anything is joined or changed: if this throws, the box keeps its model and text,
    // and the next entry tries again.
    const QStringList names = loadLineList(catalogue);
    // Taken before followCatalogue, because giving the box a model can change its text. On the
    // first entry the reset handlers would save and restore that changed text, so the final
    // showTyped puts back what was really typed.
    const QString typed = itemBox->currentText();
    // Joined once only: a second pass would connect the reset handlers again and run them twice
    // for each reset.
    if (!m_listsCatalogue) {
        m_listsCatalogue = true;
        followCatalogue();
    }
    m_context.state.setCatalogue(names, readValues());
    showTyped(typed);
}

// The values read with the names, so the picker never shows a name beside another's value; a
// values file that cannot be read leaves those listed as they are.
QStringList OrdersTab::readValues() const
{
    const QString path = m_context.folder.path(u"\\database\\kp.txt");
    if (!QFileInfo(path).isFile())
        return {};
    try {
        return loadLineList(path);
    } catch (const Failure&) {
        return m_context.state.catalogueValues.stringList();
    }
}

void OrdersTab::Button52Click()
{
    // The name depends on the day and the nick alone, so filing twice on one day under one nick
    // writes to the same file. A slash in the nick or in the date format makes a name that is no
    // plain file name, which ends in the error below.
    const QString name = OrderFile::fileName(Regional::current().today(), nickEdit->text());
    const std::optional<QString> path = m_context.folder.fileIn(u"\\zakazi", name);
    if (!path) {
        // This joined path serves the error message alone; nothing is opened through it.
        const QString shown = m_context.folder.path(u"\\zakazi") + u'/' + name;
        throw lineFileError(lineFileErrorNumber(shown, invalidNameError()));
    }
    // The fields are gathered once, so the texts put to the member in the question are the very
    // ones written.
    const OrderFile order{nickEdit->text(), itemBox->currentText(), quantityEdit->text(), noteEdit->text()};
    // If the member declines, nothing has been written and the form keeps its contents.
    if (!agreeToStoreUnstorable(m_context.dialogs, m_context.mainWindow,
            {order.nick, order.item, order.quantity, order.note}))
        return;
    // The write comes first: if it throws, neither the refresh nor the saved message is reached.
    order.write(*path);
    m_context.refreshLists();
    showFileSaved(statusLabel, name);
}

QString OrdersTab::selectedOrderPath() const
{
    return m_context.folder.fileIn(u"\\zakazi", selectedItem(orderList)).value_or(QString());
}

void OrdersTab::ListBox3Click()
{
    const QString path = selectedOrderPath();
    // The file may have vanished since the list was filled; the info group then keeps showing the
    // previous order.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // The whole order is read before any label changes, so a failed read never leaves parts of two
    // orders side by side.
    const OrderFile order = OrderFile::read(path);
    shownNickLabel->setText(labelText(order.nick));
    shownItemLabel->setText(labelText(order.item));
    shownQuantityLabel->setText(labelText(order.quantity));
    // The note goes in uncut, unlike the three labels.
    shownNoteMemo->setPlainText(order.note);
}

void OrdersTab::Button53Click()
{
    const QString path = selectedOrderPath();
    if (path.isEmpty())
        return;
    QFile file(path);
    // A file already gone is no failure; one that stays is reported, not passed over.
    if (!file.remove() && QFileInfo::exists(path))
        throw Failure(
            QStringLiteral("Не удалось удалить файл \"%1\". %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    // Also reached when the file was already gone, so that its stale entry leaves the list.
    m_context.refreshLists();
}
