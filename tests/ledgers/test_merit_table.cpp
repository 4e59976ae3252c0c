/*
 * Checks the binary points table from raw bytes to grid text and back, without a window. A file is
 * a plain run of 216-byte records, and the fixtures build these bytes by hand, so a mistake made
 * alike in reader and writer still shows. The tests cover one record, the whole table with a
 * possible cut-off tail, and the grid's rows with their numbers as text. Number conversion depends
 * on the regional settings, which initTestCase installs before the tests and cleanupTestCase
 * removes.
 */
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include "core/Cp1251.h"
#include "core/Failure.h"
#include "core/Regional.h"
#include "ledgers/MeritTable.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace {

// Bytes that mean nothing, so a reader that looks at them shows it.
QByteArray garbageRecord(int seed)
{
    // Layout by offset: 0 is the nick's length byte, 1 to 100 its text, 104 to 111 the points, 112
    // the description's length byte, 113 to 212 its text. Bytes 101 to 103 and 213 to 215 belong
    // to no field.
    QByteArray record(216, '\0');
    for (int i = 0; i < record.size(); ++i)
        record[i] = char(0xA5 ^ (i * 7 + seed));
    return record;
}

// Writes a length byte and then the text, without a terminator. Nothing here limits the length, so
// callers must keep the text within the field's 100 bytes.
void putText(QByteArray& record, int offset, const QByteArray& text)
{
    record[offset] = char(text.size());
    std::memcpy(record.data() + offset + 1, text.constData(), size_t(text.size()));
}

void putBytes(QByteArray& record, int offset, const QByteArray& bytes)
{
    std::memcpy(record.data() + offset, bytes.constData(), size_t(bytes.size()));
}

// Little-endian doubles, written out by hand.
const QByteArray TwelveAndAHalf = QByteArray::fromHex("0000000000002940");
const QByteArray MinusThreeAndAQuarter = QByteArray::fromHex("0000000000000ac0");
const QByteArray OneAndAHalf = QByteArray::fromHex("000000000000f83f");

QByteArray twoRecordFixture()
{
    QByteArray first = garbageRecord(1);
    putText(first, 0, toCp1251(u"Ёжик"));
    putBytes(first, 104, TwelveAndAHalf);
    putText(first, 112, toCp1251(u"за крафт"));
    QByteArray second = garbageRecord(2);
    putText(second, 0, "Bob");
    putBytes(second, 104, MinusThreeAndAQuarter);
    // Length 0 with garbage still behind it: the description must read as empty because the length
    // byte says so.
    putText(second, 112, QByteArray());
    return first + second;
}

} // namespace

class MeritTableTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void fixtureReadsEveryField();
    void recordBytesAsStored();
    void lengthByteAboveCapacity_data();
    void lengthByteAboveCapacity();
    void longTextsAreCut();
    void wholeRecordsAndTail_data();
    void wholeRecordsAndTail();
    void pointsThroughTheGrid_data();
    void pointsThroughTheGrid();
    void badPointsFail_data();
    void badPointsFail();
    void rowsWithoutNickAreDropped();
    void badPointsNameTheirCell();
    void largestPointsReadBack();

private:
    // Makes the comma the decimal separator whatever the machine uses, which the point texts below
    // rely on. As a member it lives as long as the tests that use it.
    FixedRegional m_regional{u',', QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22)};
};

void MeritTableTest::initTestCase()
{
    Regional::install(&m_regional);
}

// Withdraws the pointer before the member it points to is destroyed.
void MeritTableTest::cleanupTestCase()
{
    Regional::install(nullptr);
}

void MeritTableTest::fixtureReadsEveryField()
{
    const MeritTableContent content = parseMeritTable(twoRecordFixture());
    QVERIFY(!content.truncated);
    QCOMPARE(content.entries.size(), size_t(2));
    QCOMPARE(content.entries[0].nick, QStringLiteral("Ёжик"));
    QCOMPARE(content.entries[0].points, 12.5);
    QCOMPARE(content.entries[0].description, QStringLiteral("за крафт"));
    QCOMPARE(content.entries[1].nick, QStringLiteral("Bob"));
    QCOMPARE(content.entries[1].points, -3.25);
    QCOMPARE(content.entries[1].description, QString());
}

void MeritTableTest::recordBytesAsStored()
{
    // Starts from zeros and not from garbage: the whole record is compared, so the writer must
    // zero the gaps and the space after each text.
    QByteArray expected(216, '\0');
    putText(expected, 0, "Ann");
    putBytes(expected, 104, OneAndAHalf);
    putText(expected, 112, toCp1251(u"долг"));

    const MeritEntry entry{QStringLiteral("Ann"), 1.5, QStringLiteral("долг")};
    QCOMPARE(entry.toRecord(), expected);
    // The table is records end to end, with no header or count: two entries give 432 bytes.
    QCOMPARE(formatMeritTable({entry, entry}), expected + expected);
}

void MeritTableTest::lengthByteAboveCapacity_data()
{
    QTest::addColumn<int>("lengthByte");
    QTest::newRow("101") << 101;
    QTest::newRow("255") << 255;
}

// A length byte above 100 is clipped to the field's capacity. 255 also turns into -1 where char is
// signed, so the reader has to take the byte as unsigned.
void MeritTableTest::lengthByteAboveCapacity()
{
    QFETCH(int, lengthByte);
    QByteArray record = garbageRecord(3);
    for (int offset : {0, 112}) {
        record[offset] = char(lengthByte);
        // All 100 text bytes are x while the bytes behind the field stay garbage, so reading too
        // far would change the text.
        std::memset(record.data() + offset + 1, 'x', 100);
    }
    const MeritEntry entry = MeritEntry::fromRecord(record);
    QCOMPARE(entry.nick, QString(100, u'x'));
    QCOMPARE(entry.description, QString(100, u'x'));
}

void MeritTableTest::longTextsAreCut()
{
    // 120 characters, one byte each in CP1251. The cut must keep the 100 ж and drop the z tail,
    // and the length byte must say 100, not 120.
    const QString longText = QString(100, u'ж') + QString(20, u'z');
    const QByteArray record = MeritEntry{longText, 2.0, longText}.toRecord();
    QCOMPARE(record.size(), 216);
    QCOMPARE(quint8(record[0]), quint8(100));
    QCOMPARE(quint8(record[112]), quint8(100));
    const MeritEntry back = MeritEntry::fromRecord(record);
    QCOMPARE(back.nick, longText.left(100));
    QCOMPARE(back.description, longText.left(100));
    QCOMPARE(back.points, 2.0);
}

void MeritTableTest::wholeRecordsAndTail_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("truncated");
    QTest::newRow("empty file") << 0 << 0 << false;
    QTest::newRow("one record") << 216 << 1 << false;
    QTest::newRow("shorter than a record") << 100 << 0 << true;
    // 2 * 216 + 215 = 647 bytes: the third record is one byte short, so it gives no entry and sets
    // truncated.
    QTest::newRow("two records and a tail") << 2 * 216 + 215 << 2 << true;
}

void MeritTableTest::wholeRecordsAndTail()
{
    QFETCH(int, bytes);
    QFETCH(int, entries);
    QFETCH(bool, truncated);
    // Four records make 864 bytes, enough to cut each case from.
    const QByteArray fixture = (twoRecordFixture() + twoRecordFixture()).left(bytes);
    const MeritTableContent content = parseMeritTable(fixture);
    QCOMPARE(int(content.entries.size()), entries);
    QCOMPARE(content.truncated, truncated);
    if (entries > 0)
        QCOMPARE(content.entries[0].nick, QStringLiteral("Ёжик"));

    // Found without reading, as reading the file finds it.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tableKP.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(fixture);
    // Closed before reading, so that no bytes are still waiting in the write buffer.
    file.close();
    QCOMPARE(meritTableReadFails(path), truncated);
    bool failed = false;
    try {
        // A cut file may be reported by the flag or by throwing. Either counts as failing, and the
        // result must agree with meritTableReadFails.
        if (readMeritTable(path).truncated)
            failed = true;
    } catch (const Failure&) {
        failed = true;
    }
    QCOMPARE(failed, truncated);
    QVERIFY(meritTableReadFails(folder.path())); // a folder in the file's place
}

void MeritTableTest::pointsThroughTheGrid_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("1,50") << "1,50" << 1.5 << "1,5";
    QTest::newRow("007") << "007" << 7.0 << "7";
    QTest::newRow("0") << "0" << 0.0 << "0";
    QTest::newRow("negative") << "-0,25" << -0.25 << "-0,25";
    QTest::newRow("exponent") << "1E3" << 1000.0 << "1000";
}

// Follows a number the whole way: typed text to double, to record bytes, back to double and to
// shown text. 1,50 becomes 1.5 and is shown as 1,5, since the record holds the number and not its
// spelling.
void MeritTableTest::pointsThroughTheGrid()
{
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    const std::vector<MeritEntry> entries = meritEntriesFromRows({{QStringLiteral("Ann"), typed, QString()}});
    QCOMPARE(entries.size(), size_t(1));
    QCOMPARE(entries[0].points, stored);
    const MeritTableContent back = parseMeritTable(formatMeritTable(entries));
    QCOMPARE(meritRow(back.entries[0]), (QStringList{"Ann", shown, ""}));
}

void MeritTableTest::badPointsFail_data()
{
    QTest::addColumn<QString>("points");
    QTest::newRow("empty") << "";
    // The installed separator is a comma, so a text with a point is refused, not read as 15 or 1.
    QTest::newRow("decimal point") << "1.5";
    QTest::newRow("words") << "много";
}

void MeritTableTest::badPointsFail()
{
    QFETCH(QString, points);
    try {
        // A good row comes first, so the message has to name the row that failed and not simply
        // the first one.
        meritEntriesFromRows({{"Ann", "1", ""}, {"Bob", points, "x"}});
        QFAIL("the bad row converted");
    } catch (const Failure& failure) {
        QCOMPARE(failure.message(), QStringLiteral("КП у «Bob» — только число, например 12 или 2,5."));
    }
}

void MeritTableTest::rowsWithoutNickAreDropped()
{
    // Their other cells are dropped unread, even when they would not convert.
    const std::vector<MeritEntry> entries =
        meritEntriesFromRows({{"", "5", "lost"}, {"Ann", "1", ""}, {"", "abc", ""}, {"", "", ""}});
    QCOMPARE(entries.size(), size_t(1));
    QCOMPARE(entries[0].nick, QStringLiteral("Ann"));
}

// The grid's rows with the heading, which is no entry: the failure points at the grid's own row.
void MeritTableTest::badPointsNameTheirCell()
{
    // Rows count from the heading at 0 and include the one without a nick: Ann is 1, the skipped
    // row 2, Bob 3.
    std::vector<QStringList> grid = {{"Ник", "Количество КП", "Описание заказа"}, {"Ann", "1", ""}, {"", "abc", ""},
        {"Bob", "x", ""}};
    try {
        meritEntriesFromGrid(grid);
        QFAIL("the bad row converted");
    } catch (const CellFailure& failure) {
        QCOMPARE(failure.message(), QStringLiteral("КП у «Bob» — только число, например 12 или 2,5."));
        QCOMPARE(failure.column(), 1);
        QCOMPARE(failure.row(), 3);
    }
    // Only Bob's cell is mended. The abc row stays and is still skipped for want of a nick, so Ann
    // and Bob come out.
    grid.back()[1] = QStringLiteral("2,5");
    const std::vector<MeritEntry> entries = meritEntriesFromGrid(grid);
    QCOMPARE(entries.size(), size_t(2));
    QCOMPARE(entries[1].points, 2.5);
}

// Found by fuzzing: a stored points value next to the largest double must be shown as a text
// that reads back, or the table could no longer be saved or counted until the cell is edited.
void MeritTableTest::largestPointsReadBack()
{
    // Rounded to 15 significant digits, the magnitude becomes 1.79769313486232E308, which is above
    // the largest double and would not read back. The shown text therefore has to stay below it.
    const MeritTableContent content =
        parseMeritTable(MeritEntry{QStringLiteral("Ник"), -1.7976931348623157e308, QString()}.toRecord());
    const std::vector<QStringList> rows = meritRows(content.entries);
    QCOMPARE(failureOf([&] { meritEntriesFromRows(rows); }), QString());
}

TEVRIN_TEST_MAIN(MeritTableTest)
#include "test_merit_table.moc"
