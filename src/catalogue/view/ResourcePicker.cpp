#include "catalogue/view/ResourcePicker.h"

#include "core/Failure.h"
#include "core/LineList.h"
#include "ui/AppContext.h"
#include "ui/Controls.h"
#include "ui/Keyboard.h"
#include "ui/ListBox.h"
#include "ui/ListItems.h"
#include "ui/StringGrid.h"
#include "ui/WindowPlacement.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

QStringList loadIfExists(const QString& path)
{
    return QFileInfo(path).isFile() ? loadLineList(path) : QStringList();
}

} // namespace

ResourcePicker::ResourcePicker(AppContext& context, QWidget* parent) : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("Ресы"));

    ListBox1 = makeListBox(this, QStringLiteral("ListBox1"));
    Label1 = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Список ресов"), ListBox1);
    ListBox2 = makeListBox(this, QStringLiteral("ListBox2"));
    ListBox2->hide();
    GroupBox1 = makeGroupBox(this, QStringLiteral("GroupBox1"), QStringLiteral("Инфа"));
    Label2 = makeLabel(GroupBox1, QStringLiteral("Label2"), QStringLiteral("КП"));
    setBold(Label2);
    Edit1 = makeEdit(GroupBox1, QStringLiteral("Edit1"));
    Label3 = makeLabel(GroupBox1, QStringLiteral("Label3"), QStringLiteral("Количество"), Edit1);
    Button1 = makeButton(this, QStringLiteral("Button1"), QStringLiteral("Добавить ресурс к таблице сдачи"));
    Button2 = makeButton(this, QStringLiteral("Button2"), QStringLiteral("Обновить"));

    auto* info = new QGridLayout(GroupBox1);
    info->addWidget(Label2, 0, 0, 1, 2);
    info->addWidget(Label3, 1, 0);
    info->addWidget(Edit1, 1, 1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(ListBox1, 1, 0, 4, 1);
    layout->addWidget(GroupBox1, 1, 1);
    layout->addWidget(Button1, 2, 1);
    layout->addWidget(Button2, 3, 1);
    layout->setRowStretch(4, 1);
    resize(480, 360);
    setTabOrderChain({ListBox1, Edit1, Button1, Button2});
    pressOnEnter(Edit1, Button1);
    closeOnEscape(this);

    connect(ListBox1, &ListBox::picked, this, [this] { m_context.run([this] { ListBox1Click(); }); });
    m_context.onClick(Button1, [this] { Button1Click(); });
    m_context.onClick(Button2, [this] { Button2Click(); });
    FormCreate();
}

void ResourcePicker::FormCreate()
{
    m_context.run([this] { loadCatalogue(); });
}

void ResourcePicker::attachTaxGrid(StringGrid* taxGrid)
{
    m_taxGrid = taxGrid;
}

void ResourcePicker::showAndLoad()
{
    showOwnedWindow(this);
    loadCatalogue();
}

void ResourcePicker::loadCatalogue()
{
    for (QListWidget* list : {ListBox1, ListBox2}) {
        const QSignalBlocker blocker(list);
        list->clear();
    }
    m_names.clear();
    m_values.clear();
    m_index.reset();
    const QSignalBlocker namesBlocker(ListBox1);
    m_names = loadIfExists(m_context.folder.path(u"\\database\\resi.txt"));
    ListBox1->addItems(m_names);
    m_values = loadIfExists(m_context.folder.path(u"\\database\\kp.txt"));
    showNothingChosen();
}

// The hidden values list is filled when a resource is first picked: at start, thousands of
// items nobody sees would delay the main window.
void ResourcePicker::listValues()
{
    if (ListBox2->count() == m_values.size()) // emptied by every load, filled only here
        return;
    const QSignalBlocker blocker(ListBox2);
    ListBox2->addItems(m_values);
}

// Nothing to add until a resource is picked, and no value of one picked before.
void ResourcePicker::showNothingChosen()
{
    Label2->setText(QStringLiteral("КП"));
    Button1->setEnabled(false);
}

QStringList ResourcePicker::catalogueNames() const
{
    return m_names;
}

QStringList ResourcePicker::catalogueValues() const
{
    return m_values;
}

std::shared_ptr<const CatalogueIndex> ResourcePicker::catalogueIndex() const
{
    if (!m_index)
        m_index = CatalogueIndex::of(m_names, m_values);
    return m_index;
}

void ResourcePicker::ListBox1Click()
{
    listValues();
    const int row = ListBox1->currentRow();
    Button1->setEnabled(row >= 0);
    if (row >= 0 && row < ListBox2->count())
        ListBox2->setCurrentRow(row);
    Label2->setText(QStringLiteral("КП"));
    Label2->setText(QStringLiteral("КП    ") + itemAt(ListBox2, row));
}

void ResourcePicker::Button1Click()
{
    const QString name = itemAt(ListBox1, ListBox1->currentRow());
    if (m_taxGrid)
        m_taxGrid->appendEntry({name, Edit1->text()});
}

void ResourcePicker::Button2Click()
{
    loadCatalogue();
}
