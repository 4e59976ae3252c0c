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

ResourcePicker::ResourcePicker(AppContext& context, QWidget* parent)
    : QWidget(parent, OwnedWindowFlags), m_context(context)
{
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("Ресы"));

    nameList = makeListBox(this, QStringLiteral("ListBox1"));
    nameListLabel = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Список ресов"), nameList);
    valueList = makeListBox(this, QStringLiteral("ListBox2"));
    valueList->hide();
    infoGroup = makeGroupBox(this, QStringLiteral("GroupBox1"), QStringLiteral("Инфа"));
    valueLabel = makeLabel(infoGroup, QStringLiteral("Label2"), QStringLiteral("КП"));
    setBold(valueLabel);
    quantityEdit = makeEdit(infoGroup, QStringLiteral("Edit1"));
    quantityLabel = makeLabel(infoGroup, QStringLiteral("Label3"), QStringLiteral("Количество"), quantityEdit);
    addButton = makeButton(this, QStringLiteral("Button1"), QStringLiteral("Добавить ресурс к таблице сдачи"));
    reloadButton = makeButton(this, QStringLiteral("Button2"), QStringLiteral("Обновить"));

    auto* info = new QGridLayout(infoGroup);
    info->addWidget(valueLabel, 0, 0, 1, 2);
    info->addWidget(quantityLabel, 1, 0);
    info->addWidget(quantityEdit, 1, 1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(nameListLabel, 0, 0);
    layout->addWidget(nameList, 1, 0, 4, 1);
    layout->addWidget(infoGroup, 1, 1);
    layout->addWidget(addButton, 2, 1);
    layout->addWidget(reloadButton, 3, 1);
    layout->setRowStretch(4, 1);
    resize(480, 360);
    setTabOrderChain({nameList, quantityEdit, addButton, reloadButton});
    pressOnEnter(quantityEdit, addButton);
    closeOnEscape(this);

    connect(nameList, &ListBox::picked, this, [this] { m_context.run([this] { ListBox1Click(); }, this); });
    m_context.onClick(addButton, [this] { Button1Click(); });
    m_context.onClick(reloadButton, [this] { Button2Click(); });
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
    for (QListWidget* list : {nameList, valueList}) {
        const QSignalBlocker blocker(list);
        list->clear();
    }
    m_names.clear();
    m_values.clear();
    m_index.reset();
    const QSignalBlocker namesBlocker(nameList);
    m_names = loadIfExists(m_context.folder.path(u"\\database\\resi.txt"));
    nameList->addItems(m_names);
    m_values = loadIfExists(m_context.folder.path(u"\\database\\kp.txt"));
    showNothingChosen();
}

// The hidden values list is filled when a resource is first picked: at start, thousands of
// items nobody sees would delay the main window.
void ResourcePicker::listValues()
{
    if (valueList->count() == m_values.size()) // emptied by every load, filled only here
        return;
    const QSignalBlocker blocker(valueList);
    valueList->addItems(m_values);
}

// Nothing to add until a resource is picked, and no value of one picked before.
void ResourcePicker::showNothingChosen()
{
    valueLabel->setText(QStringLiteral("КП"));
    addButton->setEnabled(false);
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
    const int row = nameList->currentRow();
    addButton->setEnabled(row >= 0);
    if (row >= 0 && row < valueList->count())
        valueList->setCurrentRow(row);
    valueLabel->setText(QStringLiteral("КП"));
    valueLabel->setText(QStringLiteral("КП    ") + itemAt(valueList, row));
}

void ResourcePicker::Button1Click()
{
    const QString name = itemAt(nameList, nameList->currentRow());
    if (m_taxGrid)
        m_taxGrid->appendEntry({name, quantityEdit->text()});
}

void ResourcePicker::Button2Click()
{
    loadCatalogue();
}
