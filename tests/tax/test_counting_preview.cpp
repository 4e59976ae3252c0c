// The preview of a counting: the same results as the counting, shown without changing anything.
#include "support/TestMain.h"
#include "tax/CountingCases.h"
#include "tax/LiteralCounting.h"
#include "tax/TaxTestProgram.h"

#include "core/TextConversions.h"
#include "ledgers/MeritTable.h"
#include "tax/CountingPreview.h"
#include "tax/view/CountingPreviewWindow.h"

#include <QLabel>

#include <optional>
#include <set>

namespace {

// Checks that a counting preview foretells what the counting then does. Cases are previewed first
// and then counted on the same grid, by the plain loops or by the program's own button, and
// disagreement() holds the preview's rows to the grid before and after. That order matters: the
// counting rewrites the grid, so the preview and the copy of the old rows must both be taken
// beforehand. Two further tests use small fixed collections, one to pin the window's texts and one
// to pin the message shown when a preview cannot be made.
TaxMemberBlock blockOf(const CountingMember& member)
{
    TaxMemberBlock block;
    block.setNick(member.nick);
    // The bound is written e + 1 < size() because size() - 1 on a member without rows would wrap
    // round to a huge unsigned number.
    for (size_t e = 0; e + 1 < member.rows.size(); ++e) // the tax grid's empty last row is not stored
        block.setEntry(static_cast<int>(e), member.rows[e].name, member.rows[e].quantity.toInt());
    return block;
}

QStringList joined(const std::vector<QStringList>& rows)
{
    QStringList texts;
    for (const QStringList& row : rows)
        texts.append(row.join(u'|'));
    return texts;
}

// Holds a preview to the grid after the counting: every row it names ends as it says, new rows
// are the rows the counting added, and no row it leaves out was changed.
QString disagreement(const std::vector<PreviewRow>& preview, const std::vector<QStringList>& before,
    const StringGrid& after)
{
    std::set<int> named;
    for (const PreviewRow& row : preview) {
        named.insert(row.row);
        // A row existed if it lay inside the old grid and had a nick. The old grid's empty last
        // row therefore counts as new once a member is put there, as does a row past the old end.
        // The size test comes first so that before[] is not read beyond its end.
        const bool existed = row.row < static_cast<int>(before.size()) && !before[row.row].value(0).isEmpty();
        // cell() takes the column first. Columns 0 and 1 are the nick and the points; the third
        // column of a named row is not compared.
        if (after.cell(0, row.row) != row.nick || after.cell(1, row.row) != row.after)
            return QStringLiteral("row %1 is %2|%3, preview says %4|%5")
                .arg(row.row)
                .arg(after.cell(0, row.row), after.cell(1, row.row), row.nick, row.after);
        if (row.isNew == existed)
            return QStringLiteral("row %1 marked %2").arg(row.row).arg(row.isNew ? "new" : "kept");
        if (!row.isNew && row.before != before[row.row].value(1))
            return QStringLiteral("row %1 was %2, preview says %3").arg(row.row).arg(before[row.row].value(1), row.before);
    }
    for (int row = 1; row < after.rowCount(); ++row) {
        // A row past the old end is compared with three empty cells, the width of this grid, so a
        // row added without being announced shows up as a change.
        const QStringList old = row < static_cast<int>(before.size()) ? before[row] : QStringList(3, QString());
        // Rows left without a nick are excused, because the counting may append a fresh empty last
        // row that the preview does not list.
        if (after.rowCells(row) != old && !named.count(row) && !after.cell(0, row).isEmpty())
            return QStringLiteral("row %1 changed, not in the preview").arg(row);
    }
    return QString();
}

} // namespace

class CountingPreviewTest : public QObject {
    Q_OBJECT
private slots:
    void agreesWithTheNestedLoops();
    void agreesWithTheCountingAtTheModelLimits();
    void showsEachMembersRows();
    void failureShowsTheCountingsMessage_data();
    void failureShowsTheCountingsMessage();
};

// Generated cases: where the plain loops succeed, every row the preview names ends as it says and
// its unmatched rows are theirs; where they stop, or a nick is refused, so does the preview.
void CountingPreviewTest::agreesWithTheNestedLoops()
{
    // The separator is pinned so that numbers held as text are read and written alike whatever the
    // machine's settings. The object is declared before the scope that uses it and so outlives it.
    const FixedRegional regional(u',', QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22));
    const ScopedRegional regionalScope(regional);
    CountingCases cases(20261223);
    int previewed = 0;
    for (int round = 0; round < 1500; ++round) {
        const CountingCase made = cases.next(round % 4 == 0);
        StringGrid grid(QStringLiteral("literal"), 3);
        made.fillGrid(grid.gridModel());
        const std::vector<QStringList> before = grid.allRows();

        std::optional<CountingPreview> preview;
        try {
            const CountingPlan plan =
                planCounting(*CatalogueIndex::of(made.names, made.values), made.counted, grid.bodyRows());
            preview = previewOf(plan, made.counted, grid.bodyRows());
        } catch (const Failure&) {
        }
        std::vector<UnmatchedResource> unmatched;
        bool literalFailed = false;
        try {
            literalCounting(
                made.members, [&made](int position) { return made.shown(position); }, made.names, made.values,
                grid.gridModel(), [&](const UnmatchedResource& row) { unmatched.push_back(row); });
        } catch (const Failure&) {
            literalFailed = true;
        }
        const QByteArray where = QByteArray("round ") + QByteArray::number(round);
        // A preview must exist exactly when the loops finished and the case was not marked
        // refused. The refused flag is needed beside literalFailed because the loops may get
        // through a case that the plan turns down.
        QVERIFY2(preview.has_value() == !(literalFailed || made.refused), where.constData());
        if (!preview)
            continue;
        ++previewed;
        const QString wrong = disagreement(preview->rows, before, grid);
        QVERIFY2(wrong.isEmpty(), qPrintable(where + ": " + wrong));
        QVERIFY2(preview->unmatched == unmatched, where.constData());
        // every member with a nick is shown, on one row at least
        std::set<QString> shown;
        for (const PreviewRow& row : preview->rows)
            shown.insert(row.nick);
        // Walks the members as the case lists them, so a nick dropped by the preview is noticed
        // even when its rows did not change, such as a member whose resources are all unmatched.
        for (const QString& member : made.members)
            QVERIFY2(member.isEmpty() || shown.count(member), where.constData());
    }
    // Demands that more than half of the 1500 rounds got this far; otherwise the test could pass
    // on cases that nearly always fail on both sides.
    QVERIFY(previewed > 750);
}

// Cases at the model's limits through the program: the preview changes no file, no table and no
// marker, and the counting pressed next leaves every row as the preview showed it.
void CountingPreviewTest::agreesWithTheCountingAtTheModelLimits()
{
    CountingCases cases(1224);
    for (int round = 0; round < 2; ++round) {
        const CountingCase made = cases.next(false, ModelLimits, true);
        QCOMPARE(made.counted.size(), size_t(100));
        TaxTestProgram program;
        program.writeCatalogue(made.names, made.values);
        std::vector<MeritEntry> entries;
        for (const QStringList& row : made.meritRows)
            entries.push_back({row[0], textToReal(row[1]), row[2]});
        program.writeFile(QStringLiteral("\\database\\tableKP.txt"), formatMeritTable(entries));
        std::vector<TaxMemberBlock> blocks;
        for (const CountingMember& member : made.counted)
            blocks.push_back(blockOf(member));
        program.writeCollection(QStringLiteral("limits.txt"), blocks);
        program.startShown();
        // The case may describe a grid whose empty last row was deleted. The table file is built
        // from entries alone, so the row is taken off after opening, and before the snapshots
        // below.
        if (made.emptyLastRowDeleted)
            program.meritGrid()->setRowCount(program.meritGrid()->rowCount() - 1);
        program.pickCollection(QStringLiteral("limits.txt"));
        // A row other than the first, so that a preview which moves the selection is caught below.
        program.selectMember(3);

        const QMap<QString, QByteArray> files = program.allFiles();
        const std::vector<QStringList> merit = program.meritGrid()->allRows();
        const std::vector<QStringList> unmatched = program.unmatched()->unmatchedGrid->allRows();
        const QStringList taxRows = program.taxRows();
        program.tab()->previewButton->setEnabled(true);
        program.click(QStringLiteral("Button60"));
        QVERIFY(program.dialogs.boxes.isEmpty());
        CountingPreviewWindow* window = program.windows->form6.get();
        QVERIFY(window->isVisible());
        QCOMPARE(program.allFiles(), files);
        QVERIFY(program.meritGrid()->allRows() == merit);
        QVERIFY(program.unmatched()->unmatchedGrid->allRows() == unmatched);
        QCOMPARE(program.tab()->countedMarker(), quint8(0));
        QCOMPARE(program.memberList()->currentRow(), 3);
        QCOMPARE(program.taxRows(), taxRows);

        // Rebuilt from the window's texts, so the comparison covers what the user sees. Column 3,
        // the points to be added, is left out and passed as 0.0, since disagreement() does not
        // look at it.
        std::vector<PreviewRow> shown;
        for (const QStringList& row : window->membersGrid->entries())
            shown.push_back({row[0], row[1].toInt(), row[5] == u"новый", row[2], 0.0, row[4]});
        // A member takes one row for each table row with that nick, or one new row, so 100 members
        // give 100 rows or more.
        QVERIFY(shown.size() >= 100);
        const std::vector<QStringList> shownUnmatched = window->unmatchedGrid->entries();
        // Without this the last comparison could succeed on two empty lists.
        QVERIFY(!shownUnmatched.empty());

        program.tab()->countButton->setEnabled(true);
        program.click(QStringLiteral("Button24"));
        const QString wrong = disagreement(shown, merit, *program.meritGrid());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(joined(program.unmatched()->unmatchedGrid->entries()), joined(shownUnmatched));
    }
}

// One small collection traced by hand. Боб earns 4 × 2,5 = 10 for Руда, while Мех is not in the
// catalogue and goes to the unmatched list. Алиса earns 3 × 1 = 3 and has two rows in the table,
// both of which receive the full 3. Вера brought unmatched goods alone and still gets a row, with
// 0.
void CountingPreviewTest::showsEachMembersRows()
{
    TaxTestProgram program;
    program.writeCatalogue({"Руда", "Кожа"}, {"2,5", "1"});
    program.writeFile(QStringLiteral("\\database\\tableKP.txt"),
        formatMeritTable({{"Алиса", 1.5, "a"}, {"Гена", 7, ""}, {"Алиса", 0, "b"}}));
    TaxMemberBlock bob;
    bob.setNick(u"Боб");
    bob.setEntry(0, u"Руда", 4);
    bob.setEntry(1, u"Мех", 1);
    TaxMemberBlock alice;
    alice.setNick(u"Алиса");
    alice.setEntry(0, u"Кожа", 3);
    TaxMemberBlock vera;
    vera.setNick(u"Вера");
    vera.setEntry(0, u"Мех", 2);
    program.writeCollection(QStringLiteral("c.txt"), {bob, alice, vera});
    program.startShown();
    program.pickCollection(QStringLiteral("c.txt"));
    program.tab()->previewButton->setEnabled(true);
    program.click(QStringLiteral("Button60"));

    CountingPreviewWindow* window = program.windows->form6.get();
    QCOMPARE(window->windowTitle(), QStringLiteral("Предпросмотр подсчёта КП"));
    QCOMPARE(window->membersGrid->rowCells(0),
        QStringList({"Ник соклановца", "Строка", "Было КП", "Добавится КП", "Станет КП", "Новый"}));
    // Rows follow the collection's order, not the table's. New members take row 4, the table's
    // empty last row, and then row 5 past its end.
    QCOMPARE(TaxTestProgram::rowsOf(window->membersGrid),
        QStringList({"Боб|4||10|10|новый", "Алиса|1|1,5|3|4,5|", "Алиса|3|0|3|3|", "Вера|5||0|0|новый", "|||||"}));
    QCOMPARE(TaxTestProgram::rowsOf(window->unmatchedGrid), QStringList({"Боб|Мех|1", "Вера|Мех|2", "||"}));
    // The total adds up rows, not members: 10 + 3 + 3 + 0 = 16, with Алиса in it twice.
    const QString summary = QStringLiteral("Всего добавится КП: 16. Новых соклановцев в таблице КП: 2. Ресурсов не из "
                                           "каталога: 2.");
    QCOMPARE(window->summaryLabel->text(), summary);

    program.tab()->countButton->setEnabled(true);
    program.click(QStringLiteral("Button24"));
    QCOMPARE(TaxTestProgram::rowsOf(program.meritGrid()),
        QStringList({"Алиса|4,5|a", "Гена|7|", "Алиса|3|b", "Боб|10|", "Вера|0|", "||"}));
    // A second preview starts from the counted table and says the collection was counted.
    program.click(QStringLiteral("Button60"));
    // Боб now has row 4 with 10 points, so he is no longer new and would go to 20. His row number
    // is unchanged because the counting put him where the first preview said.
    QCOMPARE(TaxTestProgram::rowsOf(window->membersGrid).mid(0, 2),
        QStringList({"Боб|4|10|10|20|", "Алиса|1|4,5|3|7,5|"}));
    QCOMPARE(window->summaryLabel->text(), QStringLiteral("Всего добавится КП: 16. Новых соклановцев в таблице КП: 0. "
                                                          "Ресурсов не из каталога: 2. КП за этот сбор уже были "
                                                          "подсчитаны: новый подсчёт добавит их ещё раз."));
    QVERIFY(program.dialogs.boxes.isEmpty()); // the preview asks nothing
}

// A preview that cannot be made says what the counting would say, and the window of an earlier
// preview goes, since it no longer shows what a counting would do.
void CountingPreviewTest::failureShowsTheCountingsMessage_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<bool>("members");
    QTest::addColumn<QString>("error");
    QTest::newRow("catalogue value no number")
        << QStringList{"abc"} << true
        << "Соклановец \"Алиса\", ресурс \"Руда\": цена в каталоге (строка 1) \"abc\" не число. КП не подсчитаны, "
           "ничего не изменено.";
    QTest::newRow("no members") << QStringList{"2"} << false << "List index out of bounds (-1)";
}

void CountingPreviewTest::failureShowsTheCountingsMessage()
{
    QFETCH(QStringList, values);
    QFETCH(bool, members);
    QFETCH(QString, error);
    TaxTestProgram program;
    program.writeCatalogue({"Руда"}, values);
    TaxMemberBlock alice;
    alice.setNick(u"Алиса");
    alice.setEntry(0, u"Руда", 4);
    program.writeCollection(QStringLiteral("c.txt"), {alice});
    program.writeCollection(QStringLiteral("empty.txt"), {});
    program.writeFile(QStringLiteral("\\database\\tableKP.txt"), formatMeritTable({{"Алиса", 1, ""}}));
    program.startShown();
    // The window is opened up front because a failed preview must hide it; a window that was never
    // shown would pass that check for nothing.
    program.windows->form6.get()->show();
    program.pickCollection(members ? QStringLiteral("c.txt") : QStringLiteral("empty.txt"));
    const QMap<QString, QByteArray> files = program.allFiles();
    const std::vector<QStringList> merit = program.meritGrid()->allRows();

    program.tab()->previewButton->setEnabled(true);
    program.click(QStringLiteral("Button60"));
    QCOMPARE(program.dialogs.messageTexts(), QStringList{error});
    QVERIFY(!program.windows->form6.get()->isVisible());
    QCOMPARE(program.allFiles(), files);
    QVERIFY(program.meritGrid()->allRows() == merit);

    // the counting gives the same message
    program.dialogs.clear();
    program.tab()->countButton->setEnabled(true);
    program.click(QStringLiteral("Button24"));
    QCOMPARE(program.dialogs.messageTexts(), QStringList{error});
}

TEVRIN_TEST_MAIN(CountingPreviewTest)
#include "test_counting_preview.moc"
