/*
 * Looks up what one member handed in across the stored collections and shows it as a table, a
 * total and a chart, with the unreadable collections listed apart. Both ways in, the button and
 * showFor, end in Button1Click, which has the history worked out from the files and the current
 * catalogue and passes it to showHistory. That method fills every part from the same result, so
 * the table, the total and the chart agree. attachCatalogue must be called before the first
 * lookup.
 */
#include "tax/view/CreditHistoryWindow.h"

#include "catalogue/view/ResourcePicker.h"
#include "charts/view/BarChart.h"
#include "core/Failure.h"
#include "core/ProgramFolder.h"
#include "core/TextConversions.h"
#include "tax/CreditCharts.h"
#include "tax/CreditHistory.h"
#include "tax/CreditTimeline.h"
#include "ui/AppContext.h"
#include "ui/Controls.h"
#include "ui/Keyboard.h"
#include "ui/StringGrid.h"
#include "ui/WindowPlacement.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// An absent value gives an empty cell, which keeps it apart from a real zero, shown as a number.
QString numberOrEmpty(const std::optional<double>& value)
{
    return value ? realToText(*value) : QString();
}

} // namespace

CreditHistoryWindow::CreditHistoryWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, OwnedWindowFlags), m_context(context)
{
    setObjectName(QStringLiteral("TForm7"));
    setWindowTitle(QStringLiteral("История начислений КП"));

    nickEdit = makeEdit(this, QStringLiteral("Edit1"));
    nickLabel = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Ник соклановца"), nickEdit);
    showHistoryButton = makeButton(this, QStringLiteral("Button1"), QStringLiteral("Показать"), true);
    todayPricesLabel = makeLabel(this, QStringLiteral("Label2"),
        QStringLiteral("КП посчитаны по ценам сегодняшнего каталога (тем, по которым сейчас считает "
                       "подсчёт), а не по ценам на момент подсчёта сбора."));
    todayPricesLabel->setWordWrap(true);
    handInGrid = new StringGrid(QStringLiteral("StringGrid1"), 6, this);
    handInGrid->setHeadings({QStringLiteral("Сбор"), QStringLiteral("Подсчитан"), QStringLiteral("Ресурс"),
        QStringLiteral("Количество"), QStringLiteral("КП за единицу"), QStringLiteral("КП")});
    handInGrid->setColumnWidths({130, 70, 190, 80, 90, 90});
    handInLabel = makeLabel(this, QStringLiteral("Label3"), QStringLiteral("Сданные ресурсы по сборам"), handInGrid);
    totalLabel = makeLabel(this, QStringLiteral("Label4"), QString());
    setBold(totalLabel);
    creditChart = new BarChart(QStringLiteral("Chart1"), this);
    // The same builder that showHistory uses, given no credits, sets the chart up before the first
    // lookup.
    creditChart->setChart(memberCreditChart({}));
    chartLabel = makeLabel(this, QStringLiteral("Label6"),
        QStringLiteral("КП по сборам во времени (наведите на столбец или выберите его стрелками)"), creditChart);
    unreadGrid = new StringGrid(QStringLiteral("StringGrid2"), 2, this);
    unreadGrid->setHeadings({QStringLiteral("Сбор"), QStringLiteral("Причина")});
    unreadGrid->setColumnWidths({130, 400});
    unreadLabel =
        makeLabel(this, QStringLiteral("Label5"), QStringLiteral("Сборы, которые не удалось прочитать"), unreadGrid);

    auto* layout = new QGridLayout(this);
    layout->addWidget(nickLabel, 0, 0);
    layout->addWidget(nickEdit, 0, 1);
    layout->addWidget(showHistoryButton, 0, 2);
    layout->addWidget(todayPricesLabel, 1, 0, 1, 3);
    layout->addWidget(handInLabel, 2, 0, 1, 3);
    layout->addWidget(handInGrid, 3, 0, 1, 3);
    layout->addWidget(totalLabel, 4, 0, 1, 3);
    layout->addWidget(chartLabel, 5, 0, 1, 3);
    layout->addWidget(creditChart, 6, 0, 1, 3);
    layout->addWidget(unreadLabel, 7, 0, 1, 3);
    layout->addWidget(unreadGrid, 8, 0, 1, 3);
    // Spare height goes to the table, the chart and the unread list as 3:3:1, so 70 extra pixels
    // split into about 30, 30 and 10. The middle column takes the spare width, which widens the
    // nick field.
    layout->setRowStretch(3, 3);
    layout->setRowStretch(6, 3);
    layout->setRowStretch(8, 1);
    layout->setColumnStretch(1, 1);
    resize(760, 760);
    closeOnEscape(this);
    pressOnEnter(nickEdit, showHistoryButton);
    setTabOrderChain({nickEdit, showHistoryButton, handInGrid, creditChart, unreadGrid});

    m_context.onClick(showHistoryButton, [this] { Button1Click(); });
}

void CreditHistoryWindow::attachCatalogue(ResourcePicker* picker)
{
    // Only the pointer is kept and the catalogue is asked for at each lookup, so later changes to
    // the lists count. The picker has to outlive its use here.
    m_picker = picker;
}

void CreditHistoryWindow::showFor(const QString& nick)
{
    // Shown before the lookup, so the window is already open for typing another nick if the lookup
    // throws.
    showOwnedWindow(this);
    // Without a nick nothing is looked up: the field and the results of an earlier lookup stay as
    // they were, and the keyboard goes to the field.
    if (nick.isEmpty()) {
        nickEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    nickEdit->setText(nick);
    Button1Click();
}

void CreditHistoryWindow::Button1Click()
{
    // Checked in debug builds only; in a release build a missing attachCatalogue would lead to a
    // null pointer being used below.
    Q_ASSERT(m_picker);
    const QString nick = nickEdit->text();
    // Thrown before anything is read or shown, so the previous history stays on screen. The nick
    // is otherwise used exactly as typed, without trimming.
    if (nick.isEmpty())
        throw Failure(QStringLiteral("Впишите ник соклановца или выберите его строку в таблице КП."));
    const QString folder = m_context.folder.path(u"\\nalogi");
    // The folder is listed anew each time, so collections saved since the last lookup are found.
    // The history is complete before showHistory starts, and a failure while working it out leaves
    // the old tables and chart alone.
    showHistory(creditHistoryOf(nick, folder, listFolderEntries(folder), *m_picker->catalogueIndex()));
}

void CreditHistoryWindow::showHistory(const CreditHistory& history)
{
    std::vector<QStringList> rows;
    rows.reserve(history.rows.size());
    for (const HistoryRow& row : history.rows) {
        // A row that names no resource gets an empty quantity cell, as a 0 there would read as a
        // resource handed in with nothing in it.
        const QString quantity = row.resource.isEmpty() ? QString() : QString::number(row.quantity);
        // When there is no unit value, its column carries the row's note instead. The points have
        // their own optional value, so that cell is filled or left empty independently.
        rows.push_back({row.collection, row.counted ? QStringLiteral("да") : QStringLiteral("нет"), row.resource, quantity,
            row.unitValue ? numberOrEmpty(row.unitValue) : row.note, numberOrEmpty(row.points)});
    }
    handInGrid->setEntries(rows);

    std::vector<QStringList> unreadable;
    unreadable.reserve(history.unreadable.size());
    for (const UnreadableCollection& collection : history.unreadable)
        unreadable.push_back({collection.name, collection.reason});
    unreadGrid->setEntries(unreadable);

    // The number of collections comes from the credits and not from the table's rows, because one
    // collection can take several rows, one for each resource.
    totalLabel->setText(QStringLiteral("Итого КП по сегодняшнему каталогу: %1 (сборов с этим соклановцем: %2)")
                            .arg(realToText(history.total))
                            .arg(history.credits.size()));
    // Built from the same history as the table, so each lookup replaces the previous member's
    // chart as well.
    creditChart->setChart(memberCreditChart(creditTimeline(history)));
}
