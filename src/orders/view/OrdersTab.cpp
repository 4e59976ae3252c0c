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

namespace {

// A label shows one line, cut off at the group's edge: laying out more characters than any
// width holds would cost a second per megabyte for text nobody sees.
constexpr qsizetype LabelCharacters = 1000;

QString labelText(const QString& line)
{
    return line.left(LabelCharacters);
}

} // namespace

OrdersTab::OrdersTab(AppContext& context, QWidget* parent) : DeferredPage(parent), m_context(context)
{
    setObjectName(QStringLiteral("TabSheet8"));
}

void OrdersTab::makeControls()
{
    QGroupBox* form = makeGroupBox(this, QStringLiteral("GroupBox8"), QStringLiteral("Форма заполнения заявки"));
    Edit28 = makeEdit(form, QStringLiteral("Edit28"));
    setReadOnlyText(Edit28, true);
    ComboBox4 = makeComboBox(form, QStringLiteral("ComboBox4"));
    setHint(ComboBox4, QStringLiteral("Выбор ресурса или вещи"));
    Edit29 = makeEdit(form, QStringLiteral("Edit29"));
    Edit30 = makeEdit(form, QStringLiteral("Edit30"));
    Button52 = makeButton(form, QStringLiteral("Button52"), QStringLiteral("Добавить заказ"));
    setHint(Button52, QStringLiteral("Добавить заказ в новый файл на компбютере"));
    auto* formLayout = new QGridLayout(form);
    const int buttonRow =
        rowsCaptioned(formLayout, {{QStringLiteral("Edit28Label"), QStringLiteral("Ник соклановца:"), Edit28},
                                      {QStringLiteral("ComboBox4Label"), QStringLiteral("Заказ"), ComboBox4},
                                      {QStringLiteral("Edit29Label"), QStringLiteral("Количество"), Edit29},
                                      {QStringLiteral("Edit30Label"), QStringLiteral("Примечание"), Edit30}});
    formLayout->addWidget(Button52, buttonRow, 1);

    ListBox3 = makeListBox(this, QStringLiteral("ListBox3"));
    QLabel* listLabel = makeLabel(this, QStringLiteral("ListBox3Label"), QStringLiteral("Список заказов"), ListBox3);
    Button53 = makeButton(this, QStringLiteral("Button53"), QStringLiteral("Удалить из компа"));
    setHint(Button53, QStringLiteral("Удаляет выбранный файл из компьютера"));

    QGroupBox* info = makeGroupBox(this, QStringLiteral("GroupBox9"), QStringLiteral("Инфо в файле"));
    Label57 = makeLabel(info, QStringLiteral("Label57"), QString());
    Label59 = makeLabel(info, QStringLiteral("Label59"), QString());
    Label61 = makeLabel(info, QStringLiteral("Label61"), QString());
    for (QLabel* label : {Label57, Label59, Label61}) {
        setBold(label);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setTextFormat(Qt::PlainText); // an order's text is shown as written, never as markup
        // An order comes from any member: a long line is cut off at the group's edge
        // instead of stretching the window to its width.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    Memo5 = makeMemo(info, QStringLiteral("Memo5"));
    setBold(Memo5);
    Memo5->setFrameShape(QFrame::NoFrame);
    setReadOnlyText(Memo5, true);
    auto* infoLayout = new QGridLayout(info);
    stackCaptioned(infoLayout, {{QStringLiteral("Label56"), QStringLiteral("Ник соклановца:"), Label57},
                                   {QStringLiteral("Label58"), QStringLiteral("Заказ:"), Label59},
                                   {QStringLiteral("Label60"), QStringLiteral("Количество:"), Label61},
                                   {QStringLiteral("Label62"), QStringLiteral("Примечание"), Memo5}});

    Button50 = makeButton(this, QStringLiteral("Button50"), QStringLiteral("Загрузить все заказы с сервера"));
    setHint(Button50, QStringLiteral("Загружает все имеющиеся заказы с сервера на компьютер"));
    Button51 = makeButton(this, QStringLiteral("Button51"), QStringLiteral("Выгрузить выбранный заказ на сервер"));
    setHint(Button51, QStringLiteral("Выгружает выбранный заказ на сервер"));
    Button54 = makeButton(this, QStringLiteral("Button54"), QStringLiteral("Выгрузить все заказы на сервер"));
    setHint(Button54, QStringLiteral("Выгружает все сохранённые на этом компьютере заказы на сервер"));
    Button55 = makeButton(this, QStringLiteral("Button55"), QStringLiteral("Удалить из компа и сервера"));
    setHint(Button55, QStringLiteral("Удаляет файл на компьютере и на сервере одновременно"));
    Label55 = makeFtpStatusLabel(this, QStringLiteral("Label55"), StatusTexts::Plain);

    auto* layout = new QGridLayout(this);
    layout->addWidget(form, 0, 0, 2, 1);
    layout->addWidget(listLabel, 0, 1);
    layout->addWidget(ListBox3, 1, 1);
    layout->addWidget(info, 0, 2, 2, 1);
    layout->addWidget(Button53, 2, 1);
    layout->addWidget(Button50, 3, 0);
    layout->addWidget(Button51, 3, 1);
    layout->addWidget(Button54, 4, 0);
    layout->addWidget(Button55, 4, 1);
    layout->addWidget(Label55, 5, 0, 1, 3);

    // The list is emptied by every refresh; only a real selection shows an order.
    connect(ListBox3, &ListBox::picked, this, [this] { m_context.run([this] { ListBox3Click(); }); });
    m_context.onFileChangeClick(Button52, [this] { Button52Click(); });
    m_context.onFileChangeClick(Button53, [this] { Button53Click(); });

    const auto refill = [this] {
        ListBox3->clear();
        ListBox3->addItems(m_context.state.orderNames.stringList());
    };
    refill();
    connect(&m_context.state.orderNames, &QAbstractItemModel::modelReset, this, refill);
    followLevels(m_context.state, this, {{Button55, StaffOnly}});
}

int OrdersTab::selectedOrderRow() const
{
    if (!isBuilt() || ListBox3->selectedItems().isEmpty())
        return -1;
    return ListBox3->currentRow();
}

void OrdersTab::enterTab()
{
    Edit28->setText(m_context.state.signedInNick());
    const QString catalogue = m_context.folder.path(u"\\database\\resi.txt");
    if (!QFileInfo(catalogue).isFile())
        return;
    const QStringList names = loadLineList(catalogue);
    // What the member was typing survives the reload of the names.
    const QString typed = ComboBox4->currentText();
    ComboBox4->clear();
    ComboBox4->addItems(names);
    ComboBox4->setCurrentIndex(-1);
    ComboBox4->setEditText(typed);
}

void OrdersTab::Button52Click()
{
    const QString name = OrderFile::fileName(Regional::current().today(), Edit28->text());
    const std::optional<QString> path = m_context.folder.fileIn(u"\\zakazi", name);
    if (!path) {
        const QString shown = m_context.folder.path(u"\\zakazi") + u'/' + name;
        throw lineFileError(lineFileErrorNumber(shown, invalidNameError()));
    }
    const OrderFile order{Edit28->text(), ComboBox4->currentText(), Edit29->text(), Edit30->text()};
    if (!agreeToStoreUnstorable(m_context.dialogs, m_context.mainWindow,
            {order.nick, order.item, order.quantity, order.note}))
        return;
    order.write(*path);
    m_context.refreshLists();
    showFileSaved(Label55, name);
}

QString OrdersTab::selectedOrderPath() const
{
    return m_context.folder.fileIn(u"\\zakazi", selectedItem(ListBox3)).value_or(QString());
}

void OrdersTab::ListBox3Click()
{
    const QString path = selectedOrderPath();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    const OrderFile order = OrderFile::read(path);
    Label57->setText(labelText(order.nick));
    Label59->setText(labelText(order.item));
    Label61->setText(labelText(order.quantity));
    Memo5->setPlainText(order.note);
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
    m_context.refreshLists();
}
