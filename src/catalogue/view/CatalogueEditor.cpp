#include "catalogue/view/CatalogueEditor.h"

#include "catalogue/CatalogueFiles.h"
#include "tables/DocumentRevision.h"
#include "ui/AppContext.h"
#include "ui/Controls.h"
#include "ui/Hints.h"
#include "ui/Keyboard.h"
#include "ui/LevelSwitches.h"
#include "ui/ListBox.h"
#include "ui/ListItems.h"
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
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <array>
#include <utility>

namespace {

// Loading leaves a list without a selection.
void replaceItems(QListWidget* list, const QStringList& items)
{
    const QSignalBlocker blocker(list);
    list->clear();
    list->addItems(items);
    list->setCurrentRow(-1);
}

QString itemText(const QListWidget* list, int row)
{
    const QListWidgetItem* item = row >= 0 ? list->item(row) : nullptr;
    return item ? item->text() : QString();
}

} // namespace

CatalogueEditor::CatalogueEditor(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), m_context(context), m_lists(new DocumentRevision(this)),
      m_changes(new UnsavedChanges(QStringLiteral("Список ресов изменён и не сохранён."), this))
{
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("Список ресов"));

    Edit1 = makeEdit(this, QStringLiteral("Edit1"));
    Edit2 = makeEdit(this, QStringLiteral("Edit2"));
    Label1 = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Название ресурса"), Edit1);
    Label2 = makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Количество КП"), Edit2);
    ListBox1 = makeListBox(this, QStringLiteral("ListBox1"));
    ListBox2 = makeListBox(this, QStringLiteral("ListBox2"));
    ListBox2->hide();
    Button5 = makeButton(this, QStringLiteral("Button5"), QStringLiteral("Добавить ресурс"));
    setHint(Button5, QStringLiteral("Добавляет введёные вами данные к списку ресов"));
    Button6 = makeButton(this, QStringLiteral("Button6"), QStringLiteral("Удалить ресурс"));
    setHint(Button6, QStringLiteral("Удаляет выбранный вами ресурс из списка"));
    Button7 = makeButton(this, QStringLiteral("Button7"), QStringLiteral("Изменить ресурс"));
    setHint(Button7, QStringLiteral("Изменяет выбранный вами ресурс"));
    Button1 = makeButton(this, QStringLiteral("Button1"), QStringLiteral("Открыть"), true);
    Button2 = makeButton(this, QStringLiteral("Button2"), QStringLiteral("Сохранить"), true);
    setHint(Button2, QStringLiteral("Сохраняет список ресов в файл"));
    Button3 = makeButton(this, QStringLiteral("Button3"), QStringLiteral("Загрузить из сервера"));
    setHint(Button3, QStringLiteral("Загрузить список ресов из сервера"));
    Button4 = makeButton(this, QStringLiteral("Button4"), QStringLiteral("Выгрузить на сервер"));
    setHint(Button4, QStringLiteral("Выгрузить изменённый вами список на сервер"));
    Label3 = makeFtpStatusLabel(this, QStringLiteral("Label3"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Edit1, 1, 0);
    layout->addWidget(Label2, 2, 0);
    layout->addWidget(Edit2, 3, 0);
    layout->addWidget(Button5, 4, 0);
    layout->addWidget(Button6, 5, 0);
    layout->addWidget(Button7, 6, 0);
    layout->addWidget(Button1, 7, 0);
    layout->addWidget(Button2, 8, 0);
    layout->addWidget(Button3, 9, 0);
    layout->addWidget(Button4, 10, 0);
    layout->addWidget(Label3, 11, 0);
    layout->addWidget(ListBox1, 0, 1, 12, 1);
    setTabOrderChain({Edit1, Edit2, Button5, Button6, Button7, Button1, Button2, Button3, Button4, ListBox1});
    closeOnEscape(this);
    removeOnDelete(ListBox1, Button6);

    connectHandlers();
    FormCreate();
    followLevels(m_context.state, this, {{Button2, StaffOrKept}, {Button4, StaffOnly}});
    m_changes->follow(m_lists);
    m_changes->save = [this] { Button2Click(); };
    m_changes->savable = [this] { return Button2->isEnabled(); };
}

void CatalogueEditor::closeEvent(QCloseEvent* event)
{
    if (settleBeforeReload(m_context, *m_changes))
        event->accept();
    else
        event->ignore();
}

void CatalogueEditor::connectHandlers()
{
    connect(ListBox1, &ListBox::picked, this, [this] { ListBox1Click(); });
    connect(ListBox2, &ListBox::picked, this, [this] { ListBox2Click(); });
    m_context.onClick(Button1, [this] { Button1Click(); });
    m_context.onFileChangeClick(Button2, [this] { Button2Click(); });
    m_context.onClick(Button5, [this] { Button5Click(); });
    m_context.onClick(Button6, [this] { Button6Click(); });
    m_context.onClick(Button7, [this] { Button7Click(); });
}

void CatalogueEditor::FormCreate()
{
    Button2->setEnabled(false);
    Button4->setEnabled(false);
}

void CatalogueEditor::showAndLoad()
{
    showOwnedWindow(this);
    Button1Click();
}

void CatalogueEditor::ListBox1Click()
{
    showEntry(ListBox1->currentRow());
}

void CatalogueEditor::ListBox2Click()
{
    showEntry(ListBox2->currentRow());
}

std::array<std::pair<QListWidget*, QLineEdit*>, 2> CatalogueEditor::listsWithEdits() const
{
    return {{{ListBox1, Edit1}, {ListBox2, Edit2}}};
}

void CatalogueEditor::showEntry(int row)
{
    for (QListWidget* list : {ListBox1, ListBox2}) {
        const QSignalBlocker blocker(list);
        list->setCurrentRow(row);
    }
    // A selection that went away (a load, a delete) leaves the edits as they are.
    if (row < 0)
        return;
    // Loading pads the values, so a name without one shows an empty value.
    for (const auto& [list, edit] : listsWithEdits())
        edit->setText(itemText(list, row));
}

void CatalogueEditor::Button1Click()
{
    // With neither file there the lists stay as they are, edits and all.
    const bool fromFiles = QFileInfo::exists(catalogueNamesPath(m_context.folder))
                           || QFileInfo::exists(catalogueValuesPath(m_context.folder));
    if (fromFiles && !settleBeforeReload(m_context, *m_changes))
        return;
    const CatalogueLists lists = loadCatalogue(m_context.folder, {itemsOf(ListBox1), itemsOf(ListBox2)});
    replaceItems(ListBox1, lists.names);
    replaceItems(ListBox2, lists.values);
    if (fromFiles)
        m_changes->recordSaved();
}

void CatalogueEditor::Button2Click()
{
    if (!agreeToStoreUnstorable(m_context.dialogs, this, itemsOf(ListBox1) + itemsOf(ListBox2)))
        return;
    saveCatalogue(m_context.folder, {itemsOf(ListBox1), itemsOf(ListBox2)});
    m_changes->recordSaved();
}

void CatalogueEditor::Button5Click()
{
    appendEntry();
}

void CatalogueEditor::appendEntry()
{
    m_lists->moveOn();
    for (const auto& [list, edit] : listsWithEdits()) {
        const QSignalBlocker blocker(list);
        const int selected = list->currentRow();
        list->addItem(edit->text());
        list->setCurrentRow(selected);
    }
}

void CatalogueEditor::Button6Click()
{
    const int row = ListBox1->currentRow();
    if (row < 0)
        return;
    m_lists->moveOn();
    for (QListWidget* list : {ListBox1, ListBox2}) {
        const QSignalBlocker blocker(list);
        delete list->takeItem(row);
        list->setCurrentRow(-1);
    }
}

void CatalogueEditor::Button7Click()
{
    const int row = ListBox1->currentRow();
    if (row < 0) {
        appendEntry();
        return;
    }
    m_lists->moveOn();
    for (const auto& [list, edit] : listsWithEdits()) {
        if (QListWidgetItem* item = list->item(row))
            item->setText(edit->text());
    }
}
