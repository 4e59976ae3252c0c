// The clan's summary: each collection of a period and the members credited most, priced as the
// credit history prices them, for moderators and administrators.
#include "support/TestMain.h"
#include "tax/ClanBooks.h"

#include "charts/view/BarChart.h"
#include "core/ProgramFolder.h"
#include "core/TextConversions.h"
#include "tax/ClanSummary.h"
#include "tax/CreditHistory.h"
#include "tax/view/ClanSummaryWindow.h"
#include "ui/DatePicker.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

namespace {

// Sets the level first, because the button is enabled for staff alone, then hands back whatever
// form8 has made. That is null as long as no window was made. Callers start the program before
// calling this.
ClanSummaryWindow* openedAtLevel(TaxTestProgram& program, quint8 level)
{
    program.form1()->ApplyAccessLevel(level);
    program.click(QStringLiteral("Button63"));
    return program.windows->form8.made();
}

// Turns each bar into "label value". The value goes through realToText, so a bar of 39.5 reads
// "39,5" and can be compared with the text of a table cell.
QStringList barsOf(const BarChart* chart)
{
    QStringList bars;
    for (const ChartBar& bar : chart->chart().bars)
        bars << QStringLiteral("%1 %2").arg(bar.label, realToText(bar.value));
    return bars;
}

} // namespace

// Each test builds its own program and writes the same clan books into it, so no state passes from
// one test to the next. Most go through the window and its buttons; the comparison with the
// histories calls the calculation directly, without showing the program.
class ClanSummaryTest : public QObject {
    Q_OBJECT
private slots:
    void periodsCollectionsAndMembers_data();
    void periodsCollectionsAndMembers();
    void membersCreditedAsTheirHistories();
    void forStaffOnly();
    void pictureWritten_data();
    void pictureWritten();
};

// Rows are cell texts joined by "|", and each table ends in a blank row, "|||". The two tables
// split one total two ways: in "everything" the collections give 0 - 1 + 8 + 39,5 + 5 = 51,5 and
// the members 31,5 + 15 + 5 = 51,5. The counts agree as well: 1 + 2 + 2 + 2 + 1 = 8 credits by
// collection, 3 + 4 + 1 = 8 by member.
void ClanSummaryTest::periodsCollectionsAndMembers_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("collections"); // as the table shows them
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QString>("summary");
    QTest::newRow("everything") << QDate(2026, 11, 1) << QDate(2026, 12, 22)
                                << QStringList{"Пробный.txt|20.11.2026 (по времени файла)|1|0",
                                       "01.12.2026.txt|01.12.2026|2|-1",
                                       "Сбор за март.txt|05.12.2026 (по времени файла)|2|8",
                                       "08.12.2026.txt|08.12.2026|2|39,5", "10.12.2026.txt|10.12.2026|1|5", "|||"}
                                << QStringList{"1|Боб|3|31,5", "2|Алиса|4|15", "3|Вера|1|5", "|||"}
                                << "Всего КП с 01.11.2026 по 22.12.2026: 51,5 (сборов: 5, соклановцев: 3). КП "
                                   "посчитаны по ценам сегодняшнего каталога. Не удалось прочитать: 15.12.2026.txt "
                                   "(Stream read error).";
    // Both ends of the period belong to it: one collection falls on its first day and the other on
    // its last. The unreadable file of 15.12.2026 lies outside, so the summary line does not name
    // it.
    QTest::newRow("a week, by the file's day too")
        << QDate(2026, 12, 5) << QDate(2026, 12, 8)
        << QStringList{"Сбор за март.txt|05.12.2026 (по времени файла)|2|8", "08.12.2026.txt|08.12.2026|2|39,5", "|||"}
        << QStringList{"1|Боб|1|25", "2|Алиса|2|17,5", "3|Вера|1|5", "|||"}
        << "Всего КП с 05.12.2026 по 08.12.2026: 47,5 (сборов: 2, соклановцев: 3). КП посчитаны по ценам "
           "сегодняшнего каталога.";
    // The period starts the day after the unreadable file's, so nothing is listed or reported. The
    // tables keep their blank row and the line shows zeros.
    QTest::newRow("none") << QDate(2026, 12, 16) << QDate(2026, 12, 22) << QStringList{"|||"} << QStringList{"|||"}
                          << "Всего КП с 16.12.2026 по 22.12.2026: 0 (сборов: 0, соклановцев: 0). КП посчитаны по "
                             "ценам сегодняшнего каталога.";
}

void ClanSummaryTest::periodsCollectionsAndMembers()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, collections);
    QFETCH(QStringList, members);
    QFETCH(QString, summary);
    TaxTestProgram program;
    writeClanBooks(program);
    program.startShown();
    ClanSummaryWindow* window = openedAtLevel(program, AccessLevels::Moderator);
    QVERIFY(window && window->isVisible());
    window->fromPicker->setDate(from);
    window->toPicker->setDate(to);
    program.clickIn(window, QStringLiteral("Button1"));

    QCOMPARE(TaxTestProgram::rowsOf(window->collectionsGrid), collections);
    QCOMPARE(TaxTestProgram::rowsOf(window->membersGrid), members);
    QCOMPARE(window->summaryLabel->text(), summary);
    // The charts show the tables' numbers.
    QStringList collectionBars;
    // Expected bars are derived from the expected rows, less the blank last one. The first ten
    // characters of the day cell drop the note on the file's time: "Пробный.txt|20.11.2026 (по
    // времени файла)|1|0" becomes "20.11.2026 0".
    for (const QString& row : collections.mid(0, collections.size() - 1))
        collectionBars << QStringLiteral("%1 %2").arg(row.section(u'|', 1, 1).left(10), row.section(u'|', 3, 3));
    QCOMPARE(barsOf(window->collectionsChart), collectionBars);
    QStringList memberBars;
    // A member's bar takes the nick and the points, so "1|Боб|3|31,5" becomes "Боб 31,5".
    for (const QString& row : members.mid(0, members.size() - 1))
        memberBars << QStringLiteral("%1 %2").arg(row.section(u'|', 1, 1), row.section(u'|', 3, 3));
    QCOMPARE(barsOf(window->membersChart), memberBars);
}

// What the summary credits a member over a period is what the member's history credits.
void ClanSummaryTest::membersCreditedAsTheirHistories()
{
    TaxTestProgram program;
    writeClanBooks(program);
    const QString folder = program.path(QStringLiteral("\\nalogi"));
    const QStringList names = listFolderEntries(folder);
    // One name stands here twice, at 1 and at 0,5, so the two calculations agree only if they
    // treat a repeated name alike.
    const auto catalogue = CatalogueIndex::of({"Руда", "Кожа", "Кожа"}, {"2,5", "1", "0,5"});
    // The period leaves out collections on both sides, those of 20.11.2026 and 10.12.2026 among
    // them, so a credit that slips past the period's bounds would show.
    const ClanPeriod period{QDate(2026, 12, 1), QDate(2026, 12, 9)};
    const ClanSummary summary = clanSummaryOf(folder, names, *catalogue, period);
    // Checked before the loop, which would pass without comparing anything if the list were empty.
    QCOMPARE(summary.members.size(), size_t(3));
    for (const MemberTotal& member : summary.members) {
        // The history takes no period and covers the whole folder, so the test picks out the
        // period's credits itself.
        const CreditHistory history = creditHistoryOf(member.nick, folder, names, *catalogue);
        double inPeriod = 0.0;
        int collections = 0;
        for (const CollectionCredit& credit : history.credits) {
            if (period.holds(credit.day.day)) {
                inPeriod += credit.points;
                ++collections;
            }
        }
        // QCOMPARE allows doubles a small relative difference, so sums added up in another order
        // still match.
        QCOMPARE(member.points, inPeriod);
        QCOMPARE(member.collections, collections);
    }
}

void ClanSummaryTest::forStaffOnly()
{
    TaxTestProgram program;
    writeClanBooks(program);
    program.startShown();
    QPushButton* button = program.tab()->findChild<QPushButton*>(QStringLiteral("Button63"));
    QCOMPARE(button->text(), QStringLiteral("Сводка клана"));
    // The button is disabled before any level is applied, not just after a low one.
    QVERIFY(!button->isEnabled());
    program.form1()->ApplyAccessLevel(AccessLevels::Member);
    QVERIFY(!button->isEnabled());
    QVERIFY(!program.windows->form8.made());

    ClanSummaryWindow* window = openedAtLevel(program, AccessLevels::Administrator);
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Сводка клана по сборам"));
    // Opened, it shows the three months up to the first day.
    QCOMPARE(window->toPicker->date(), QDate(2026, 12, 22));
    QCOMPARE(window->fromPicker->date(), QDate(2026, 9, 22));
    // Five collections and the blank row make six from 1 November; starting on 22 September brings
    // in one more, dated before November.
    QCOMPARE(window->collectionsGrid->rowCount(), 7);

    // Lowering the level must also hide a window that is already open, not only disable the button
    // that opens it.
    program.form1()->ApplyAccessLevel(AccessLevels::Member);
    QVERIFY(!button->isEnabled());
    QVERIFY(!window->isVisible());

    // A period the wrong way round is refused.
    openedAtLevel(program, AccessLevels::Moderator);
    // The test goes on with the pointer taken earlier, so it relies on the second opening showing
    // that same window.
    window->fromPicker->setDate(QDate(2026, 12, 10));
    window->toPicker->setDate(QDate(2026, 12, 1));
    program.dialogs.clear();
    program.clickIn(window, QStringLiteral("Button1"));
    QCOMPARE(program.dialogs.messageTexts(),
        QStringList{QStringLiteral("Начало периода позже его конца: выберите даты по порядку.")});
}

void ClanSummaryTest::pictureWritten_data()
{
    QTest::addColumn<QString>("answer"); // in a temporary folder; empty: the dialog cancelled
    QTest::addColumn<QString>("written");
    QTest::newRow("a PNG named") << "clan.png"
                                 << "clan.png";
    // A name typed without an extension gets ".png".
    QTest::newRow("no extension") << "clan"
                                  << "clan.png";
    QTest::newRow("cancelled") << ""
                               << "";
    QTest::newRow("a folder that is not there") << "missing/clan.png"
                                                << "";
}

void ClanSummaryTest::pictureWritten()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    TaxTestProgram program;
    writeClanBooks(program);
    program.startShown();
    ClanSummaryWindow* window = openedAtLevel(program, AccessLevels::Moderator);
    // Only the start is moved; the end stays at 22.12.2026. The bars are then those of
    // "everything", which the bar index used below depends on.
    window->fromPicker->setDate(QDate(2026, 11, 1));
    program.clickIn(window, QStringLiteral("Button1"));
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QTemporaryDir pictures;
    // A null string stands for a cancelled dialog. An empty answer passed to filePath would name
    // the temporary folder instead. The answer is queued before the click that opens the dialog.
    program.dialogs.fileAnswers.enqueue(answer.isEmpty() ? QString() : pictures.filePath(answer));
    program.clickIn(window, QStringLiteral("Button2"));
    QCOMPARE(program.dialogs.boxesOf(RecordingDialogs::Kind::SaveFile).size(), 1);
    if (written.isEmpty()) {
        // Two cases write nothing. Only the one with "/" in its answer, the folder that is not
        // there, is a failure and gets a message; cancelling stays silent.
        QCOMPARE(program.dialogs.messageTexts().size(), answer.contains(u'/') ? 1 : 0);
        QCOMPARE(QDir(pictures.path()).entryList(QDir::Files), QStringList());
        return;
    }
    QCOMPARE(program.dialogs.messageTexts(), QStringList());
    QCOMPARE(QDir(pictures.path()).entryList(QDir::Files), QStringList{written});
    const QImage picture(pictures.filePath(written));
    QVERIFY(!picture.isNull());
    // Dividing by the device pixel ratio gives the picture's size in the widget's own units, so
    // the check holds on a scaled screen too.
    QCOMPARE(picture.size() / picture.devicePixelRatio(), window->chartsPanel->size());
    // The charts are on it: somewhere it holds the bars' colour.
    const QColor bars = window->palette().color(QPalette::Highlight);
    // Bar 3, counted from 0, is 08.12.2026 with 39,5, the tallest of the five, so its centre lies
    // well inside the colour. The first bar stands at 0 and would be no use here.
    const QPoint bar = window->collectionsChart->barRect(3).center();
    QCOMPARE(picture.pixelColor(window->collectionsChart->mapTo(window->chartsPanel, bar)), bars);
}

TEVRIN_TEST_MAIN(ClanSummaryTest)
#include "test_clan_summary.moc"
