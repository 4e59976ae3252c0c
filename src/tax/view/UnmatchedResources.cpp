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
constexpr int LinesPerRow = 3;
}

UnmatchedResources::UnmatchedResources(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(QStringLiteral("Ресурсы, которые я не нашла в списке"));

    StringGrid1 = new StringGrid(QStringLiteral("StringGrid1"), 3, this);
    StringGrid1->setColumnWidths({190, 207, 106});
    StringGrid1->setEditingEnabled(false);
    Button1 = makeButton(this, QStringLiteral("Button1"), QStringLiteral("С О Х Р А Н И Т Ь"), true);
    Button2 = makeButton(this, QStringLiteral("Button2"), QStringLiteral("О Т К Р Ы Т Ь"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(StringGrid1, 0, 0, 1, 2);
    layout->addWidget(Button1, 1, 0);
    layout->addWidget(Button2, 1, 1);
    resize(540, 420);
    closeOnEscape(this);

    m_context.onFileChangeClick(Button1, [this] { Button1Click(); });
    m_context.onClick(Button2, [this] { Button2Click(); });
    FormCreate();
}

void UnmatchedResources::FormCreate()
{
    writeHeadings();
}

void UnmatchedResources::writeHeadings()
{
    StringGrid1->setHeadings({QStringLiteral("Ник соклановца"), QStringLiteral("Ресурс"), QStringLiteral("Количество")});
}

void UnmatchedResources::emptyTable()
{
    StringGrid1->resetRows();
    writeHeadings();
}

void UnmatchedResources::showEmptyTable()
{
    showOwnedWindow(this);
    emptyTable();
}

void UnmatchedResources::appendRow(const UnmatchedResource& row)
{
    StringGrid1->appendEntry({row.nick, row.resource, row.quantity});
}

void UnmatchedResources::appendRows(const std::vector<UnmatchedResource>& rows)
{
    // In one fill: a signal for every cell cost more than working the counting out.
    const int last = StringGrid1->rowCount() - 1;
    const int first = StringGrid1->isRowEmpty(last) ? last : last + 1;
    std::vector<QStringList> all = StringGrid1->allRows();
    all.resize(static_cast<size_t>(first));
    all.reserve(all.size() + rows.size() + 1);
    for (const UnmatchedResource& row : rows)
        all.push_back({row.nick, row.resource, row.quantity});
    all.emplace_back(StringGrid1->colCount(), QString());
    StringGrid1->setAllRows(std::move(all));
}

void UnmatchedResources::Button1Click()
{
    const QString path = m_context.dialogs.saveFileName(this, QStringLiteral("SaveDialog1"));
    if (path.isEmpty())
        return;
    writeGridLineFile(*StringGrid1, path);
}

void UnmatchedResources::Button2Click()
{
    // The main window's open dialog, shared with the hand-in import.
    const QString path = m_context.dialogs.openFileName(m_context.mainWindow, QStringLiteral("OpenDialog1"));
    if (path.isEmpty())
        return;
    refuseOversizedFile(path, FileBounds::LineFile); // before the table is emptied
    showOwnedWindow(this);
    emptyTable();
    StringGrid1->setEntries(readLineFileEntries(path, LinesPerRow));
}
