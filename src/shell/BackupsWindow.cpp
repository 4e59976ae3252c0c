/*
 * Turns the kept backup copies into rows of files and versions, and puts a chosen version back.
 * Picking a file fills the version list from the entries held by the window, and the restore finds
 * its copies by the two selected row numbers. The rows must therefore stay in step with those
 * entries: files in the same order, versions reversed. A restore settles unsaved work first, then
 * replaces the files, rebuilds the lists and reopens what was on screen.
 */
#include "shell/BackupsWindow.h"

#include "catalogue/CatalogueFiles.h"
#include "core/Failure.h"
#include "ui/AppContext.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Keyboard.h"
#include "ui/ListBox.h"
#include "ui/WindowPlacement.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <map>

namespace {

const QString Caption = QStringLiteral("Резервные копии");

QString timeText(const QDateTime& time)
{
    return time.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// Needs at least one copy, as the time comes from the first. A pair of 1200 and 300 bytes reads as
// the time followed by "1200 байт + 300 байт".
QString versionText(const QList<BackupCopy>& copies)
{
    QStringList sizes;
    for (const BackupCopy& copy : copies)
        sizes.append(QStringLiteral("%1 байт").arg(copy.size));
    return timeText(copies.front().time) + QStringLiteral("   ") + sizes.join(QStringLiteral(" + "));
}

} // namespace

QList<BackupEntry> backupEntries(const SharedFileBackups& backups)
{
    const ProgramFolder& folder = backups.programFolder();
    const QString names = QFileInfo(catalogueNamesPath(folder)).fileName();
    const QString values = QFileInfo(catalogueValuesPath(folder)).fileName();
    QList<BackupEntry> entries;
    // The pair's copies of one replace carry one name, so they meet by it.
    std::map<QString, QList<BackupCopy>> catalogue;
    for (const BackedUpFile& file : backups.files()) {
        // The folder starts with a backslash, which mid(1) drops: "\database" and "tableKP.txt"
        // give "database\tableKP.txt".
        const QString title = file.folder.mid(1) + u'\\' + file.name;
        if (file.folder == u"\\database" && (file.name == names || file.name == values)) {
            // Grouped by the copy's own file name. If just one of the two files has a copy under
            // some name, that version holds a single copy.
            for (const BackupCopy& copy : file.copies)
                catalogue[QFileInfo(copy.path).fileName()].append(copy);
            continue;
        }
        BackupEntry entry{title, {folder.path(file.folder + u'\\' + file.name)}, {}};
        for (const BackupCopy& copy : file.copies)
            entry.versions.append({copy});
        entries.append(entry);
    }
    if (!catalogue.empty()) {
        BackupEntry pair{QStringLiteral("database\\%1 + %2").arg(names, values),
            {catalogueNamesPath(folder), catalogueValuesPath(folder)}, {}};
        for (auto& [name, copies] : catalogue) {
            // A copy lies in a folder named after the file it was made from, which tells the two
            // apart. Names go before values, so the sizes shown follow the order in the title.
            const auto rank = [&](const BackupCopy& copy) {
                return QFileInfo(QFileInfo(copy.path).absolutePath()).fileName() == names ? 0 : 1;
            };
            std::stable_sort(copies.begin(), copies.end(),
                [&](const BackupCopy& a, const BackupCopy& b) { return rank(a) < rank(b); });
            pair.versions.append(copies);
        }
        entries.prepend(pair);
    }
    return entries;
}

BackupsWindow::BackupsWindow(AppContext& context, QWidget* parent) : QWidget(parent, OwnedWindowFlags), m_context(context)
{
    setObjectName(QStringLiteral("BackupsWindow"));
    setWindowTitle(Caption);

    BackupFiles = makeListBox(this, QStringLiteral("BackupFiles"));
    BackupVersions = makeListBox(this, QStringLiteral("BackupVersions"));
    RestoreButton = makeButton(this, QStringLiteral("RestoreButton"), QStringLiteral("Восстановить"));
    BackupsKept = new QSpinBox(this);
    BackupsKept->setObjectName(QStringLiteral("BackupsKept"));
    // Set before valueChanged is connected: raising the minimum to 1 moves the box off its initial
    // 0, and that change must not be stored as the user's choice.
    BackupsKept->setRange(1, SharedFileBackups::MostKept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(makeLabel(this, QStringLiteral("BackupFilesLabel"), QStringLiteral("Файлы"), BackupFiles), 0, 0);
    layout->addWidget(makeLabel(this, QStringLiteral("BackupVersionsLabel"),
                          QStringLiteral("Копии (время замены, размер)"), BackupVersions),
        0, 1);
    layout->addWidget(BackupFiles, 1, 0);
    layout->addWidget(BackupVersions, 1, 1);
    layout->addWidget(
        makeLabel(this, QStringLiteral("BackupsKeptLabel"), QStringLiteral("Хранить копий каждого файла"), BackupsKept), 2,
        0);
    layout->addWidget(BackupsKept, 2, 1, Qt::AlignLeft);
    layout->addWidget(RestoreButton, 3, 1, Qt::AlignRight);
    resize(620, 380);
    closeOnEscape(this);

    connect(BackupFiles, &ListBox::picked, this, [this] { m_context.run([this] { fillVersions(); }); });
    m_context.onFileChangeClick(RestoreButton, [this] { RestoreButtonClick(); });
    connect(BackupsKept, &QSpinBox::valueChanged, this, [this](int kept) {
        // showFresh puts the stored number into the box, which also raises this signal; the
        // comparison keeps that from writing the setting back.
        if (kept != m_context.backups.kept())
            m_context.run([this, kept] { m_context.backups.setKept(kept); });
    });
}

void BackupsWindow::showFresh()
{
    BackupsKept->setValue(m_context.backups.kept());
    fillFiles();
    showOwnedWindow(this);
}

void BackupsWindow::fillFiles()
{
    // Row n of the file list stands for m_entries[n], so both are replaced together. The versions
    // are cleared too, since they belonged to a selection that is now gone.
    m_entries = backupEntries(m_context.backups);
    BackupFiles->clear();
    for (const BackupEntry& entry : m_entries)
        BackupFiles->addItem(entry.title);
    BackupVersions->clear();
}

// Newest first: the copy wanted back is most often the last one.
void BackupsWindow::fillVersions()
{
    BackupVersions->clear();
    const int row = BackupFiles->currentRow();
    if (row < 0 || row >= m_entries.size())
        return;
    const QList<QList<BackupCopy>>& versions = m_entries[row].versions;
    // With three versions the loop visits 2, 1, 0, so row 0 shows the last one; with none it does
    // not run.
    for (qsizetype i = versions.size(); i-- > 0;)
        BackupVersions->addItem(versionText(versions[i]));
}

void BackupsWindow::RestoreButtonClick()
{
    // A list can keep a current row without a selection, so the selection is tested first;
    // otherwise a file the user never picked could be replaced.
    const int fileRow = BackupFiles->selectedItems().isEmpty() ? -1 : BackupFiles->currentRow();
    const int versionRow = BackupVersions->selectedItems().isEmpty() ? -1 : BackupVersions->currentRow();
    if (fileRow < 0 || fileRow >= m_entries.size() || versionRow < 0) {
        m_context.dialogs.message(this, Caption, QStringLiteral("Выберите файл и его копию."), BoxIcon::Information);
        return;
    }
    // A copy, not a reference: fillFiles below replaces m_entries, while the targets and title are
    // still needed after it.
    const BackupEntry entry = m_entries[fileRow];
    // Undoes the reversed display: of three versions, row 0 is index 2 and row 2 is index 0. An
    // index out of range yields an empty list, which ends the restore.
    const QList<BackupCopy> version = entry.versions.value(entry.versions.size() - 1 - versionRow);
    if (version.isEmpty())
        return;
    const QString when = timeText(version.front().time);
    if (!m_context.dialogs.question(this, Caption,
            QStringLiteral("Вернуть «%1» к копии от %2? Нынешний файл сохранится как "
                           "резервная копия.")
                .arg(entry.title, when)))
        return;
    // Work on screen over the file is settled first: a save after the restore would undo it.
    if (!m_context.shownFiles.settleBeforeReplacing(m_context, entry.targets))
        return;
    // Everything below shows the restored state, so it must follow this call; if the restore
    // throws, no success message appears.
    m_context.backups.restore(version);
    fillFiles();
    m_context.refreshLists();
    m_context.shownFiles.reopen(m_context, entry.targets);
    m_context.dialogs.message(this, Caption, QStringLiteral("«%1» возвращён к копии от %2.").arg(entry.title, when),
        BoxIcon::Information);
}
