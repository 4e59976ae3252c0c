/*
 * Edits the resource catalogue as two parallel lists, names and values, where an entry is the same
 * row in both. The lists show either the shared models in ProgramState, filled from the two files,
 * or the editor's own pair of models. Button1Click decides which pair is shown, and add, delete
 * and change go through takeOwnLists before touching a row, so the shared pair is not altered by
 * an edit. Edits move m_lists on, m_changes follows it, and closing or reopening the files asks
 * settleBeforeReload first. A finished save or load from files calls recordSaved.
 */
#include "catalogue/view/CatalogueEditor.h"

#include "catalogue/CatalogueFiles.h"
#include "tables/DocumentRevision.h"
#include "ui/AppContext.h"
#include "ui/Controls.h"
#include "ui/Hints.h"
#include "ui/Keyboard.h"
#include "ui/LevelSwitches.h"
#include "ui/ModelListBox.h"
#include "ui/StatusLabel.h"
#include "ui/StorableText.h"
#include "ui/UnsavedChanges.h"
#include "ui/UnsavedWork.h"
#include "ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringListModel>

#include <array>
#include <utility>

namespace {

// Loading leaves a list without a selection.
void pickNothing(ModelListBox* list)
{
    // The selection is cleared without a signal, so that it does not come back through the picked
    // handlers as a choice.
    const QSignalBlocker blocker(list);
    list->setCurrentRow(-1);
}

} // namespace

// The lists start on the editor's own empty models, so an entry can be added before anything was
// loaded. The helper objects are children of this widget, and Qt deletes them with it.
CatalogueEditor::CatalogueEditor(AppContext& context, QWidget* parent)
    : QWidget(parent, OwnedWindowFlags), m_context(context), m_lists(new DocumentRevision(this)),
      m_changes(new UnsavedChanges(QStringLiteral("Список ресов изменён и не сохранён."), this)),
      m_ownNames(new QStringListModel(this)), m_ownValues(new QStringListModel(this))
{
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("Список ресов"));

    nameEdit = makeEdit(this, QStringLiteral("Edit1"));
    valueEdit = makeEdit(this, QStringLiteral("Edit2"));
    nameLabel = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Название ресурса"), nameEdit);
    valueLabel = makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Количество КП"), valueEdit);
    nameList = makeModelListBox(this, QStringLiteral("ListBox1"), m_ownNames);
    valueList = makeModelListBox(this, QStringLiteral("ListBox2"), m_ownValues);
    // Though hidden, it holds the values and a current row of its own, which showEntry keeps equal
    // to the row of nameList.
    valueList->hide();
    addButton = makeButton(this, QStringLiteral("Button5"), QStringLiteral("Добавить ресурс"));
    setHint(addButton, QStringLiteral("Добавляет введёные вами данные к списку ресов"));
    deleteButton = makeButton(this, QStringLiteral("Button6"), QStringLiteral("Удалить ресурс"));
    setHint(deleteButton, QStringLiteral("Удаляет выбранный вами ресурс из списка"));
    changeButton = makeButton(this, QStringLiteral("Button7"), QStringLiteral("Изменить ресурс"));
    setHint(changeButton, QStringLiteral("Изменяет выбранный вами ресурс"));
    openButton = makeButton(this, QStringLiteral("Button1"), QStringLiteral("Открыть"), true);
    saveButton = makeButton(this, QStringLiteral("Button2"), QStringLiteral("Сохранить"), true);
    setHint(saveButton, QStringLiteral("Сохраняет список ресов в файл"));
    downloadButton = makeButton(this, QStringLiteral("Button3"), QStringLiteral("Загрузить из сервера"));
    setHint(downloadButton, QStringLiteral("Загрузить список ресов из сервера"));
    uploadButton = makeButton(this, QStringLiteral("Button4"), QStringLiteral("Выгрузить на сервер"));
    setHint(uploadButton, QStringLiteral("Выгрузить изменённый вами список на сервер"));
    statusLabel = makeFtpStatusLabel(this, QStringLiteral("Label3"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(nameLabel, 0, 0);
    layout->addWidget(nameEdit, 1, 0);
    layout->addWidget(valueLabel, 2, 0);
    layout->addWidget(valueEdit, 3, 0);
    layout->addWidget(addButton, 4, 0);
    layout->addWidget(deleteButton, 5, 0);
    layout->addWidget(changeButton, 6, 0);
    layout->addWidget(openButton, 7, 0);
    layout->addWidget(saveButton, 8, 0);
    layout->addWidget(downloadButton, 9, 0);
    layout->addWidget(uploadButton, 10, 0);
    layout->addWidget(statusLabel, 11, 0);
    // Spans rows 0 to 11, the twelve rows filled in the left column; a row added there needs a
    // larger span here.
    layout->addWidget(nameList, 0, 1, 12, 1);
    setTabOrderChain({nameEdit, valueEdit, addButton, deleteButton, changeButton, openButton, saveButton, downloadButton,
        uploadButton, nameList});
    closeOnEscape(this);
    removeOnDelete(nameList, deleteButton);

    connectHandlers();
    FormCreate();
    // Comes after FormCreate, which disables both buttons: the other way round, FormCreate would
    // overwrite whatever state the levels had given them.
    followLevels(m_context.state, this, {{saveButton, StaffOrKept}, {uploadButton, StaffOnly}});
    m_changes->follow(m_lists);
    // Button2Click may return without writing, when the question about unstorable text is
    // declined. The edits then still count as unsaved, because recordSaved was not reached.
    m_changes->save = [this] { Button2Click(); };
    // The button's own state is the answer, so the right to save is decided in one place, by
    // followLevels.
    m_changes->savable = [this] { return saveButton->isEnabled(); };
    // Registers both files with the way to read them again. The test compares absolute paths, so
    // the path passed in must be absolute too. A hidden editor claims neither file, and
    // showAndLoad reads them anyway when it opens.
    m_context.shownFiles.add(m_changes,
        {[this](const QString& path) {
             return isVisible()
                    && (path == QFileInfo(catalogueNamesPath(m_context.folder)).absoluteFilePath()
                        || path == QFileInfo(catalogueValuesPath(m_context.folder)).absoluteFilePath());
         },
            m_changes, [this] { Button1Click(); }});
}

// An ignored close event leaves the window open, so a false answer from settleBeforeReload keeps
// the edits on screen.
void CatalogueEditor::closeEvent(QCloseEvent* event)
{
    if (settleBeforeReload(m_context, *m_changes))
        event->accept();
    else
        event->ignore();
}

void CatalogueEditor::connectHandlers()
{
    connect(nameList, &ModelListBox::picked, this, [this] { ListBox1Click(); });
    connect(valueList, &ModelListBox::picked, this, [this] { ListBox2Click(); });
    m_context.onClick(openButton, [this] { Button1Click(); });
    m_context.onFileChangeClick(saveButton, [this] { Button2Click(); });
    m_context.onClick(addButton, [this] { Button5Click(); });
    m_context.onClick(deleteButton, [this] { Button6Click(); });
    m_context.onClick(changeButton, [this] { Button7Click(); });
}

void CatalogueEditor::FormCreate()
{
    saveButton->setEnabled(false);
    uploadButton->setEnabled(false);
}

void CatalogueEditor::showAndLoad()
{
    showOwnedWindow(this);
    Button1Click();
}

void CatalogueEditor::ListBox1Click()
{
    showEntry(nameList->currentRow());
}

void CatalogueEditor::ListBox2Click()
{
    showEntry(valueList->currentRow());
}

std::array<std::pair<ModelListBox*, QLineEdit*>, 2> CatalogueEditor::listsWithEdits() const
{
    return {{{nameList, nameEdit}, {valueList, valueEdit}}};
}

QStringList CatalogueEditor::names() const
{
    // The cast relies on the list's model being a QStringListModel, which holds for the shared
    // pair and for the own pair. Another model type given to showLists would break it. The result
    // is a copy that stays valid when the model is refilled or swapped.
    return static_cast<const QStringListModel*>(nameList->model())->stringList();
}

QStringList CatalogueEditor::values() const
{
    return static_cast<const QStringListModel*>(valueList->model())->stringList();
}

bool CatalogueEditor::showsSharedCatalogue() const
{
    // Looking at the names alone is enough, because showLists swaps both models together.
    return nameList->model() == &m_context.state.catalogueNames;
}

void CatalogueEditor::showLists(QStringListModel* names, QStringListModel* values)
{
    nameList->setModel(names);
    valueList->setModel(values);
}

// The catalogue as read is every window's; the first edit moves the lists onto copies of their
// own, showing the same rows with the same one picked and in view.
void CatalogueEditor::takeOwnLists()
{
    if (!showsSharedCatalogue())
        return;
    // Row and scroll position are taken before showLists, since setting another model on a view
    // drops its current row.
    const int row = nameList->currentRow();
    const int top = nameList->verticalScrollBar()->value();
    // The copies are filled while the shared models are still shown: names() and values() read
    // whatever the lists show at that moment.
    m_ownNames->setStringList(names());
    m_ownValues->setStringList(values());
    showLists(m_ownNames, m_ownValues);
    for (ModelListBox* list : {nameList, valueList}) {
        const QSignalBlocker blocker(list);
        list->setCurrentRow(row);
    }
    // The layout is forced first, because a scroll bar clamps its value to its range and the range
    // of the new model is not known until the rows are laid out.
    nameList->doItemsLayout();
    nameList->verticalScrollBar()->setValue(top);
}

void CatalogueEditor::showEntry(int row)
{
    // With signals blocked, selecting the row in both lists cannot call ListBox1Click or
    // ListBox2Click again from here.
    for (ModelListBox* list : {nameList, valueList}) {
        const QSignalBlocker blocker(list);
        list->setCurrentRow(row);
    }
    // A selection that went away (a load, a delete) leaves the edits as they are.
    if (row < 0)
        return;
    // Loading pads the values, so a name without one shows an empty value.
    for (const auto& [list, edit] : listsWithEdits())
        edit->setText(list->text(row));
}

// Asks about unsaved edits, reads the files, then picks the models to show. With just one file
// there, the other list is kept: values 5 and 7 beside three names read become 5, 7 and an empty
// value, shown in the own models.
void CatalogueEditor::Button1Click()
{
    // With neither file there the lists stay as they are, edits and all.
    const bool fromFiles = QFileInfo::exists(catalogueNamesPath(m_context.folder))
                           || QFileInfo::exists(catalogueValuesPath(m_context.folder));
    if (fromFiles && !settleBeforeReload(m_context, *m_changes))
        return;
    // The lists on screen are passed as the ones to keep. Nothing has been changed yet, so a load
    // that throws leaves the rows and their unsaved state as they were.
    const CatalogueLists lists = loadCatalogue(m_context.folder, {names(), values()});
    const bool bothFiles = QFileInfo::exists(catalogueNamesPath(m_context.folder))
                           && QFileInfo::exists(catalogueValuesPath(m_context.folder));
    if (bothFiles && lists.names.size() == lists.values.size()) {
        // Read as every window lists it: a reopening over unchanged files fills nothing again.
        ProgramState& state = m_context.state;
        // The shared models are filled before showLists may switch to them, so the lists never
        // show the previous catalogue in between.
        state.setCatalogue(lists.names, lists.values);
        if (!showsSharedCatalogue())
            showLists(&state.catalogueNames, &state.catalogueValues);
    } else {
        // Padded, or kept where a file is missing: not the catalogue as the files hold it.
        m_ownNames->setStringList(lists.names);
        m_ownValues->setStringList(lists.values);
        showLists(m_ownNames, m_ownValues);
    }
    for (ModelListBox* list : {nameList, valueList})
        pickNothing(list);
    // When neither file exists, the rows are still the kept ones, and marking them saved would
    // lose track of edits not yet written.
    if (fromFiles)
        m_changes->recordSaved();
}

void CatalogueEditor::Button2Click()
{
    if (!agreeToStoreUnstorable(m_context.dialogs, this, names() + values()))
        return;
    // recordSaved has to follow the write: if saveCatalogue throws, the edits remain unsaved.
    saveCatalogue(m_context.folder, {names(), values()});
    m_changes->recordSaved();
}

void CatalogueEditor::Button5Click()
{
    appendEntry();
}

void CatalogueEditor::appendEntry()
{
    // The own models must be in place before any row is inserted, as listsWithEdits hands out
    // whichever model is shown now.
    takeOwnLists();
    m_lists->moveOn();
    for (const auto& [list, edit] : listsWithEdits()) {
        QAbstractItemModel* model = list->model();
        // The row count is the index just past the end: with three entries, the new one becomes
        // row 3 in both lists.
        const int row = model->rowCount();
        model->insertRow(row);
        model->setData(model->index(row, 0), edit->text());
    }
}

void CatalogueEditor::Button6Click()
{
    // Read before anything else, so that a click with nothing picked neither copies the lists nor
    // counts as an edit.
    const int row = nameList->currentRow();
    if (row < 0)
        return;
    takeOwnLists();
    m_lists->moveOn();
    for (ModelListBox* list : {nameList, valueList}) {
        const QSignalBlocker blocker(list);
        // The same row leaves both lists, which keeps the pairs together: deleting row 1 from A,
        // B, C with 5, 7, 9 leaves A, C with 5, 9. The blocker silences the list, not its model,
        // so the view still follows the removal.
        list->model()->removeRow(row);
        list->setCurrentRow(-1);
    }
}

// Overwrites the picked entry in both lists with the edits' text, or adds it as a new entry when
// nothing is picked.
void CatalogueEditor::Button7Click()
{
    const int row = nameList->currentRow();
    if (row < 0) {
        appendEntry();
        return;
    }
    takeOwnLists();
    m_lists->moveOn();
    for (const auto& [list, edit] : listsWithEdits()) {
        // A list too short to have this row is passed over, not extended.
        if (row < list->count())
            list->model()->setData(list->model()->index(row, 0), edit->text());
    }
}
