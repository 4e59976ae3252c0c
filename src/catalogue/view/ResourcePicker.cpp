/*
 * Offers the catalogue for choosing a resource and appends the chosen name with a quantity to the
 * attached tax grid. Its lists sit directly on the shared models in ProgramState, so a catalogue
 * loaded elsewhere appears here too. loadCatalogue fills those models from the two files at start,
 * on opening and on reload, and clears the choice. The counting gets its lookup from
 * catalogueIndex, which builds it on first request and keeps it until one of the models is reset.
 */
#include "catalogue/view/ResourcePicker.h"

#include "core/Failure.h"
#include "core/LineList.h"
#include "ui/AppContext.h"
#include "ui/Controls.h"
#include "ui/Keyboard.h"
#include "ui/ListItems.h"
#include "ui/ModelListBox.h"
#include "ui/StringGrid.h"
#include "ui/WindowPlacement.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// A missing file, or a directory of that name, gives an empty list, so loading then empties that
// half of the catalogue.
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

    ProgramState& state = m_context.state;
    nameList = makeModelListBox(this, QStringLiteral("ListBox1"), &state.catalogueNames);
    nameListLabel = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Список ресов"), nameList);
    valueList = makeModelListBox(this, QStringLiteral("ListBox2"), &state.catalogueValues);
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

    connect(nameList, &ModelListBox::picked, this, [this] { m_context.run([this] { ListBox1Click(); }, this); });
    m_context.onClick(addButton, [this] { Button1Click(); });
    m_context.onClick(reloadButton, [this] { Button2Click(); });
    // Whoever read the catalogue again, the counting's index follows what is listed.
    for (const QStringListModel* model : {&state.catalogueNames, &state.catalogueValues})
        connect(model, &QAbstractItemModel::modelReset, this, [this] { m_index.reset(); });
    // The catalogue shows on no page at start.
    m_context.startRest.add([this] { FormCreate(); });
}

void ResourcePicker::FormCreate()
{
    m_context.run([this] { loadCatalogue(); });
}

void ResourcePicker::attachTaxGrid(StringGrid* taxGrid)
{
    // Just the pointer is kept, so the grid must stay alive while it is attached. Until one is
    // attached, Button1Click adds nothing.
    m_taxGrid = taxGrid;
}

void ResourcePicker::showAndLoad()
{
    showOwnedWindow(this);
    loadCatalogue();
}

void ResourcePicker::loadCatalogue()
{
    // As a list filled afresh: nothing current, nothing selected.
    for (ModelListBox* list : {nameList, valueList}) {
        // Blocked so that clearing the selection does not run ListBox1Click halfway through the
        // load.
        const QSignalBlocker blocker(list);
        list->setCurrentRow(-1);
    }
    // Both files are read before setCatalogue, so if the second read throws, the shared lists
    // still hold a matching pair. No padding is done here, and there may be fewer values than
    // names.
    const QStringList names = loadIfExists(m_context.folder.path(u"\\database\\resi.txt"));
    const QStringList values = loadIfExists(m_context.folder.path(u"\\database\\kp.txt"));
    m_context.state.setCatalogue(names, values);
    showNothingChosen();
}

// Nothing to add until a resource is picked, and no value of one picked before.
void ResourcePicker::showNothingChosen()
{
    valueLabel->setText(QStringLiteral("КП"));
    addButton->setEnabled(false);
}

QStringList ResourcePicker::catalogueNames() const
{
    return m_context.state.catalogueNames.stringList();
}

QStringList ResourcePicker::catalogueValues() const
{
    return m_context.state.catalogueValues.stringList();
}

std::shared_ptr<const CatalogueIndex> ResourcePicker::catalogueIndex() const
{
    // Built from both lists at once and dropped on modelReset, not on changes to single rows. That
    // is enough as long as the shared models are refilled whole, which is why the editor makes its
    // edits on copies. Callers share ownership, so an index already handed out outlives the reset.
    if (!m_index)
        m_index = CatalogueIndex::of(catalogueNames(), catalogueValues());
    return m_index;
}

void ResourcePicker::ListBox1Click()
{
    const int row = nameList->currentRow();
    addButton->setEnabled(row >= 0);
    // The value list can be shorter than the name list. With values 5 and 7, picking row 1 moves
    // it to 7, while picking row 2 leaves its current row where it was.
    if (row >= 0 && row < valueList->count())
        valueList->setCurrentRow(row);
    valueLabel->setText(QStringLiteral("КП"));
    valueLabel->setText(QStringLiteral("КП    ") + itemAt(valueList, row));
}

void ResourcePicker::Button1Click()
{
    // The quantity goes into the grid as typed, without being read as a number here. The value is
    // not passed along, since the counting finds it by name through the index.
    const QString name = itemAt(nameList, nameList->currentRow());
    if (m_taxGrid)
        m_taxGrid->appendEntry({name, quantityEdit->text()});
}

void ResourcePicker::Button2Click()
{
    // Drops the current choice as well, so a resource has to be picked again before it can be
    // added.
    loadCatalogue();
}
