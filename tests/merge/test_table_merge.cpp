/*
 * Runs three-way merges of merit, crafts, news and catalogue tables and checks what comes out. A
 * base copy, the user's copy (mine) and the server's copy (theirs) go in; a draft, a list of
 * conflicts and two counters come back, and picking a choice for each conflict gives the final
 * table. Most cases are data rows of short strings, which the helpers turn into rows before the
 * merge and back into text after it, so a failure prints something readable. The other tests hold
 * the entry alignment against a slow reference calculation, merge whole files as bytes and pass
 * wrong lists of choices.
 */
#include "support/TestMain.h"

#include "core/Failure.h"
#include "core/LineFile.h"
#include "core/Regional.h"
#include "ledgers/MeritTable.h"
#include "merge/CatalogueMerge.h"
#include "merge/EntryAlignment.h"
#include "merge/EntryMerge.h"
#include "merge/LineTableMerge.h"
#include "merge/MeritTableMerge.h"

#include <QRandomGenerator>

#include <stdexcept>

namespace {

// Picks the merge function in merged() and the way shown() writes the result, so that one
// data-driven test can cover the four kinds of table.
enum class Table { Merit, Crafts, News, Catalogue };

// "Вася|10|налог\nПетя|5|": rows at line breaks, cells at bars.
std::vector<QStringList> rows(const QString& text)
{
    std::vector<QStringList> result;
    // Splitting an empty string gives one empty part, so without this return an empty table would
    // become one row with a single empty cell.
    if (text.isEmpty())
        return result;
    // Empty parts are kept: "Петя|5|" gives three cells, the last one empty. The merge cases rely
    // on this to write a row without a note.
    for (const QString& row : text.split(u'\n'))
        result.push_back(row.split(u'|'));
    return result;
}

// The reverse of rows(). A table without rows and a table of one row with one empty cell both come
// out as an empty string, so a comparison of texts can't tell these two apart.
QString rowsText(const std::vector<QStringList>& table)
{
    QStringList lines;
    for (const QStringList& row : table)
        lines.append(row.join(u'|'));
    return lines.join(u'\n');
}

CatalogueLists catalogue(const QString& text)
{
    CatalogueLists lists;
    for (const QStringList& row : rows(text)) {
        // value() gives an empty string for a cell the row doesn't have, so a row without a bar
        // still adds one name and one value, and the two lists keep the same length.
        lists.names.append(row.value(0));
        lists.values.append(row.value(1));
    }
    return lists;
}

// News is written as its text; every other table as rows.
MergeResult merged(Table table, const QString& base, const QString& mine, const QString& theirs)
{
    // There is no default branch, so a compiler can warn when a new Table value isn't handled
    // here. The return after the switch only serves a value outside the enum.
    switch (table) {
    case Table::Merit:
        return mergeMeritRows(rows(base), rows(mine), rows(theirs));
    case Table::Crafts:
        return mergeEntries(rows(base), rows(mine), rows(theirs));
    case Table::News:
        return mergeNews(base, mine, theirs);
    case Table::Catalogue:
        return mergeCatalogues(catalogue(base), catalogue(mine), catalogue(theirs));
    }
    return {};
}

QString shown(Table table, const std::vector<QStringList>& result)
{
    // A news result also comes back as rows, but newsText() turns it into text, so news cases are
    // compared as the text that was written in the data row.
    return table == Table::News ? newsText(result) : rowsText(result);
}

QString flat(const QString& text)
{
    // Works on a copy, because replace() changes the string in place. With line breaks turned into
    // bars, each side of a conflict fits into the one-line description.
    return QString(text).replace(u'\n', u'|');
}

// "Вася#1[1] cell: 10 / 12 / 11: моё=12, с сервера=11"
QString described(const MergeConflict& conflict)
{
    // An entry number of 0 or more means the conflict is located by position, as for crafts and
    // news. Otherwise it is located by key and occurrence, where "Вася#2" is the second row with
    // that nick.
    QString where = conflict.entry >= 0 ? QStringLiteral("entry %1").arg(conflict.entry)
                                        : QStringLiteral("%1#%2").arg(conflict.key).arg(conflict.occurrence);
    // A negative column means the conflict is about the whole row. Columns count from 0, so in a
    // merit row [1] is the points and [2] the note.
    if (conflict.column >= 0)
        where += QStringLiteral("[%1]").arg(conflict.column);
    QString kind;
    switch (conflict.kind) {
    case MergeConflict::Kind::Cell:
        kind = QStringLiteral("cell");
        break;
    case MergeConflict::Kind::Entry:
        kind = QStringLiteral("entry");
        break;
    case MergeConflict::Kind::ChangeAgainstDeletion:
        // The kind alone doesn't say which side deleted the row, so the description spells it out
        // and the cases can tell the two directions apart.
        kind = conflict.deletedOnServer ? QStringLiteral("deleted on server") : QStringLiteral("deleted by me");
        break;
    }
    QStringList choices;
    // A choice that removes the row is written as "-", while a choice with an empty value has
    // nothing after "=". The two would look the same without the mark.
    for (const MergeChoice& choice : conflict.choices)
        choices.append(choice.label + u'=' + (choice.removes ? QStringLiteral("-") : choice.value.join(u'|')));
    // One arg() call with all the strings fills the markers in a single pass, so a percent sign
    // followed by a digit inside a cell isn't taken for another marker.
    return QStringLiteral("%1 %2: %3 / %4 / %5: %6")
        .arg(where, kind, flat(conflict.base), flat(conflict.mine), flat(conflict.theirs), choices.join(u", "));
}

// Keeps the order of the conflicts, so comparing the lists also checks that order, on which the
// picks depend.
QStringList described(const std::vector<MergeConflict>& conflicts)
{
    QStringList result;
    for (const MergeConflict& conflict : conflicts)
        result.append(described(conflict));
    return result;
}

// The length of a longest common subsequence, the slow and sure way.
int commonLength(const std::vector<int>& a, const std::vector<int>& b)
{
    // lengths[i][j] is the answer for the first i ids of a and the first j ids of b. The extra row
    // and column stand for empty prefixes and stay 0, so the loops can start at 1 and empty input
    // gives 0.
    std::vector<std::vector<int>> lengths(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j)
            lengths[i][j] =
                a[i - 1] == b[j - 1] ? lengths[i - 1][j - 1] + 1 : std::max(lengths[i - 1][j], lengths[i][j - 1]);
    return lengths[a.size()][b.size()];
}

// Inputs and expected files go through the same formatter, so the tests compare a merge with what
// this formatter writes and don't spell out the byte layout themselves.
QByteArray meritFile(const std::vector<MeritEntry>& entries)
{
    return formatMeritTable(entries);
}

} // namespace

// Lets a Table value travel through QVariant, which QTest::addColumn and QFETCH need. The macro
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Table)

class TableMergeTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test function. The merit cases need these settings,
    // since their points are written with a decimal comma.
    void initTestCase() { Regional::install(&m_regional); }
    // Runs after the last test and withdraws the pointer to m_regional before the test object that
    // owns it is destroyed.
    void cleanupTestCase() { Regional::install(nullptr); }
    void merge_data();
    void merge();
    void alignmentIsALongestCommonSubsequence_data();
    void alignmentIsALongestCommonSubsequence();
    void copiesSharingNothingStillAlign();
    void meritFilesMergeToTheBytesASaveWrites();
    void meritFileCutInsideARecordIsRefused();
    void lineFilesMergeToTheBytesASaveWrites();
    void newsFilesKeepTheirLineEnds();
    void catalogueFilesStayPaired();
    void oneChoicePerConflict();

private:
    // A comma as decimal mark, a date format and a fixed day keep the results independent of the
    // machine's own settings. It has to live as long as it is installed, hence a member and not a
    // local.
    FixedRegional m_regional{u',', QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22)};
};

void TableMergeTest::merge_data()
{
    // The values of each row below are streamed in the order of these columns, and the names must
    // match the QFETCH calls in merge().
    QTest::addColumn<Table>("table");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("mine");
    QTest::addColumn<QString>("theirs");
    // The table before any choice is made. In a conflict it holds mine's value, or the surviving
    // row where one side changed it and the other deleted it.
    QTest::addColumn<QString>("draft");
    QTest::addColumn<QStringList>("conflicts");
    // One index for each conflict, in the order of the conflicts. For changed values 0 is mine, 1
    // the server's and 2, where offered, the sum; against a deletion 0 keeps the row and 1 removes
    // it.
    QTest::addColumn<QList<int>>("picks");
    QTest::addColumn<QString>("final");
    // Counts changes taken from the server without a conflict, while "own" counts mine's. A
    // conflict adds to neither, and neither does the same cell edit made on both sides.
    QTest::addColumn<int>("fromServer");
    QTest::addColumn<int>("own");

    const QString vasyaPetya = QStringLiteral("Вася|10|налог\nПетя|5|");
    QTest::newRow("merit: each side changed a cell of its own")
        << Table::Merit << vasyaPetya << QStringLiteral("Вася|10|налог за май\nПетя|5|")
        << QStringLiteral("Вася|10|налог\nПетя|7,5|") << QStringLiteral("Вася|10|налог за май\nПетя|7,5|") << QStringList()
        << QList<int>() << QStringLiteral("Вася|10|налог за май\nПетя|7,5|") << 1 << 1;
    QTest::newRow("merit: both made the same change")
        << Table::Merit << vasyaPetya << QStringLiteral("Вася|12|налог\nПетя|5|")
        << QStringLiteral("Вася|12|налог\nПетя|5|") << QStringLiteral("Вася|12|налог\nПетя|5|") << QStringList()
        << QList<int>() << QStringLiteral("Вася|12|налог\nПетя|5|") << 0 << 0;

    // The third choice applies both changes to the base: 10 + (12,5 - 10) + (11,25 - 10) = 13,75.
    // Adding the two new values instead would count the base twice.
    const QStringList pointsConflict{
        QStringLiteral("Вася#1[1] cell: 10 / 12,5 / 11,25: моё=12,5, с сервера=11,25, сложить оба изменения=13,75")};
    // Makes one data row for each choice. Draft and conflicts are the same in the three rows; just
    // the pick and the points in the final table differ.
    for (const auto& [pick, points] : {std::pair(0, "12,5"), std::pair(1, "11,25"), std::pair(2, "13,75")})
        QTest::addRow("merit: points conflict, choice %d", pick)
            << Table::Merit << vasyaPetya << QStringLiteral("Вася|12,5|налог\nПетя|5|")
            << QStringLiteral("Вася|11,25|налог\nПетя|5|") << QStringLiteral("Вася|12,5|налог\nПетя|5|") << pointsConflict
            << QList<int>{pick} << QStringLiteral("Вася|%1|налог\nПетя|5|").arg(QLatin1String(points)) << 0 << 0;
    // The changes are -2,1 and +0,2, so the sum is 0,1 - 2,1 + 0,2 = -1,8. These fractions have no
    // exact binary form, so the result must also come back as text without stray digits.
    QTest::newRow("merit: points conflict adds a loss to a gain")
        << Table::Merit << QStringLiteral("Вася|0,1|") << QStringLiteral("Вася|-2|") << QStringLiteral("Вася|0,3|")
        << QStringLiteral("Вася|-2|")
        << QStringList{QStringLiteral("Вася#1[1] cell: 0,1 / -2 / 0,3: моё=-2, с сервера=0,3, сложить оба изменения=-1,8")}
        << QList<int>{2} << QStringLiteral("Вася|-1,8|") << 0 << 0;
    QTest::newRow("merit: text conflict") << Table::Merit << vasyaPetya << QStringLiteral("Вася|10|крафт\nПетя|5|")
                                          << QStringLiteral("Вася|10|займ\nПетя|5|")
                                          << QStringLiteral("Вася|10|крафт\nПетя|5|")
                                          << QStringList{QStringLiteral(
                                                 "Вася#1[2] cell: налог / крафт / займ: моё=крафт, с сервера=займ")}
                                          << QList<int>{1} << QStringLiteral("Вася|10|займ\nПетя|5|") << 0 << 0;
    // Each cell is a conflict of its own, so one row can mix the answers: the picks {2, 1} take
    // the summed points, 10 + 2 + 1 = 13, and the server's note.
    QTest::newRow("merit: two cells of one row in conflict")
        << Table::Merit << vasyaPetya << QStringLiteral("Вася|12|крафт\nПетя|5|")
        << QStringLiteral("Вася|11|займ\nПетя|5|") << QStringLiteral("Вася|12|крафт\nПетя|5|")
        << QStringList{QStringLiteral("Вася#1[1] cell: 10 / 12 / 11: моё=12, с сервера=11, сложить оба изменения=13"),
               QStringLiteral("Вася#1[2] cell: налог / крафт / займ: моё=крафт, с сервера=займ")}
        << QList<int>{2, 1} << QStringLiteral("Вася|13|займ\nПетя|5|") << 0 << 0;
    // "много" can't be added to, so the choice of a sum is left out and just the indexes 0 and 1
    // remain.
    QTest::newRow("merit: points that are no number offer no sum")
        << Table::Merit << QStringLiteral("Вася|10|") << QStringLiteral("Вася|много|") << QStringLiteral("Вася|11|")
        << QStringLiteral("Вася|много|")
        << QStringList{QStringLiteral("Вася#1[1] cell: 10 / много / 11: моё=много, с сервера=11")} << QList<int>{1}
        << QStringLiteral("Вася|11|") << 0 << 0;
    QTest::newRow("merit: my change against the server's deletion, deleted")
        << Table::Merit << vasyaPetya << QStringLiteral("Вася|11|налог\nПетя|5|") << QStringLiteral("Петя|5|")
        << QStringLiteral("Вася|11|налог\nПетя|5|")
        << QStringList{QStringLiteral("Вася#1 deleted on server: Вася|10|налог / Вася|11|налог / : оставить "
                                      "строку=Вася|11|налог, удалить строку=-")}
        << QList<int>{1} << QStringLiteral("Петя|5|") << 0 << 0;
    // A row only the server copy holds goes after mine's rows, even one the user had deleted.
    QTest::newRow("merit: the server's change against my deletion, kept")
        << Table::Merit << vasyaPetya << QStringLiteral("Петя|5|\nЮля|1|") << QStringLiteral("Вася|12|налог\nПетя|5|")
        << QStringLiteral("Петя|5|\nЮля|1|\nВася|12|налог")
        << QStringList{QStringLiteral("Вася#1 deleted by me: Вася|10|налог /  / Вася|12|налог: оставить "
                                      "строку=Вася|12|налог, удалить строку=-")}
        << QList<int>{0} << QStringLiteral("Петя|5|\nЮля|1|\nВася|12|налог") << 0 << 1;
    // Mine dropped Вася and the server dropped Юля. The other side left each row as it was, so
    // both deletions apply without a conflict, and each counts once for its side.
    QTest::newRow("merit: deleted on one side, unchanged on the other")
        << Table::Merit << QStringLiteral("Вася|10|\nПетя|5|\nЮля|1|") << QStringLiteral("Петя|5|\nЮля|1|")
        << QStringLiteral("Вася|10|\nПетя|5|") << QStringLiteral("Петя|5|") << QStringList() << QList<int>()
        << QStringLiteral("Петя|5|") << 1 << 1;
    // Mine's order, mine's added rows where mine has them, the server's added rows after them all.
    QTest::newRow("merit: rows added on both sides")
        << Table::Merit << QStringLiteral("Вася|10|") << QStringLiteral("Аня|1|\nВася|10|\nБоря|2|")
        << QStringLiteral("Вася|10|\nГлеб|3|\nДима|4|") << QStringLiteral("Аня|1|\nВася|10|\nБоря|2|\nГлеб|3|\nДима|4|")
        << QStringList() << QList<int>() << QStringLiteral("Аня|1|\nВася|10|\nБоря|2|\nГлеб|3|\nДима|4|") << 2 << 2;
    // Equal rows under the same nick are taken as one addition: the row appears once and neither
    // counter moves. Crafts treat the same situation differently.
    QTest::newRow("merit: the same row added on both sides")
        << Table::Merit << QStringLiteral("Вася|10|") << QStringLiteral("Вася|10|\nГлеб|3|")
        << QStringLiteral("Вася|10|\nГлеб|3|") << QStringLiteral("Вася|10|\nГлеб|3|") << QStringList() << QList<int>()
        << QStringLiteral("Вася|10|\nГлеб|3|") << 0 << 0;
    // There is no base row to compare with, so this is no cell conflict. Both rows stay, mine's
    // first, and the nick is then in the table twice.
    QTest::newRow("merit: one nick added differently on both sides")
        << Table::Merit << QStringLiteral("Вася|10|") << QStringLiteral("Вася|10|\nГлеб|3|")
        << QStringLiteral("Вася|10|\nГлеб|4|") << QStringLiteral("Вася|10|\nГлеб|3|\nГлеб|4|") << QStringList()
        << QList<int>() << QStringLiteral("Вася|10|\nГлеб|3|\nГлеб|4|") << 1 << 1;
    // Rows with the same nick are paired by occurrence, first with first and second with second.
    // The changes here fall on different occurrences and so don't collide.
    const QString twoVasyas = QStringLiteral("Вася|10|а\nПетя|5|\nВася|20|б");
    QTest::newRow("merit: a repeated nick, each of its rows on its own")
        << Table::Merit << twoVasyas << QStringLiteral("Вася|10|а\nПетя|5|\nВася|25|б")
        << QStringLiteral("Вася|11|а\nПетя|5|\nВася|20|б") << QStringLiteral("Вася|11|а\nПетя|5|\nВася|25|б")
        << QStringList() << QList<int>() << QStringLiteral("Вася|11|а\nПетя|5|\nВася|25|б") << 1 << 1;
    QTest::newRow("merit: a repeated nick's second row in conflict")
        << Table::Merit << twoVasyas << QStringLiteral("Вася|10|а\nПетя|5|\nВася|20|в")
        << QStringLiteral("Вася|10|а\nПетя|5|\nВася|20|г") << QStringLiteral("Вася|10|а\nПетя|5|\nВася|20|в")
        << QStringList{QStringLiteral("Вася#2[2] cell: б / в / г: моё=в, с сервера=г")} << QList<int>{1}
        << QStringLiteral("Вася|10|а\nПетя|5|\nВася|20|г") << 0 << 0;

    // Both sides add at the same place. Mine's lines go first and the server's block follows
    // unbroken, which gives 1 own change and 2 from the server.
    QTest::newRow("news: lines appended on both sides")
        << Table::News << QStringLiteral("Привет\nСбор в субботу") << QStringLiteral("Привет\nСбор в субботу\nМоё")
        << QStringLiteral("Привет\nСбор в субботу\nС сервера\nЕщё")
        << QStringLiteral("Привет\nСбор в субботу\nМоё\nС сервера\nЕщё") << QStringList() << QList<int>()
        << QStringLiteral("Привет\nСбор в субботу\nМоё\nС сервера\nЕщё") << 2 << 1;
    // A text that ends in a line break has an empty last line when split. The added lines must go
    // before it, or the merged text would get an empty line in the middle.
    QTest::newRow("news: appended before a final line break")
        << Table::News << QStringLiteral("Привет\n") << QStringLiteral("Привет\nМоё\n")
        << QStringLiteral("Привет\nС сервера\n") << QStringLiteral("Привет\nМоё\nС сервера\n") << QStringList()
        << QList<int>() << QStringLiteral("Привет\nМоё\nС сервера\n") << 1 << 1;
    // The empty base must not leave an empty line in front of the two texts.
    QTest::newRow("news: both wrote into an empty text")
        << Table::News << QString() << QStringLiteral("Моё") << QStringLiteral("С сервера")
        << QStringLiteral("Моё\nС сервера") << QStringList() << QList<int>() << QStringLiteral("Моё\nС сервера") << 1 << 1;
    // News has no keys, so the changed line is named by its position in the base, counted from 0.
    QTest::newRow("news: one line changed differently")
        << Table::News << QStringLiteral("Привет\nСбор в субботу") << QStringLiteral("Привет\nСбор в воскресенье")
        << QStringLiteral("Привет\nСбор отменён") << QStringLiteral("Привет\nСбор в воскресенье")
        << QStringList{QStringLiteral(
               "entry 1 entry: Сбор в субботу / Сбор в воскресенье / Сбор отменён: моё=Сбор в воскресенье, с "
               "сервера=Сбор отменён")}
        << QList<int>{1} << QStringLiteral("Привет\nСбор отменён") << 0 << 0;

    const QString crafts = QStringLiteral("01.12.2026|Вася|лук|1\n02.12.2026|Петя|меч|2\n03.12.2026|Юля|щит|1");
    // Entries have no key cell and are compared whole. Although just the last cell differs, the
    // conflict offers the two complete entries, with neither a choice for a single cell nor a sum.
    QTest::newRow("crafts: an entry edited on both sides")
        << Table::Crafts << crafts << QStringLiteral("01.12.2026|Вася|лук|3\n02.12.2026|Петя|меч|2\n03.12.2026|Юля|щит|1")
        << QStringLiteral("01.12.2026|Вася|лук|5\n02.12.2026|Петя|меч|2\n03.12.2026|Юля|щит|1")
        << QStringLiteral("01.12.2026|Вася|лук|3\n02.12.2026|Петя|меч|2\n03.12.2026|Юля|щит|1")
        << QStringList{QStringLiteral("entry 0 entry: 01.12.2026|Вася|лук|1 / 01.12.2026|Вася|лук|3 / "
                                      "01.12.2026|Вася|лук|5: моё=01.12.2026|Вася|лук|3, с "
                                      "сервера=01.12.2026|Вася|лук|5")}
        << QList<int>{1} << QStringLiteral("01.12.2026|Вася|лук|5\n02.12.2026|Петя|меч|2\n03.12.2026|Юля|щит|1") << 0 << 0;
    // Mine edits the first entry and deletes the third, the server edits the second. Changes to
    // neighbouring entries must not be lumped together into one conflict, hence 2 own changes and
    // 1 from the server.
    QTest::newRow("crafts: edits and a deletion of different entries")
        << Table::Crafts << crafts << QStringLiteral("01.12.2026|Вася|лук|3\n02.12.2026|Петя|меч|2")
        << QStringLiteral("01.12.2026|Вася|лук|1\n02.12.2026|Петя|меч|4\n03.12.2026|Юля|щит|1")
        << QStringLiteral("01.12.2026|Вася|лук|3\n02.12.2026|Петя|меч|4") << QStringList() << QList<int>()
        << QStringLiteral("01.12.2026|Вася|лук|3\n02.12.2026|Петя|меч|4") << 1 << 2;
    QTest::newRow("crafts: the same edit on both sides")
        << Table::Crafts << crafts << QStringLiteral("01.12.2026|Вася|лук|1\n02.12.2026|Петя|меч|9\n03.12.2026|Юля|щит|1")
        << QStringLiteral("01.12.2026|Вася|лук|1\n02.12.2026|Петя|меч|9\n03.12.2026|Юля|щит|1")
        << QStringLiteral("01.12.2026|Вася|лук|1\n02.12.2026|Петя|меч|9\n03.12.2026|Юля|щит|1") << QStringList()
        << QList<int>() << QStringLiteral("01.12.2026|Вася|лук|1\n02.12.2026|Петя|меч|9\n03.12.2026|Юля|щит|1") << 0 << 0;
    // The entry that was kept returns to its old place between its neighbours, not to the end as a
    // merit row does.
    QTest::newRow("crafts: the server's edit against my deletion")
        << Table::Crafts << crafts << QStringLiteral("01.12.2026|Вася|лук|1\n03.12.2026|Юля|щит|1")
        << QStringLiteral("01.12.2026|Вася|лук|1\n02.12.2026|Петя|меч|7\n03.12.2026|Юля|щит|1")
        << QStringLiteral("01.12.2026|Вася|лук|1\n02.12.2026|Петя|меч|7\n03.12.2026|Юля|щит|1")
        << QStringList{QStringLiteral("entry 1 deleted by me: 02.12.2026|Петя|меч|2 /  / 02.12.2026|Петя|меч|7: "
                                      "оставить запись=02.12.2026|Петя|меч|7, удалить запись=-")}
        << QList<int>{1} << QStringLiteral("01.12.2026|Вася|лук|1\n03.12.2026|Юля|щит|1") << 0 << 0;
    QTest::newRow("crafts: entries added on both sides, mine first")
        << Table::Crafts << crafts << crafts + QStringLiteral("\n04.12.2026|Аня|лук|1")
        << crafts + QStringLiteral("\n04.12.2026|Глеб|меч|1\n05.12.2026|Дима|щит|2")
        << crafts + QStringLiteral("\n04.12.2026|Аня|лук|1\n04.12.2026|Глеб|меч|1\n05.12.2026|Дима|щит|2") << QStringList()
        << QList<int>() << crafts + QStringLiteral("\n04.12.2026|Аня|лук|1\n04.12.2026|Глеб|меч|1\n05.12.2026|Дима|щит|2")
        << 2 << 1;

    // Two equal entries may be two crafts: both stay.
    const QString twice = crafts + QStringLiteral("\n04.12.2026|Аня|лук|1\n04.12.2026|Аня|лук|1");
    QTest::newRow("crafts: the same entry added on both sides")
        << Table::Crafts << crafts << crafts + QStringLiteral("\n04.12.2026|Аня|лук|1")
        << crafts + QStringLiteral("\n04.12.2026|Аня|лук|1") << twice << QStringList() << QList<int>() << twice << 1 << 1;

    // A catalogue row is a name and its value. The name serves as the key, as the nick does in the
    // merit table.
    const QString resources = QStringLiteral("Кожа|2\nРуда|3");
    // Both values are numbers, yet there is no choice of a sum here; that is offered for merit
    // points.
    QTest::newRow("catalogue: a value conflict")
        << Table::Catalogue << resources << QStringLiteral("Кожа|2,5\nРуда|3") << QStringLiteral("Кожа|4\nРуда|3")
        << QStringLiteral("Кожа|2,5\nРуда|3")
        << QStringList{QStringLiteral("Кожа#1[1] cell: 2 / 2,5 / 4: моё=2,5, с сервера=4")} << QList<int>{1}
        << QStringLiteral("Кожа|4\nРуда|3") << 0 << 0;
    // The server put its new name in the middle of its copy. It still goes after mine's rows,
    // because the result follows mine's order.
    QTest::newRow("catalogue: a name added on both sides")
        << Table::Catalogue << resources << QStringLiteral("Кожа|2\nРуда|3\nКамень|1")
        << QStringLiteral("Кожа|2\nЛён|5\nРуда|3") << QStringLiteral("Кожа|2\nРуда|3\nКамень|1\nЛён|5") << QStringList()
        << QList<int>() << QStringLiteral("Кожа|2\nРуда|3\nКамень|1\nЛён|5") << 1 << 1;
    // As in the merit table, a row that mine had deleted comes back at the end when the draft
    // keeps it, so Кожа now follows Руда.
    QTest::newRow("catalogue: a value changed against the name's deletion")
        << Table::Catalogue << resources << QStringLiteral("Руда|3") << QStringLiteral("Кожа|6\nРуда|3")
        << QStringLiteral("Руда|3\nКожа|6")
        << QStringList{QStringLiteral(
               "Кожа#1 deleted by me: Кожа|2 /  / Кожа|6: оставить ресурс=Кожа|6, удалить ресурс=-")}
        << QList<int>{1} << QStringLiteral("Руда|3") << 0 << 0;
}

void TableMergeTest::merge()
{
    QFETCH(Table, table);
    QFETCH(QString, base);
    QFETCH(QString, mine);
    QFETCH(QString, theirs);
    QFETCH(QString, draft);
    QFETCH(QStringList, conflicts);
    QFETCH(QList<int>, picks);
    QFETCH(QString, final);
    QFETCH(int, fromServer);
    QFETCH(int, own);

    const MergeResult result = merged(table, base, mine, theirs);
    QCOMPARE(shown(table, result.draft), draft);
    QCOMPARE(described(result.conflicts), conflicts);
    // A merge is final exactly when it has no conflicts; this is checked for each data row.
    QCOMPARE(result.isFinal(), conflicts.isEmpty());
    QCOMPARE(result.fromServer, fromServer);
    QCOMPARE(result.own, own);
    // Cases without conflicts pass through here too, with no picks, and must then give the draft
    // unchanged.
    QCOMPARE(shown(table, applyChoices(result, std::vector<int>(picks.begin(), picks.end()))), final);
}

void TableMergeTest::alignmentIsALongestCommonSubsequence_data()
{
    QTest::addColumn<int>("baseLength");
    QTest::addColumn<int>("sideLength");
    // How many different ids may occur. A small number makes many repeats and so many equally long
    // alignments; a large one leaves few common ids.
    QTest::addColumn<int>("alphabet");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("empty against some") << 0 << 5 << 3 << 1u;
    QTest::newRow("some against empty") << 5 << 0 << 3 << 2u;
    QTest::newRow("few letters, many repeats") << 40 << 37 << 2 << 3u;
    QTest::newRow("several letters") << 60 << 75 << 6 << 4u;
    QTest::newRow("mostly distinct") << 120 << 90 << 200 << 5u;
}

void TableMergeTest::alignmentIsALongestCommonSubsequence()
{
    QFETCH(int, baseLength);
    QFETCH(int, sideLength);
    QFETCH(int, alphabet);
    QFETCH(quint32, seed);
    // The fixed seed makes a failure repeatable, while the 20 rounds go on drawing from the same
    // generator and so differ from each other.
    QRandomGenerator random(seed);
    for (int round = 0; round < 20; ++round) {
        std::vector<int> base(static_cast<size_t>(baseLength));
        std::vector<int> side(static_cast<size_t>(sideLength));
        for (int& id : base)
            id = random.bounded(alphabet);
        for (int& id : side)
            id = random.bounded(alphabet);
        // The result has one element for each base entry: the index of its partner in side, or a
        // negative number if it has none.
        const std::vector<qsizetype> partners = alignEntries(base, side);
        QCOMPARE(partners.size(), base.size());
        int matched = 0;
        qsizetype last = -1;
        for (size_t i = 0; i < partners.size(); ++i) {
            if (partners[i] < 0)
                continue;
            // Partners must rise strictly, so that pairs don't cross and no entry of side is used
            // twice. Starting from -1 lets index 0 count as a valid first partner.
            QVERIFY(partners[i] > last);
            QCOMPARE(side[size_t(partners[i])], base[i]);
            last = partners[i];
            ++matched;
        }
        // Just the number of pairs is compared, because several alignments can be equally long:
        // for {1,2} and {2,1} pairing either id is right.
        QCOMPARE(matched, commonLength(base, side));
    }
}

void TableMergeTest::copiesSharingNothingStillAlign()
{
    // Far more differences than the walk follows: the common start and end still align.
    std::vector<int> base;
    std::vector<int> side;
    for (int i = 0; i < 5000; ++i) {
        // The first and last ten ids are equal on both sides. In between, base holds 10010 to
        // 14989 and side 20010 to 24989, ranges that don't meet, so none of these 4980 entries can
        // have a partner.
        base.push_back(i < 10 || i >= 4990 ? i : 10'000 + i);
        side.push_back(i < 10 || i >= 4990 ? i : 20'000 + i);
    }
    const std::vector<qsizetype> partners = alignEntries(base, side);
    for (size_t i = 0; i < base.size(); ++i)
        QCOMPARE(partners[i], i < 10 || i >= 4990 ? qsizetype(i) : qsizetype(-1));
}

void TableMergeTest::meritFilesMergeToTheBytesASaveWrites()
{
    const QByteArray base =
        meritFile({{QStringLiteral("Вася"), 10.0, QStringLiteral("налог")}, {QStringLiteral("Петя"), 5.0, {}}});
    const QByteArray mine =
        meritFile({{QStringLiteral("Вася"), 12.5, QStringLiteral("налог")}, {QStringLiteral("Петя"), 5.0, {}}});
    // The server changes the same points as mine, but also adds a note to Петя and a new row for
    // Юля, so one merge covers a conflict along with changes taken over without asking.
    const QByteArray theirs = meritFile({{QStringLiteral("Вася"), 11.25, QStringLiteral("налог")},
        {QStringLiteral("Петя"), 5.0, QStringLiteral("крафт")}, {QStringLiteral("Юля"), 0.5, {}}});
    const MergeResult result = mergeMeritTableFiles(base, mine, theirs);
    QCOMPARE(described(result.conflicts),
        QStringList{
            QStringLiteral("Вася#1[1] cell: 10 / 12,5 / 11,25: моё=12,5, с сервера=11,25, сложить оба изменения=13,75")});
    // Choice 2 gives 10 + 2,5 + 1,25 = 13,75. The bytes must equal a file formatted directly from
    // the expected entries, including the server's note and row.
    QCOMPARE(meritTableBytes(applyChoices(result, {2})),
        meritFile({{QStringLiteral("Вася"), 13.75, QStringLiteral("налог")},
            {QStringLiteral("Петя"), 5.0, QStringLiteral("крафт")}, {QStringLiteral("Юля"), 0.5, {}}}));
}

void TableMergeTest::meritFileCutInsideARecordIsRefused()
{
    const QByteArray whole = meritFile({{QStringLiteral("Вася"), 10.0, {}}});
    try {
        // The ten extra bytes follow a complete table and don't make up a whole record. The merge
        // has to throw and not drop the remainder or read it as a row.
        mergeMeritTableFiles(whole, whole, whole + QByteArray(10, '\0'));
        // Reached only when the merge returns normally; without it a merge that accepted the file
        // would pass the test unnoticed.
        QFAIL("a cut file was merged");
    } catch (const Failure& failure) {
        QCOMPARE(failure.message(), QStringLiteral("Stream read error"));
    }
}

void TableMergeTest::lineFilesMergeToTheBytesASaveWrites()
{
    // The server copy has LF line ends; the user's ends with an empty line, which opens as an
    // entry without a date and is not stored.
    const QStringList first{QStringLiteral("01.12.2026"), QStringLiteral("Вася"), QStringLiteral("100"),
        QStringLiteral("адена"), QString()};
    const QStringList second{QStringLiteral("02.12.2026"), QStringLiteral("Петя"), QStringLiteral("3"),
        QStringLiteral("руда"), QStringLiteral("до пятницы")};
    const QByteArray base = formatLineFile(first);
    const QByteArray mine = formatLineFile(first) + "\r\n";
    const QByteArray theirs = formatLineFile(first).replace("\r\n", "\n") + formatLineFile(second).replace("\r\n", "\n");
    const MergeResult result = mergeLineTableFiles(base, mine, theirs, 5);
    QVERIFY(result.isFinal());
    // The expected file has the ten lines of the two entries in the saved form, with neither the
    // server's LF ends nor mine's extra empty line.
    QCOMPARE(lineTableBytes(result.draft), formatLineFile(first + second));
}

void TableMergeTest::newsFilesKeepTheirLineEnds()
{
    // The three copies share their first line but end it with CRLF, LF and a lone CR. If line ends
    // counted as content, that line would look changed on both sides and cause a conflict.
    const MergeResult result = mergeNewsFiles(QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\r\n"),
        QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\n1\n"), QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\r2\r"));
    QVERIFY(result.isFinal());
    QCOMPARE(newsBytes(result.draft), QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\r\n1\r\n2\r\n"));
}

void TableMergeTest::catalogueFilesStayPaired()
{
    // The user's values file lost its last line: loading pads it, and so does the merge.
    const CatalogueFileBytes base{QByteArray("Ruda\r\n"), QByteArray("3\r\n")};
    // Kozha has no value of its own here, and just its position ties a value to a name, so the gap
    // has to be filled before the server's rows are added.
    const CatalogueFileBytes mine{QByteArray("Ruda\r\nKozha\r\n"), QByteArray("3\r\n")};
    const CatalogueFileBytes theirs{QByteArray("Ruda\r\nKamen\r\n"), QByteArray("4\r\n1\r\n")};
    const MergeResult result = mergeCatalogueFiles(base, mine, theirs);
    QVERIFY(result.isFinal());
    const CatalogueFileBytes merged = catalogueBytes(result.draft);
    QCOMPARE(merged.names, QByteArray("Ruda\r\nKozha\r\nKamen\r\n"));
    // The empty second line is Kozha's missing value. Without it the 1 that belongs to Kamen would
    // move up to Kozha. Ruda's 4 is the server's change.
    QCOMPARE(merged.values, QByteArray("4\r\n\r\n1\r\n"));
}

void TableMergeTest::oneChoicePerConflict()
{
    // Gives exactly one conflict, with the choices 0 to 2: mine 2, the server's 3 and the sum 1 +
    // 1 + 2 = 4.
    const MergeResult result =
        mergeMeritRows(rows(QStringLiteral("Вася|1|")), rows(QStringLiteral("Вася|2|")), rows(QStringLiteral("Вася|3|")));
    // Too few picks and an index past the last choice must both throw, so that a conflict can't be
    // settled silently by a default.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, applyChoices(result, {}));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, applyChoices(result, {3}));
}

TEVRIN_TEST_MAIN(TableMergeTest)
#include "test_table_merge.moc"
