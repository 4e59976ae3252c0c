/*
 * Shows the merit-point table and moves it between the grid and its file, while an UnsavedChanges
 * object tracks whether the grid differs from what is stored. Opening settles pending edits,
 * empties the grid and fills it from the file; saving converts the grid's rows and replaces the
 * file. A download does not touch the grid: watchDownload arms a flag before the transfer, and
 * transferEnded uses it to show a hint that a newer file is waiting. The constructor makes only
 * the tracker; the grid and the other controls come from makeControls.
 */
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
#include <QVBoxLayout>

#include <utility>

// The tracker is made here rather than with the controls, so unsaved work can be asked about
// before the page is built. It starts following the grid in makeControls.
LedgerTab::LedgerTab(AppContext& context, QWidget* parent)
    : DeferredPage(parent), m_context(context),
      m_changes(new UnsavedChanges(QStringLiteral("Таблица КП изменена и не сохранена."), this))
{
    setObjectName(QStringLiteral("TabSheet2"));
}

void LedgerTab::makeControls()
{

    meritGrid = new StringGrid(QStringLiteral("StringGrid1"), 3, this);
    meritGrid->setColumnWidths({167, 113, 224});
    meritGrid->setNumberColumns({1});
    meritGrid->enableSortingView();
    findEdit = makeEdit(this, QStringLiteral("Edit34"));
    setHint(findEdit, QStringLiteral("Введите ник или его часть и нажмите Enter (Ctrl+F)"));
    QLabel* findLabel = makeLabel(this, QStringLiteral("Edit34Label"), QStringLiteral("Найти ник"), findEdit);

    addRowButton = makeButton(this, QStringLiteral("Button5"), QStringLiteral("Добавить строку"));
    setHint(addRowButton, QStringLiteral("Добавление новой строки в таблицу, находящуюся с права от данной кнопки"));
    deleteRowButton = makeButton(this, QStringLiteral("Button6"), QStringLiteral("Удалить строку"));
    setHint(deleteRowButton, QStringLiteral("Удаление сроки из таблицы"));
    openButton = makeButton(this, QStringLiteral("Button10"), QStringLiteral("Открыть таблицу"), true);
    setHint(openButton, QStringLiteral("Переоткрыть файл с данными для этой таблицы (обновить из файла)"));
    saveButton = makeButton(this, QStringLiteral("Button12"), QStringLiteral("Сохранить"), true);
    setHint(saveButton, QStringLiteral("Сохранить данные в этой таблице на ваш комп"));
    downloadButton = makeButton(this, QStringLiteral("Button7"), QStringLiteral("Загрузить файл из серва"));
    setHint(downloadButton,
        QStringLiteral("Вы можете загрузить обновление из сервера (если оно было произведено) для данной "
                       "таблицы"));
    uploadButton = makeButton(this, QStringLiteral("Button14"), QStringLiteral("Выгрузить файл на серв"));
    setHint(uploadButton, QStringLiteral("Вы можете выгрузить файл с данными из этой таблицы на сервер"));
    creditHistoryButton = makeButton(this, QStringLiteral("Button62"), QStringLiteral("История начислений"));
    setHint(creditHistoryButton,
        QStringLiteral("Показывает, в каких сборах налога на этом компе есть выбранный в таблице "
                       "соклановец, что он сдал и сколько КП это стоит по сегодняшнему каталогу"));
    statusLabel = makeFtpStatusLabel(this, QStringLiteral("Label36"));
    // A long status wraps inside the button column: neither the column nor the grid moves.
    statusLabel->setWordWrap(true);
    statusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    downloadedHint = makeLabel(this, QStringLiteral("StringGrid1Hint"),
        QStringLiteral("Файл tableKP.txt загружен с сервера. Чтобы увидеть его в таблице, нажмите \"Открыть таблицу\"."));
    downloadedHint->setWordWrap(true);
    downloadedHint->hide();
    // Opening and downloading are left out, so they keep the state makeButton gave them.
    for (QPushButton* button : {addRowButton, deleteRowButton, saveButton, uploadButton, creditHistoryButton})
        button->setEnabled(false);

    auto* layout = new QGridLayout(this);
    int row = 0;
    for (QWidget* widget : {static_cast<QWidget*>(addRowButton), static_cast<QWidget*>(deleteRowButton),
             static_cast<QWidget*>(openButton), static_cast<QWidget*>(saveButton), static_cast<QWidget*>(downloadButton),
             static_cast<QWidget*>(uploadButton), static_cast<QWidget*>(creditHistoryButton),
             static_cast<QWidget*>(statusLabel), static_cast<QWidget*>(findLabel), static_cast<QWidget*>(findEdit)})
        layout->addWidget(widget, row++, 0);
    // After the ten widgets `row` is 10, an empty row that takes all spare height and keeps the
    // buttons together at the top.
    layout->setRowStretch(row, 1);
    auto* gridColumn = new QVBoxLayout;
    gridColumn->addWidget(downloadedHint);
    gridColumn->addWidget(meritGrid);
    // Spans row + 1 = 11 rows, the ten widgets and the stretching one, so the grid fills the full
    // height beside the buttons.
    layout->addLayout(gridColumn, 0, 1, row + 1, 1);
    layout->setColumnStretch(1, 1);
    setTabOrderChain({addRowButton, deleteRowButton, openButton, saveButton, downloadButton, uploadButton,
        creditHistoryButton, findEdit, meritGrid});

    auto* find = new QShortcut(QKeySequence::Find, this);
    // Limits Ctrl+F to when the focus is in this tab or its children, so other pages can use the
    // same keys for themselves.
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        findEdit->setFocus(Qt::ShortcutFocusReason);
        findEdit->selectAll();
    });
    connect(findEdit, &QLineEdit::returnPressed, this, &LedgerTab::findNick);
    m_changes->follow(meritGrid);
    // Saving from a prompt about unsaved changes takes the same path as the button, with the same
    // checks.
    m_changes->save = [this] { Button12Click(); };
    // The table is opened at the start: what the grid shows is the file's.
    m_context.shownFiles.add(m_changes,
        {[this](const QString& path) { return path == QFileInfo(meritTablePath(m_context.folder)).absoluteFilePath(); },
            m_changes, [this] { Button10Click(); }});

    m_context.onClick(addRowButton, [this] { Button5Click(); });
    m_context.onClick(deleteRowButton, [this] { Button6Click(); });
    m_context.onClick(openButton, [this] { Button10Click(); });
    m_context.onFileChangeClick(saveButton, [this] { Button12Click(); });
}

void LedgerTab::Button5Click()
{
    // The new row goes to the end. While its nick is empty, saving leaves it out of the file.
    meritGrid->setRowCount(meritGrid->rowCount() + 1);
}

void LedgerTab::Button6Click()
{
    meritGrid->deleteRow(meritGrid->selectedRow());
}

void LedgerTab::Button10Click()
{
    const QString path = meritTablePath(m_context.folder);
    // A missing file is no error: the grid and its edits stay as they are.
    if (!QFileInfo::exists(path))
        return;
    // A false answer ends the opening before anything is changed, so the user's edits remain.
    if (!settleBeforeReload(m_context, *m_changes))
        return;
    downloadedHint->hide();
    refuseOversizedFile(path, FileBounds::MeritTable); // before the grid is emptied
    // Emptied before reading: a file that cannot be read leaves nothing of the user's to lose.
    meritGrid->clearCells();
    // Clearing the cells took the headings too, so they must be restored before the rows are
    // filled.
    m_context.refreshLists(); // writes the headings back
    meritGrid->resetRows();
    // Marks the emptied grid as saved before the read. If readMeritTable throws, the user is not
    // asked to save an empty table over the file.
    m_changes->recordSaved();
    const MeritTableContent content = readMeritTable(path);
    meritGrid->setEntries(meritRows(content.entries));
    // Filling the grid counts as a change as well, so the state is recorded a second time.
    m_changes->recordSaved();
    // Such rows are still shown, so the user can find and correct them; the message lists them by
    // grid row.
    const QString withoutNumber = rowsWithoutNumber(content.entries);
    if (!withoutNumber.isEmpty())
        m_context.dialogs.message(m_context.mainWindow, QStringLiteral("Таблица КП"),
            QStringLiteral("В таблице КП нет числа КП в строках: %1. Пока в эти ячейки не "
                           "вписано число, таблицу нельзя сохранить.")
                .arg(withoutNumber),
            BoxIcon::Error);
    // Thrown last, so the whole records are already on screen: a file of 500 bytes shows two rows
    // and then reports the read error.
    if (content.truncated)
        throw streamReadError();
}

bool LedgerTab::openingFailsAtStart() const
{
    const QString path = meritTablePath(m_context.folder);
    // A missing file does not count as failing, in line with Button10Click, which then simply
    // returns.
    return QFileInfo::exists(path) && meritTableReadFails(path);
}

void LedgerTab::watchDownload()
{
    // Must be called before the transfer ends, since transferEnded ignores a transfer that was not
    // announced here. Hiding the hint drops the notice of an earlier download.
    m_downloadWatched = true;
    downloadedHint->hide();
}

// The grid keeps what it shows, edits included, until the user opens the new file: it only
// says that there is one.
void LedgerTab::transferEnded(bool ok)
{
    // exchange stands first so that the flag is cleared on failure too; otherwise a failed
    // download would let the next successful transfer, such as an upload, show the hint.
    if (std::exchange(m_downloadWatched, false) && ok)
        downloadedHint->show();
}

void LedgerTab::Button12Click()
{
    const std::vector<QStringList> rows = meritGrid->entries();
    // Asked before any conversion or writing; a refusal leaves both the file and the unsaved mark
    // alone.
    if (!agreeToStoreUnstorable(m_context.dialogs, m_context.mainWindow, rows))
        return;
    // allRows includes the heading, which meritEntriesFromGrid skips. A points cell that is no
    // number fails here, before the file is touched, and the failure carries the cell's position
    // for the grid to show.
    const std::vector<MeritEntry> entries =
        meritGrid->showingFailedCell([this] { return meritEntriesFromGrid(meritGrid->allRows()); });
    writeMeritTable(meritTablePath(m_context.folder), entries);
    // Reached only when writing did not throw, so after a failed write the changes still count as
    // unsaved.
    m_changes->recordSaved();
    meritGrid->clearRowMarks();
    showFileSaved(statusLabel, QStringLiteral("tableKP.txt"));
    emit tableSaved();
}

QString LedgerTab::selectedNick() const
{
    return meritGrid->cell(0, meritGrid->selectedRow());
}

void LedgerTab::findNick()
{
    const QString text = findEdit->text();
    if (text.isEmpty())
        return;
    // Searches column 0, the nicks. A miss is reported in the label that also carries the transfer
    // and save messages, replacing what stood there.
    if (!meritGrid->findNext(0, text))
        statusLabel->setText(QStringLiteral("Статус: ник \"%1\" не найден").arg(text));
}
