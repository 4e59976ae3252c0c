/*
 * Shows what the clan handed in over a chosen period, as two charts, two tables and a line of
 * totals, and saves the charts as a picture. Opening the window or pressing the show button reads
 * the period from the date pickers, has the summary worked out from the collections folder and the
 * picker's catalogue, and spreads that one result over all the views. The catalogue picker must be
 * attached before the first showing. Changing a date alone recounts nothing.
 */
#include "tax/view/ClanSummaryWindow.h"

#include "catalogue/view/ResourcePicker.h"
#include "charts/view/BarChart.h"
#include "core/Failure.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/Regional.h"
#include "core/SafeWrite.h"
#include "core/TextConversions.h"
#include "tax/ClanSummary.h"
#include "tax/CreditCharts.h"
#include "ui/AppContext.h"
#include "ui/Controls.h"
#include "ui/DatePicker.h"
#include "ui/Dialogs.h"
#include "ui/Keyboard.h"
#include "ui/LevelSwitches.h"
#include "ui/StringGrid.h"
#include "ui/WindowPlacement.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The caption wraps, so a long text grows downwards instead of forcing its chart's column wider.
QLabel* captionAbove(QWidget* parent, const QString& name, const QString& caption, QWidget* shown)
{
    QLabel* label = makeLabel(parent, name, caption, shown);
    label->setWordWrap(true);
    return label;
}

// With a dd.MM.yyyy format, 15 March to 15 June 2024 reads "с 15.03.2024 по 15.06.2024". The
// format is asked for on each call, so the text follows the current regional settings.
QString periodText(const ClanPeriod& period)
{
    const QString format = Regional::current().shortDateFormat();
    return QStringLiteral("с %1 по %2").arg(period.from.toString(format), period.to.toString(format));
}

} // namespace

ClanSummaryWindow::ClanSummaryWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, OwnedWindowFlags), m_context(context)
{
    setObjectName(QStringLiteral("TForm8"));
    setWindowTitle(QStringLiteral("Сводка клана по сборам"));

    fromPicker = new DatePicker(QStringLiteral("DateTimePicker1"), this);
    fromLabel = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Сборы с"), fromPicker);
    toPicker = new DatePicker(QStringLiteral("DateTimePicker2"), this);
    // The last three months up to the program's first day, as the other pickers start there.
    startAtFirstDay(toPicker, m_context.state);
    // An end on 15 June gives a start on 15 March. Where the earlier month is too short, addMonths
    // takes its last day, so 31 May gives the end of February.
    const auto startPeriod = [this](QDate last) { fromPicker->setDate(last.addMonths(-3)); };
    // Sets the start for the date the end picker already has, so it must follow startAtFirstDay();
    // the connection below covers later changes of the first day.
    startPeriod(toPicker->date());
    connect(&m_context.state, &ProgramState::firstDayChanged, fromPicker, startPeriod);
    toLabel = makeLabel(this, QStringLiteral("Label2"), QStringLiteral("по"), toPicker);
    showButton = makeButton(this, QStringLiteral("Button1"), QStringLiteral("Показать"), true);
    savePictureButton = makeButton(this, QStringLiteral("Button2"), QStringLiteral("Сохранить как картинку"));

    // The charts and their captions get a panel of their own because Button2Click() grabs exactly
    // this widget; whatever is added to it also appears in the saved picture.
    chartsPanel = new QWidget(this);
    chartsPanel->setObjectName(QStringLiteral("Panel1"));
    chartsPanel->setAutoFillBackground(true);
    collectionsChart = new BarChart(QStringLiteral("Chart1"), chartsPanel);
    collectionsChartLabel =
        captionAbove(chartsPanel, QStringLiteral("Label3"), QStringLiteral("КП по сборам"), collectionsChart);
    membersChart = new BarChart(QStringLiteral("Chart2"), chartsPanel);
    membersChartLabel = captionAbove(chartsPanel, QStringLiteral("Label4"),
        QStringLiteral("Больше всех сдали (первые %1)").arg(TopMembers), membersChart);
    auto* charts = new QGridLayout(chartsPanel);
    charts->setContentsMargins(0, 0, 0, 0);
    charts->addWidget(collectionsChartLabel, 0, 0);
    charts->addWidget(membersChartLabel, 0, 1);
    charts->addWidget(collectionsChart, 1, 0);
    charts->addWidget(membersChart, 1, 1);
    // Spare height goes to the charts, not to the captions, and the equal column stretches below
    // share the width evenly.
    charts->setRowStretch(1, 1);
    charts->setColumnStretch(0, 1);
    charts->setColumnStretch(1, 1);

    collectionsGrid = new StringGrid(QStringLiteral("StringGrid1"), 4, this);
    // The order of the headings here and in the members' grid is the order in which showSummary()
    // fills each row; change them together.
    collectionsGrid->setHeadings(
        {QStringLiteral("Сбор"), QStringLiteral("Дата"), QStringLiteral("Соклановцев"), QStringLiteral("КП")});
    collectionsGrid->setColumnWidths({115, 215, 85, 70});
    collectionsLabel = makeLabel(this, QStringLiteral("Label5"), QStringLiteral("Сборы за это время"), collectionsGrid);
    membersGrid = new StringGrid(QStringLiteral("StringGrid2"), 4, this);
    membersGrid->setHeadings(
        {QStringLiteral("Место"), QStringLiteral("Ник"), QStringLiteral("Сборов"), QStringLiteral("КП")});
    membersGrid->setColumnWidths({55, 200, 60, 90});
    membersLabel = makeLabel(this, QStringLiteral("Label6"), QStringLiteral("Соклановцы по сданным КП"), membersGrid);
    summaryLabel = makeLabel(this, QStringLiteral("Label7"), QString());
    summaryLabel->setWordWrap(true);

    auto* period = new QHBoxLayout;
    period->addWidget(fromLabel);
    period->addWidget(fromPicker);
    period->addWidget(toLabel);
    period->addWidget(toPicker);
    period->addWidget(showButton);
    // Takes up the free width, which pushes the picture button to the right edge, away from the
    // period controls.
    period->addStretch(1);
    period->addWidget(savePictureButton);
    auto* tables = new QGridLayout;
    tables->addWidget(collectionsLabel, 0, 0);
    tables->addWidget(membersLabel, 0, 1);
    tables->addWidget(collectionsGrid, 1, 0);
    tables->addWidget(membersGrid, 1, 1);
    tables->setColumnStretch(0, 1);
    tables->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(period);
    // The charts get three parts of the spare height to the tables' two; the period row and the
    // summary text take no share.
    layout->addWidget(chartsPanel, 3);
    layout->addLayout(tables, 2);
    layout->addWidget(summaryLabel);
    resize(1000, 720);
    closeOnEscape(this);
    setTabOrderChain({fromPicker, toPicker, showButton, savePictureButton, collectionsChart, membersChart, collectionsGrid,
        membersGrid});

    m_context.onClick(showButton, [this] { Button1Click(); });
    m_context.onClick(savePictureButton, [this] { Button2Click(); });
    // Staff only: a level that takes the tax tab's button away closes the window too.
    connect(&m_context.state, &ProgramState::levelApplied, this, [this](quint8 level) {
        // Only Off closes the window; with any other switch it stays as it is.
        if (StaffOnly.at(level) == LevelSwitch::Off)
            close();
    });
}

// The picker is kept as a plain pointer, not owned, and must outlive its use here.
void ClanSummaryWindow::attachCatalogue(ResourcePicker* picker)
{
    m_picker = picker;
}

// The window comes up before the counting, so it is already open if the counting throws. Every
// opening counts anew, for the period the pickers hold at that moment.
void ClanSummaryWindow::showFresh()
{
    showOwnedWindow(this);
    Button1Click();
}

void ClanSummaryWindow::Button1Click()
{
    Q_ASSERT(m_picker);
    const ClanPeriod period{fromPicker->date(), toPicker->date()};
    // Equal dates pass the check. A refusal comes before anything on show is touched, so the
    // earlier result stays.
    if (period.from > period.to)
        throw Failure(QStringLiteral("Начало периода позже его конца: выберите даты по порядку."));
    const QString folder = m_context.folder.path(u"\\nalogi");
    // The folder listing and the catalogue index are fetched on each run instead of being kept, so
    // new files and prices are taken into account.
    const ClanSummary summary = clanSummaryOf(folder, listFolderEntries(folder), *m_picker->catalogueIndex(), period);
    showSummary(summary);
    QString text = QStringLiteral("Всего КП %1: %2 (сборов: %3, соклановцев: %4). КП посчитаны по ценам "
                                  "сегодняшнего каталога.")
                       .arg(periodText(period), realToText(summary.total))
                       .arg(summary.collections.size())
                       .arg(summary.members.size());
    // Collections that could not be read are named with their reasons, while the totals of the
    // others are still shown. This part is added after the totals are filled in, so a percent sign
    // in a name cannot be taken for one of their placeholders.
    if (!summary.unreadable.empty()) {
        QStringList unread;
        for (const UnreadableCollection& collection : summary.unreadable)
            unread.append(QStringLiteral("%1 (%2)").arg(collection.name, collection.reason));
        text += QStringLiteral(" Не удалось прочитать: %1.").arg(unread.join(QStringLiteral("; ")));
    }
    summaryLabel->setText(text);
}

// The members' chart stops at TopMembers, while the table below it lists every member of the
// summary.
void ClanSummaryWindow::showSummary(const ClanSummary& summary)
{
    collectionsChart->setChart(collectionTotalsChart(summary));
    membersChart->setChart(topMembersChart(summary, TopMembers));

    std::vector<QStringList> collections;
    collections.reserve(summary.collections.size());
    for (const CollectionTotal& collection : summary.collections)
        collections.push_back({collection.collection, collectionDayText(collection.day),
            QString::number(collection.members), realToText(collection.points)});
    collectionsGrid->setEntries(collections);

    std::vector<QStringList> members;
    members.reserve(summary.members.size());
    for (size_t place = 0; place < summary.members.size(); ++place) {
        const MemberTotal& member = summary.members[place];
        // The place is just the position plus one, so it relies on the summary's members arriving
        // already ranked. Members with equal points still get different places.
        members.push_back(
            {QString::number(place + 1), member.nick, QString::number(member.collections), realToText(member.points)});
    }
    membersGrid->setEntries(members);
}

void ClanSummaryWindow::Button2Click()
{
    QString path = m_context.dialogs.saveFileName(this, QStringLiteral("SaveDialog1"));
    // An empty path means that no file was chosen, so nothing is drawn or written.
    if (path.isEmpty())
        return;
    // "svodka" becomes "svodka.png"; a name that already has an ending stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".png");
    // The picture is composed in memory first, so a failed encoding throws before replaceFile() is
    // reached and an existing file keeps its contents.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The panel is drawn at its present size, so a larger window gives a larger picture. The
    // tables and the summary text lie outside the panel and are not in it.
    if (!chartsPanel->grab().toImage().save(&buffer, "PNG"))
        throw Failure(QStringLiteral("Картинку не удалось составить."));
    replaceFile(path, bytes);
}
