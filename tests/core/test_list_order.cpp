/*
 * Checks the order in which names and dated collections are listed, first on the sorting functions
 * and then in the list boxes of a started program. The later tests cover the shortcut that updates
 * a sorted list after a few changes instead of sorting it again. Its result is compared with a
 * full sort of the same entries, so both ways must agree down to duplicates and letter case. The
 * random tests use fixed seeds, so a failure can be repeated.
 */
#include "support/TestMain.h"
#include "support/view/TestProgram.h"

#include "core/ListOrder.h"
#include "ledgers/view/CraftsTab.h"
#include "members/view/MembersTab.h"
#include "orders/view/OrdersTab.h"
#include "tax/view/TaxTab.h"
#include "ui/ListBox.h"
#include "ui/ListItems.h"
#include "ui/ModelListBox.h"

#include <QComboBox>

#include <algorithm>
#include <random>

// Lists come in one order on every file system: names as NTFS sorts them, dated collections
// newest first.
class ListOrderTest : public QObject {
    Q_OBJECT
private slots:
    void ntfsOrder_data();
    void ntfsOrder();
    void sortAgreesWithPairwiseOrder();
    void collections_data();
    void collections();
    void refreshedListsAreSorted();
    void fewChangesPlacedAsSortingAnew_data();
    void fewChangesPlacedAsSortingAnew();
    void randomChangesPlacedAsSortingAnew();
};

namespace {

// Cuts the last four characters without looking at them: "вася.txt" and "вася.dat" both give
// "вася". The minimum keeps names shorter than four within what chopped() allows; they become
// empty.
QString nickOf(const QString& file)
{
    return file.chopped(std::min<qsizetype>(4, file.size()));
}

// Joins the step from entry to nick, the pairwise comparison and the sort of a whole list. The
// last two must describe the same order, which sortAgreesWithPairwiseOrder() checks.
const ListedOrder NickOrder{nickOf, ntfsNameLess, sortAsNtfs};

// The reference result: every entry is turned into its nick and all are sorted, with duplicates
// kept.
QStringList sortedAnew(const QStringList& listed)
{
    QStringList names;
    for (const QString& entry : listed)
        names.append(nickOf(entry));
    sortAsNtfs(names);
    return names;
}

} // namespace

void ListOrderTest::ntfsOrder_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("letter case ignored") << QStringList{"bob", "Alice", "carl"} << QStringList{"Alice", "bob", "carl"};
    QTest::newRow("Cyrillic, upper-cased")
        << QStringList{"вася", "Ёж", "Алиса", "борис"} << QStringList{"Ёж", "Алиса", "борис", "вася"}; // Ё is U+0401
    // Upper-cased units compared by value: "_" (0x5F) sorts after the letters "A".."Z" (0x41..0x5A).
    QTest::newRow("underscore after letters") << QStringList{"_x", "b", "A"} << QStringList{"A", "b", "_x"};
    // Digits are compared as characters, not as numbers: "1" (0x31) is below "9" (0x39), so "10"
    // comes before "9".
    QTest::newRow("digits as text") << QStringList{"10", "9", "1"} << QStringList{"1", "10", "9"};
    // Upper-cased, "A" is the beginning of "AB", and the shorter name goes first. By raw value
    // "Ab" would win, since "A" (0x41) is below "a" (0x61).
    QTest::newRow("prefix first") << QStringList{"Ab", "a"} << QStringList{"a", "Ab"};
    // Names equal after upper-casing are decided by their original units, 0x41 before 0x61, so
    // only identical names count as equal.
    QTest::newRow("same but case, by value") << QStringList{"a", "A"} << QStringList{"A", "a"};
    // One unit at a time: "ß" has no single upper unit and stays as it is.
    QTest::newRow("sharp s stays") << QStringList{"ß", "z"} << QStringList{"z", "ß"};
}

void ListOrderTest::ntfsOrder()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);
    sortAsNtfs(names);
    QCOMPARE(names, sorted);
}

// The sort of long lists works on upper-cased copies; it must give the order of the pairwise rule.
void ListOrderTest::sortAgreesWithPairwiseOrder()
{
    // Case pairs, Cyrillic with Ё, the sharp s, a digit, "_", a unit above the surrogates and
    // a surrogate pair's halves.
    const QString units = QString::fromUtf8("aAbBяЯёЁßz_9ａ") + QChar(0xD83D) + QChar(0xDE00);
    std::mt19937 random(19);
    for (int round = 0; round < 50; ++round) {
        QStringList names;
        for (int n = 0; n < 200; ++n) {
            QString name;
            // Lengths run from 0 to 4 over 15 units. About 40 of the 200 names come out empty, and
            // short ones often repeat or differ in case alone, which is where two sorts are most
            // likely to disagree.
            const int length = std::uniform_int_distribution<int>(0, 4)(random);
            for (int i = 0; i < length; ++i)
                name.append(units[std::uniform_int_distribution<int>(0, int(units.size()) - 1)(random)]);
            names.append(name);
        }
        // Copied before sorting, so both sorts start from the same sequence.
        QStringList expected = names;
        std::stable_sort(expected.begin(), expected.end(), ntfsNameLess);
        sortAsNtfs(names);
        QCOMPARE(names, expected);
    }
}

void ListOrderTest::collections_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sorted");
    // Year, then month, then day decide, each downwards. As text the day would be compared first,
    // and 02.12.2026 would no longer stand next to 01.12.2026.
    QTest::newRow("newest first across months and years")
        << QStringList{"01.12.2026.txt", "31.01.2027.txt", "15.06.2025.txt", "02.12.2026.txt"}
        << QStringList{"31.01.2027.txt", "02.12.2026.txt", "01.12.2026.txt", "15.06.2025.txt"};
    QTest::newRow("other names after the dates") << QStringList{"осень.txt", "01.01.2026.txt", "Итоги.txt"}
                                                 << QStringList{"01.01.2026.txt", "Итоги.txt", "осень.txt"};
    // Names that form no valid date are ordered as plain names after the real ones: "05.05.2026
    // вечер", "1.2.2026" and "31.02.2026" follow by their first characters 0, 1 and 3.
    QTest::newRow("not a date: no such day, other shape")
        << QStringList{"31.02.2026.txt", "1.2.2026.txt", "05.05.2026 вечер.txt", "04.05.2026.txt"}
        << QStringList{"04.05.2026.txt", "05.05.2026 вечер.txt", "1.2.2026.txt", "31.02.2026.txt"};
    QTest::newRow("without its extension, not a collection date")
        << QStringList{"01.01.2020", "02.01.2020.txt"} << QStringList{"02.01.2020.txt", "01.01.2020"};
}

void ListOrderTest::collections()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);
    sortCollections(names);
    QCOMPARE(names, sorted);
}

void ListOrderTest::refreshedListsAreSorted()
{
    TestProgram program;
    // The folders and files must exist before start(), since the lists are checked right after it
    // with no further refresh.
    program.makeFolders();
    for (const char* nick : {"вася", "Алиса", "борис"})
        program.writeFile(QStringLiteral("\\soklan\\%1.txt").arg(QString::fromUtf8(nick)), QByteArray(3168, '\0'));
    for (const char* name : {"01.12.2026.txt", "прочее.txt", "22.12.2026.txt"})
        program.writeFile(QStringLiteral("\\nalogi\\") + QString::fromUtf8(name), QByteArray(256, '\0'));
    // Two orders of one day, told apart by the nick. Upper-cased, "а" (U+0410) comes before "Я"
    // (U+042F); by raw value "а" is U+0430 and would come second.
    for (const char* name : {"22.12.2026Я.txt", "22.12.2026а.txt"})
        program.writeFile(QStringLiteral("\\zakazi\\") + QString::fromUtf8(name), QByteArray());
    program.start();
    MainWindow* form1 = program.form1();
    // Three boxes on different pages show the same members without their extension, while the
    // collection and order lists keep ".txt".
    const QStringList members{"Алиса", "борис", "вася"};
    QCOMPARE(itemsOf(form1->membersPage->memberList), members);
    QCOMPARE(itemsOf(form1->TabSheet4()->memberBox), members);
    QCOMPARE(itemsOf(form1->taxPage->addBackMemberBox), members);
    QCOMPARE(itemsOf(form1->taxPage->collectionBox), QStringList({"22.12.2026.txt", "01.12.2026.txt", "прочее.txt"}));
    QCOMPARE(itemsOf(form1->TabSheet8()->orderList), QStringList({"22.12.2026а.txt", "22.12.2026Я.txt"}));
}

void ListOrderTest::fewChangesPlacedAsSortingAnew_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    // Tells whether sortedAfterFewChanges() must deliver a list; false expects an empty optional,
    // which leaves the work to a full sort.
    QTest::addColumn<bool>("placed");
    // "вася" and "ВАСЯ" differ only in case, so an entry must be found by its exact spelling.
    // Sorted, this folder reads Алиса, борис, ВАСЯ, вася, юля.
    const QStringList folder{"вася.txt", "Алиса.txt", "борис.txt", "ВАСЯ.txt", "юля.txt"};
    QTest::newRow("one came") << folder
                              << QStringList{"вася.txt", "Алиса.txt", "Жора.txt", "борис.txt", "ВАСЯ.txt", "юля.txt"}
                              << true;
    QTest::newRow("one came last") << folder << folder + QStringList{"яна.txt"} << true;
    QTest::newRow("one went") << folder << QStringList{"вася.txt", "борис.txt", "ВАСЯ.txt", "юля.txt"} << true;
    QTest::newRow("one went first") << folder << folder.mid(1) << true;
    // A rename shows up as one entry gone and one come; the new "Борис" lands in the old place but
    // must bring its new spelling.
    QTest::newRow("one renamed") << folder << QStringList{"вася.txt", "Алиса.txt", "Борис.txt", "ВАСЯ.txt", "юля.txt"}
                                 << true;
    // Both files give the nick "вася", and the list must then hold it twice.
    QTest::newRow("the same nick twice") << folder << folder + QStringList{"вася.dat"} << true;
    // The folder holds the same entries in reverse, so the sorted list must not change.
    QTest::newRow("listed in another order")
        << folder << QStringList{"юля.txt", "ВАСЯ.txt", "борис.txt", "Алиса.txt", "вася.txt"} << true;
    // An empty list is a valid result here and differs from the empty optional that means the
    // shortcut gave up.
    QTest::newRow("all went") << folder << QStringList{} << true;
    QTest::newRow("first listing") << QStringList{} << folder << true;
    QStringList many;
    for (int i = 0; i < 100; ++i)
        many.append(QStringLiteral("ник%1.txt").arg(i));
    QTest::newRow("too many came: sorted anew") << folder << folder + many << false;
}

// Whatever came, went or moved, the list is the one sorting anew gives.
void ListOrderTest::fewChangesPlacedAsSortingAnew()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(bool, placed);
    // Takes the old listing, its sorted nicks and the new listing. sortedListing() below expects
    // the new listing first, so the arguments are easily swapped.
    const std::optional<QStringList> sorted = sortedAfterFewChanges(before, sortedAnew(before), after, NickOrder);
    QCOMPARE(sorted.has_value(), placed);
    if (sorted)
        QCOMPARE(*sorted, sortedAnew(after));
    // Placed or sorted anew, the list is the same.
    QCOMPARE(sortedListing(after, before, sortedAnew(before), NickOrder), sortedAnew(after));
}

// The same over folders of thousands, changed at random places, twice-listed names included.
void ListOrderTest::randomChangesPlacedAsSortingAnew()
{
    std::mt19937 random(1227);
    for (int round = 0; round < 20; ++round) {
        QStringList large;
        // The first letter is one of the 32 from "а" to "я" and the number lies below 100000, so
        // the entries start out in no order.
        for (int i = 0; i < 5000; ++i)
            large.append(QStringLiteral("%1член%2.txt").arg(QChar(u'а' + int(random() % 32))).arg(random() % 100000));
        QStringList changed = large;
        for (int change = 0; change < 20; ++change) {
            // Drawn from the current size, which 20 changes cannot bring below 4980, so the
            // remainder is never taken by zero.
            const qsizetype at = qsizetype(random() % quint32(changed.size()));
            // Either drops an entry or inserts a copy of one from the old listing at a random
            // place, so a nick may come to stand twice or more.
            if (random() % 2)
                changed.removeAt(at);
            else
                changed.insert(at, large[qsizetype(random() % quint32(large.size()))]);
        }
        const std::optional<QStringList> resorted = sortedAfterFewChanges(large, sortedAnew(large), changed, NickOrder);
        // Twenty changes in 5000 entries must count as few; an empty optional here would mean that
        // the shortcut was not taken.
        QVERIFY(resorted);
        QCOMPARE(*resorted, sortedAnew(changed));
    }
}

TEVRIN_TEST_MAIN(ListOrderTest)
#include "test_list_order.moc"
