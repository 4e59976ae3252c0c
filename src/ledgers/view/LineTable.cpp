#include "ledgers/view/LineTable.h"

#include "core/FileReading.h"
#include "ui/AppContext.h"
#include "ui/Dialogs.h"
#include "tables/GridLineFile.h"
#include "ui/StringGrid.h"
#include "ui/StatusLabel.h"
#include "ui/StorableText.h"
#include "ui/UnsavedChanges.h"
#include "ui/UnsavedWork.h"

#include <QFileInfo>
#include <QObject>

LineTable::LineTable(AppContext& context, StringGrid& grid, QString relativeFile, std::vector<CellInput> inputs,
    QLabel* statusLabel, const QString& unsavedDescription)
    : m_context(context), m_grid(grid), m_relativeFile(std::move(relativeFile)), m_inputs(std::move(inputs)),
      m_statusLabel(statusLabel), m_changes(new UnsavedChanges(unsavedDescription, &grid))
{
    m_changes->follow(&grid);
    m_changes->save = [this] { save(); };
    m_context.shownFiles.add(m_changes,
        {[this](const QString& path) { return m_shown && path == QFileInfo(filePath()).absoluteFilePath(); }, m_changes,
            [this] { open(); }});
}

QString LineTable::filePath() const
{
    return m_context.folder.path(m_relativeFile);
}

void LineTable::add()
{
    QStringList cells;
    for (const CellInput& input : m_inputs)
        cells.append(input());
    m_grid.appendEntry(cells);
}

void LineTable::deleteSelected()
{
    m_grid.deleteRow(m_grid.selectedRow());
}

void LineTable::open()
{
    const QString path = filePath();
    if (!QFileInfo(path).isFile())
        return;
    if (!settleBeforeReload(m_context, *m_changes))
        return;
    refuseOversizedFile(path, FileBounds::LineFile); // an oversized file leaves the table as it was
    // Emptied before reading: a file that cannot be read leaves the heading and one empty row,
    // and nothing of the user's to lose.
    m_grid.clearCells();
    m_context.refreshLists();
    m_grid.resetRows();
    m_changes->recordSaved();
    m_grid.setEntries(readLineFileEntries(path, m_grid.colCount()));
    m_changes->recordSaved();
    m_shown = true;
}

void LineTable::save()
{
    if (!agreeToStoreUnstorable(m_context.dialogs, m_context.mainWindow, entryLines(m_grid.allRows())))
        return;
    writeGridLineFile(m_grid, filePath());
    m_changes->recordSaved();
    m_shown = true;
    showFileSaved(m_statusLabel, QFileInfo(filePath()).fileName());
    m_context.dialogs.message(m_context.mainWindow, SaveSuccessBox::Caption, SaveSuccessBox::Text, BoxIcon::Information);
}
