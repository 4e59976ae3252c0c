#include "ledgers/view/LedgerTab.h"

#include "core/FileReading.h"
#include "core/RecordFile.h"
#include "ledgers/MeritTable.h"
#include "ui/AppContext.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Hints.h"
#include "ui/Keyboard.h"
#include "ui/StatusLabel.h"
#include "ui/StringGrid.h"
#include "ui/StorableText.h"
#include "ui/UnsavedChanges.h"
#include "ui/UnsavedWork.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

LedgerTab::LedgerTab(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context),
      m_changes(new UnsavedChanges(QStringLiteral("Таблица КП изменена и не сохранена."), this))
{
    setObjectName(QStringLiteral("TabSheet2"));

    StringGrid1 = new StringGrid(QStringLiteral("StringGrid1"), 3, this);
    StringGrid1->setColumnWidths({167, 113, 224});
    StringGrid1->setNumberColumns({1});
    StringGrid1->enableSortingView();
    Edit34 = makeEdit(this, QStringLiteral("Edit34"));
    setHint(Edit34, QStringLiteral("Введите ник или его часть и нажмите Enter (Ctrl+F)"));
    QLabel* findLabel = makeLabel(this, QStringLiteral("Edit34Label"), QStringLiteral("Найти ник"), Edit34);

    Button5 = makeButton(this, QStringLiteral("Button5"), QStringLiteral("Добавить строку"));
    setHint(Button5, QStringLiteral("Добавление новой строки в таблицу, находящуюся с права от данной кнопки"));
    Button6 = makeButton(this, QStringLiteral("Button6"), QStringLiteral("Удалить строку"));
    setHint(Button6, QStringLiteral("Удаление сроки из таблицы"));
    Button10 = makeButton(this, QStringLiteral("Button10"), QStringLiteral("Открыть таблицу"), true);
    setHint(Button10, QStringLiteral("Переоткрыть файл с данными для этой таблицы (обновить из файла)"));
    Button12 = makeButton(this, QStringLiteral("Button12"), QStringLiteral("Сохранить"), true);
    setHint(Button12, QStringLiteral("Сохранить данные в этой таблице на ваш комп"));
    Button7 = makeButton(this, QStringLiteral("Button7"), QStringLiteral("Загрузить файл из серва"));
    setHint(Button7, QStringLiteral("Вы можете загрузить обновление из сервера (если оно было произведено) для данной "
                                    "таблицы"));
    Button14 = makeButton(this, QStringLiteral("Button14"), QStringLiteral("Выгрузить файл на серв"));
    setHint(Button14, QStringLiteral("Вы можете выгрузить файл с данными из этой таблицы на сервер"));
    Button62 = makeButton(this, QStringLiteral("Button62"), QStringLiteral("История начислений"));
    setHint(Button62, QStringLiteral("Показывает, в каких сборах налога на этом компе есть выбранный в таблице "
                                     "соклановец, что он сдал и сколько КП это стоит по сегодняшнему каталогу"));
    Label36 = makeFtpStatusLabel(this, QStringLiteral("Label36"));
    for (QPushButton* button : {Button5, Button6, Button12, Button14, Button62})
        button->setEnabled(false);

    auto* layout = new QGridLayout(this);
    int row = 0;
    for (QWidget* widget : {static_cast<QWidget*>(Button5), static_cast<QWidget*>(Button6),
             static_cast<QWidget*>(Button10), static_cast<QWidget*>(Button12), static_cast<QWidget*>(Button7),
             static_cast<QWidget*>(Button14), static_cast<QWidget*>(Button62), static_cast<QWidget*>(Label36),
             static_cast<QWidget*>(findLabel), static_cast<QWidget*>(Edit34)})
        layout->addWidget(widget, row++, 0);
    layout->setRowStretch(row, 1);
    layout->addWidget(StringGrid1, 0, 1, row + 1, 1);
    layout->setColumnStretch(1, 1);
    setTabOrderChain({Button5, Button6, Button10, Button12, Button7, Button14, Button62, Edit34, StringGrid1});

    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        Edit34->setFocus(Qt::ShortcutFocusReason);
        Edit34->selectAll();
    });
    connect(Edit34, &QLineEdit::returnPressed, this, &LedgerTab::findNick);
    m_changes->follow(StringGrid1);
    m_changes->save = [this] { Button12Click(); };

    m_context.onClick(Button5, [this] { Button5Click(); });
    m_context.onClick(Button6, [this] { Button6Click(); });
    m_context.onClick(Button10, [this] { Button10Click(); });
    m_context.onFileChangeClick(Button12, [this] { Button12Click(); });
}

void LedgerTab::Button5Click()
{
    StringGrid1->setRowCount(StringGrid1->rowCount() + 1);
}

void LedgerTab::Button6Click()
{
    StringGrid1->deleteRow(StringGrid1->selectedRow());
}

void LedgerTab::Button10Click()
{
    const QString path = meritTablePath(m_context.folder);
    if (!QFileInfo::exists(path))
        return;
    if (!settleBeforeReload(m_context, *m_changes))
        return;
    refuseOversizedFile(path, FileBounds::MeritTable); // before the grid is emptied
    // Emptied before reading: a file that cannot be read leaves nothing of the user's to lose.
    StringGrid1->clearCells();
    m_context.refreshLists(); // writes the headings back
    StringGrid1->resetRows();
    m_changes->recordSaved();
    const MeritTableContent content = readMeritTable(path);
    StringGrid1->setEntries(meritRows(content.entries));
    m_changes->recordSaved();
    const QString withoutNumber = rowsWithoutNumber(content.entries);
    if (!withoutNumber.isEmpty())
        m_context.dialogs.message(m_context.mainWindow, QStringLiteral("Таблица КП"),
            QStringLiteral("В таблице КП нет числа КП в строках: %1. Пока в эти ячейки не "
                           "вписано число, таблицу нельзя сохранить.")
                .arg(withoutNumber),
            BoxIcon::Error);
    if (content.truncated)
        throw streamReadError();
}

void LedgerTab::Button12Click()
{
    const std::vector<QStringList> rows = StringGrid1->entries();
    if (!agreeToStoreUnstorable(m_context.dialogs, m_context.mainWindow, rows))
        return;
    const std::vector<MeritEntry> entries =
        StringGrid1->showingFailedCell([this] { return meritEntriesFromGrid(StringGrid1->allRows()); });
    writeMeritTable(meritTablePath(m_context.folder), entries);
    m_changes->recordSaved();
    StringGrid1->clearRowMarks();
    showFileSaved(Label36, QStringLiteral("tableKP.txt"));
    emit tableSaved();
}

QString LedgerTab::selectedNick() const
{
    return StringGrid1->cell(0, StringGrid1->selectedRow());
}

void LedgerTab::findNick()
{
    const QString text = Edit34->text();
    if (text.isEmpty())
        return;
    if (!StringGrid1->findNext(0, text))
        Label36->setText(QStringLiteral("Статус: ник \"%1\" не найден").arg(text));
}
