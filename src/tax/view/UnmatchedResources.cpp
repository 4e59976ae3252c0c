/*
 * A window with a read-only table of nick, resource and quantity, which can be written to a file
 * and read back. Rows arrive one at a time, as a batch, or from an opened file, and the headings
 * are written again whenever the table is emptied.
 */
#include "tax/view/UnmatchedResources.h"

#include "core/FileReading.h"
#include "tax/MeritCounting.h"
#include "ui/AppContext.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "tables/GridLineFile.h"
#include "ui/Keyboard.h"
#include "ui/StringGrid.h"
#include "ui/WindowPlacement.h"

#include <QGridLayout>
#include <QPushButton>

namespace {
// One line of the file for each grid column, so this has to agree with the column count given to
// the grid in the constructor.
constexpr int LinesPerRow = 3;
}

UnmatchedResources::UnmatchedResources(AppContext& context, QWidget* parent)
    : QWidget(parent, OwnedWindowFlags), m_context(context)
{
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(QStringLiteral("Ресурсы, которые я не нашла в списке"));

    unmatchedGrid = new StringGrid(QStringLiteral("StringGrid1"), 3, this);
    unmatchedGrid->setColumnWidths({190, 207, 106});
    unmatchedGrid->setEditingEnabled(false);
    saveButton = makeButton(this, QStringLiteral("Button1"), QStringLiteral("С О Х Р А Н И Т Ь"), true);
    openButton = makeButton(this, QStringLiteral("Button2"), QStringLiteral("О Т К Р Ы Т Ь"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(unmatchedGrid, 0, 0, 1, 2);
    layout->addWidget(saveButton, 1, 0);
    layout->addWidget(openButton, 1, 1);
    resize(540, 420);
    closeOnEscape(this);

    // Saving writes a file, so it is refused while an FTP transfer runs. Opening only reads and
    // uses the plain click.
    m_context.onFileChangeClick(saveButton, [this] { Button1Click(); });
    m_context.onClick(openButton, [this] { Button2Click(); });
    FormCreate();
}

void UnmatchedResources::FormCreate()
{
    writeHeadings();
}

void UnmatchedResources::writeHeadings()
{
    unmatchedGrid->setHeadings({QStringLiteral("Ник соклановца"), QStringLiteral("Ресурс"), QStringLiteral("Количество")});
}

void UnmatchedResources::emptyTable()
{
    unmatchedGrid->resetRows();
    writeHeadings();
}

void UnmatchedResources::showEmptyTable()
{
    showOwnedWindow(this);
    emptyTable();
}

void UnmatchedResources::appendRow(const UnmatchedResource& row)
{
    unmatchedGrid->appendEntry({row.nick, row.resource, row.quantity});
}

void UnmatchedResources::appendRows(const std::vector<UnmatchedResource>& rows)
{
    // In one fill: a signal for every cell cost more than working the counting out.
    const int last = unmatchedGrid->rowCount() - 1;
    // An empty last row is reused, otherwise the new rows start after it. With 5 rows, last is 4,
    // and first is 4 or 5.
    const int first = unmatchedGrid->isRowEmpty(last) ? last : last + 1;
    std::vector<QStringList> all = unmatchedGrid->allRows();
    // Drops the empty last row when it is to be reused; otherwise the size stays as it was.
    all.resize(static_cast<size_t>(first));
    all.reserve(all.size() + rows.size() + 1);
    for (const UnmatchedResource& row : rows)
        all.push_back({row.nick, row.resource, row.quantity});
    // Leaves an empty row at the end, which the next call finds and fills, so batches follow each
    // other without a gap. Two rows added to 5 with an empty last one give 4 + 2 + 1 = 7.
    all.emplace_back(unmatchedGrid->colCount(), QString());
    unmatchedGrid->setAllRows(std::move(all));
}

void UnmatchedResources::Button1Click()
{
    const QString path = m_context.dialogs.saveFileName(this, QStringLiteral("SaveDialog1"));
    if (path.isEmpty())
        return;
    writeGridLineFile(*unmatchedGrid, path);
}

void UnmatchedResources::Button2Click()
{
    // The main window's open dialog, shared with the hand-in import.
    const QString path = m_context.dialogs.openFileName(m_context.mainWindow, QStringLiteral("OpenDialog1"));
    // No file chosen: the table and the window stay as they were.
    if (path.isEmpty())
        return;
    refuseOversizedFile(path, FileBounds::LineFile); // before the table is emptied
    showOwnedWindow(this);
    emptyTable();
    unmatchedGrid->setEntries(readLineFileEntries(path, LinesPerRow));
}
