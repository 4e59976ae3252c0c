// The collection file byte for byte, loading it locked, and what a damaged file leaves behind.
#include "support/TestMain.h"
#include "tax/TaxTestProgram.h"

#include "core/LittleEndian.h"
#include "core/ShortText.h"
#include "tax/TaxCollection.h"

#include <QFile>

namespace {

// One marker byte, one length byte and 254 bytes of comment: 1 + 1 + 254 = 256.
constexpr int HeaderSize = 256;
// 104 bytes for the nick and its gap, then 300 entries of 76 bytes: 104 + 300 * 76 = 22904. Within
// an entry the name's length is at 0, the name from 1 and the quantity at 72.
constexpr int BlockSize = 22904;

// In this code page a Cyrillic letter takes one byte, so lengths in letters are also lengths in
// bytes: "Алиса" takes 5.
QByteArray cp(const char* utf8)
{
    return toCp1251(QString::fromUtf8(utf8));
}

// Writes a length byte and then the text over the bytes already there, so the array keeps its size
// and whatever follows the text stays as it was. The text must fit in the array and be at most 255
// bytes, or the length byte cannot hold its size.
void putText(QByteArray& bytes, int offset, const QByteArray& text)
{
    bytes[offset] = static_cast<char>(text.size());
    bytes.replace(offset + 1, text.size(), text);
}

// A block whose every byte is garbage except the fields that carry meaning.
QByteArray garbageBlock(const QByteArray& nick, const QList<QPair<QByteArray, qint32>>& entries, char garbage)
{
    QByteArray block(BlockSize, garbage);
    putText(block, 0, nick);
    // A zero length marks an entry as free. Left as garbage, the byte would pass for a name's
    // length: '\xA7' would claim 167 letters.
    for (int entry = 0; entry < 300; ++entry)
        block[104 + 76 * entry] = '\0';
    // Entries land in slots 0, 2, 4 and so on, so at most 150 fit. The second one has its name at
    // 104 + 76 * 2 = 256 and its quantity at 256 + 72 = 328.
    for (int entry = 0; entry < entries.size(); ++entry) {
        // every second entry free, so free entries between used ones are skipped
        const int slot = 2 * entry;
        putText(block, 104 + 76 * slot, entries[entry].first);
        writeLittleEndian<qint32>(block, 104 + 76 * slot + 72, entries[entry].second);
    }
    return block;
}

// The bytes past the comment keep the filler, so a reader that ignored the length byte would show
// it in the comment.
QByteArray garbageHeader(quint8 marker, const QByteArray& comment)
{
    QByteArray header(HeaderSize, '\x5A');
    header[0] = static_cast<char>(marker);
    putText(header, 1, comment);
    return header;
}

} // namespace

// Some tests check the bytes of a block or header directly; the others write files into the
// program's folder, pick or save them through the tax tab, and compare what the tab shows or what
// was stored. The hand-built files carry filler in every byte without meaning, so bytes that
// should be ignored, or carried along unchanged, show up when they are not. Each test makes its
// own program or block.
class CollectionFileTest : public QObject {
    Q_OBJECT
private slots:
    void workedLayout();
    void blockOffsets();
    void textsCutToTheirFields_data();
    void textsCutToTheirFields();
    void entriesFollowEveryChange_data();
    void entriesFollowEveryChange();
    void handBuiltFileWithGarbage();
    void unshownBytesCarriedToTheNextSave();
    void loadingBAfterA();
    void loadingSmallerBAfterA();
    void markerDescribesTheCollectionOnScreen();
    void damagedFiles_data();
    void damagedFiles();
    void pickedNameWithoutFile();
};

void CollectionFileTest::workedLayout()
{
    TaxTestProgram program;
    program.startShown();
    program.makeCollection(QStringLiteral("22.12.2026"),
        {{QStringLiteral("Алиса"), {{QStringLiteral("Руда"), QStringLiteral("10")}}}});
    program.tab()->commentEdit->setText(QStringLiteral("abc"));
    program.typeCollectionName(QStringLiteral("22.12.2026"));
    program.click(QStringLiteral("Button17"));

    // One header and one member: 256 + 22904 = 23160 bytes. All that is not set below must be zero
    // in a newly made collection.
    QByteArray expected(23160, '\0');
    putText(expected, 1, "abc");
    // The member's block starts right after the header, at 256. Its first entry is at 256 + 104 =
    // 360 and that entry's quantity at 360 + 72 = 432, where 10 is stored as 0A 00 00 00.
    putText(expected, 256, cp("Алиса"));
    putText(expected, 360, cp("Руда"));
    expected[432] = '\x0A';
    const QByteArray file = program.readFile(QStringLiteral("\\nalogi\\22.12.2026.txt"));
    QCOMPARE(file.size(), 23160);
    QCOMPARE(file, expected);
    for (int entry = 1; entry < 300; ++entry)
        QCOMPARE(file.at(360 + 76 * entry), '\0');
    QCOMPARE(program.dialogs.last().caption, QStringLiteral("Сохранение успешно"));
    QCOMPARE(program.dialogs.last().text, QStringLiteral("Файл 22.12.2026 был успешно сохранён"));
    QCOMPARE(program.dialogs.last().icon, BoxIcon::Information);
    QVERIFY(program.tab()->collectionBox->findText(QStringLiteral("22.12.2026.txt")) >= 0);
    // After saving, the box shows the name with its extension, just as the list holds it, and no
    // longer as it was typed.
    QCOMPARE(program.tab()->collectionBox->currentText(), QStringLiteral("22.12.2026.txt"));
}

void CollectionFileTest::blockOffsets()
{
    TaxMemberBlock block;
    block.setNick(QStringLiteral("Ник"));
    block.setEntry(0, QStringLiteral("Кожа"), -5);
    // The last entry ends the block: its name starts at 104 + 76 * 299 = 22828 and its quantity
    // fills bytes 22900 to 22903. The four bytes of the number differ, so a wrong byte order
    // cannot pass.
    block.setEntry(299, QStringLiteral("Нить"), 0x01020304);
    const QByteArray& bytes = block.bytes();
    QCOMPARE(bytes.size(), 22904);
    QCOMPARE(bytes.mid(0, 4), QByteArray("\x03") + cp("Ник"));
    QCOMPARE(bytes.mid(104, 5), QByteArray("\x04") + cp("Кожа"));
    // -5 in two's complement, lowest byte first.
    QCOMPARE(bytes.mid(176, 4), QByteArray("\xFB\xFF\xFF\xFF", 4));
    QCOMPARE(bytes.mid(104 + 76 * 299, 5), QByteArray("\x04") + cp("Нить"));
    QCOMPARE(bytes.mid(104 + 76 * 299 + 72, 4), QByteArray("\x04\x03\x02\x01", 4));
    QCOMPARE(block.entryQuantity(299), 0x01020304);
}

void CollectionFileTest::textsCutToTheirFields_data()
{
    QTest::addColumn<int>("field"); // 0 nick, 1 resource name, 2 comment
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("nick of 120") << 0 << 120 << 100;
    QTest::newRow("resource name of 80") << 1 << 80 << 70;
    QTest::newRow("comment of 300") << 2 << 300 << 254;
    // Exactly at the limit nothing is cut, which catches a bound that is off by one.
    QTest::newRow("comment of 254") << 2 << 254 << 254;
}

void CollectionFileTest::textsCutToTheirFields()
{
    QFETCH(int, field);
    QFETCH(int, typed);
    QFETCH(int, stored);
    // The letter is Cyrillic but takes one byte when stored, so the limits in bytes can be checked
    // by counting letters.
    const QString text = QString(typed, u'ж');
    TaxMemberBlock block;
    if (field == 0) {
        block.setNick(text);
        QCOMPARE(block.nick(), text.left(stored));
    } else if (field == 1) {
        block.setEntry(3, text, 1);
        QCOMPARE(block.entryName(3), text.left(stored));
        // With its length at 0, a name of 70 letters fills bytes 1 to 70. Byte 71 is the only one
        // left before the quantity, and a cut one letter too late would write into it.
        QCOMPARE(block.bytes().at(104 + 76 * 3 + 71), '\0'); // the gap after the name is untouched
    } else {
        // Without members the result is the header alone.
        const QByteArray file = TaxCollectionFile::format(TaxCollectionFile::emptyHeader(), 0, text, {});
        QCOMPARE(file.size(), 256);
        // 254 does not fit a signed char, so both sides are compared as unsigned.
        QCOMPARE(static_cast<unsigned char>(file.at(1)), static_cast<unsigned char>(stored));
        QCOMPARE(TaxCollectionFile::comment(file), text.left(stored));
    }
}

// The entries are read once and kept: every change of the bytes must show in them, and a copy
// taken before a change keeps what its own bytes hold.
void CollectionFileTest::entriesFollowEveryChange_data()
{
    // The number picks the case of the switch in the test.
    QTest::addColumn<int>("change");
    QTest::newRow("entry set") << 0;
    QTest::newRow("entry overwritten") << 1;
    QTest::newRow("entries emptied") << 2;
    QTest::newRow("block emptied") << 3;
}

void CollectionFileTest::entriesFollowEveryChange()
{
    QFETCH(int, change);
    const TaxEntry ore{QStringLiteral("Руда"), QStringLiteral("10")};
    const TaxEntry leather{QStringLiteral("Кожа"), QStringLiteral("-5")};
    TaxMemberBlock block;
    block.setNick(QStringLiteral("Алиса"));
    // Quantities go in as numbers and come back from entries() as text. Slots 0 and 5 leave free
    // entries between them, which the list must skip.
    block.setEntry(0, ore.name, 10);
    block.setEntry(5, leather.name, -5);
    const std::vector<TaxEntry> before{ore, leather};
    // This call is needed for more than its check: it makes the block read and keep its entries,
    // so that the change below has something kept to make stale.
    QVERIFY(block.entries() == before);
    // Copied after the entries were read and before the change, so the copy must not follow the
    // original.
    const TaxMemberBlock copy = block;
    // Stays empty for the two cases that remove entries.
    std::vector<TaxEntry> after;
    switch (change) {
    case 0:
        block.setEntry(299, QStringLiteral("Нить"), 7);
        after = {ore, leather, {QStringLiteral("Нить"), QStringLiteral("7")}};
        break;
    case 1:
        block.setEntry(0, QStringLiteral("Сталь"), 10);
        after = {{QStringLiteral("Сталь"), QStringLiteral("10")}, leather};
        break;
    case 2:
        block.emptyEntries();
        break;
    default:
        block.empty();
        break;
    }
    QVERIFY(block.entries() == after);
    QVERIFY(copy.entries() == before);
    // A block built anew from the bytes has nothing kept from before, so this shows that the
    // change reached the bytes and not just the kept entries.
    QVERIFY(TaxMemberBlock(block.bytes()).entries() == after);
}

void CollectionFileTest::handBuiltFileWithGarbage()
{
    TaxTestProgram program;
    QByteArray file = garbageHeader(1, cp("Сбор за вторник"));
    // The two entries lie in slots 0 and 2 but must appear as neighbouring rows, with the free
    // slot between them left out.
    file += garbageBlock(cp("Алиса"), {{cp("Руда"), 10}, {cp("Кожа"), -5}}, '\xA7');
    file += garbageBlock(cp("Боб"), {{cp("Нить"), 3}}, '\x33');
    program.writeFile(QStringLiteral("\\nalogi\\вторник.txt"), file);
    program.startShown();

    program.pickCollection(QStringLiteral("вторник.txt"));
    QVERIFY(program.tab()->collectionLocked());
    QCOMPARE(program.tab()->countedMarker(), quint8(1));
    QCOMPARE(program.tab()->commentEdit->text(), QStringLiteral("Сбор за вторник"));
    QCOMPARE(program.members(), QStringList({QStringLiteral("Алиса"), QStringLiteral("Боб")}));
    program.selectMember(0);
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("Руда|10"), QStringLiteral("Кожа|-5"), QStringLiteral("|")}));
    program.selectMember(1);
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("Нить|3"), QStringLiteral("|")}));
    QVERIFY(program.dialogs.boxes.isEmpty());
}

// A collection whose file went away unlocks without being emptied; its next save keeps every
// byte it was read with, but for the marker that the missing file reset.
void CollectionFileTest::unshownBytesCarriedToTheNextSave()
{
    TaxTestProgram program;
    // The marker is 1 so that its reset to 0 can be seen later.
    QByteArray file = garbageHeader(1, cp("коммент"));
    file += garbageBlock(cp("Алиса"), {{cp("Руда"), 10}}, '\xA7');
    file += garbageBlock(cp("Боб"), {{cp("Нить"), 3}}, '\x33');
    program.writeFile(QStringLiteral("\\nalogi\\a.txt"), file);
    program.startShown();
    program.pickCollection(QStringLiteral("a.txt"));
    // The file goes only after it was loaded. Picking its name again then finds nothing to read,
    // which unlocks the collection and leaves its members in place.
    QFile::remove(program.path(QStringLiteral("\\nalogi\\a.txt")));
    program.pickCollection(QStringLiteral("a.txt"));
    QVERIFY(!program.tab()->collectionLocked());
    QCOMPARE(program.tab()->countedMarker(), quint8(0));
    QCOMPARE(program.members().size(), 2);

    program.typeCollectionName(QStringLiteral("b"));
    program.click(QStringLiteral("Button17"));
    // Everything but the first byte must match the file that was read, including the filler behind
    // the texts and in the free entries.
    QByteArray expected = file;
    expected[0] = '\0';
    QCOMPARE(program.readFile(QStringLiteral("\\nalogi\\b.txt")), expected);
}

void CollectionFileTest::loadingBAfterA()
{
    TaxTestProgram program;
    // The shared nick is second in A and first in B, with other entries in each, so rows kept by
    // nick or by position would both show up wrong.
    program.writeFile(QStringLiteral("\\nalogi\\A.txt"),
        garbageHeader(0, "A") + garbageBlock(cp("Алиса"), {{cp("Руда"), 1}}, '\x01')
            + garbageBlock(cp("Боб"), {{cp("Кожа"), 2}, {cp("Нить"), 3}}, '\x02'));
    program.writeFile(QStringLiteral("\\nalogi\\B.txt"),
        garbageHeader(0, "B") + garbageBlock(cp("Боб"), {{cp("Шёлк"), 7}}, '\x03') + garbageBlock(cp("Вера"), {}, '\x04'));
    program.startShown();
    program.pickCollection(QStringLiteral("A.txt"));
    program.pickCollection(QStringLiteral("B.txt"));
    QCOMPARE(program.members(), QStringList({QStringLiteral("Боб"), QStringLiteral("Вера")}));
    QCOMPARE(program.tab()->commentEdit->text(), QStringLiteral("B"));
    program.selectMember(0);
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("Шёлк|7"), QStringLiteral("|")}));
    program.selectMember(1);
    // A member stored without entries shows the blank row alone, not rows left over from the
    // member before.
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("|")}));
}

// B has fewer members and rows than A; nothing of A's slots may show through B's shared nick.
void CollectionFileTest::loadingSmallerBAfterA()
{
    TaxTestProgram program;
    // At a price of 1 for everything, points equal quantities, so anything left over from A shows
    // directly in the count.
    program.writeCatalogue(
        {QStringLiteral("Руда"), QStringLiteral("Кожа"), QStringLiteral("Нить"), QStringLiteral("Шёлк")},
        {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")});
    program.writeFile(QStringLiteral("\\nalogi\\A.txt"),
        garbageHeader(0, "A") + garbageBlock(cp("Алиса"), {{cp("Руда"), 1}}, '\x01')
            + garbageBlock(cp("Боб"), {{cp("Кожа"), 2}, {cp("Нить"), 3}}, '\x02')
            + garbageBlock(cp("Вера"), {{cp("Руда"), 4}}, '\x03'));
    program.writeFile(QStringLiteral("\\nalogi\\B.txt"),
        garbageHeader(0, "B") + garbageBlock(cp("Боб"), {{cp("Шёлк"), 7}}, '\x04'));
    program.startShown();
    program.pickCollection(QStringLiteral("A.txt"));
    // The picked row, 1, has no counterpart in B, which has a single member.
    program.selectMember(1);
    program.pickCollection(QStringLiteral("B.txt"));

    QCOMPARE(program.members(), QStringList{QStringLiteral("Боб")});
    program.selectMember(0);
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("Шёлк|7"), QStringLiteral("|")}));
    program.tab()->countButton->setEnabled(true);
    program.click(QStringLiteral("Button24"));
    // 7 * 1 = 7. With A's 2 and 3 still in the member's slots it would be 12, and A's other
    // members would have rows of their own.
    QCOMPARE(TaxTestProgram::rowsOf(program.meritGrid()), QStringList({QStringLiteral("Боб|7|"), QStringLiteral("||")}));
}

// Counting A, then clearing and entering B: B is a collection of its own, not counted yet.
void CollectionFileTest::markerDescribesTheCollectionOnScreen()
{
    TaxTestProgram program;
    program.writeCatalogue({QStringLiteral("Руда")}, {QStringLiteral("2")});
    program.writeFile(QStringLiteral("\\nalogi\\A.txt"),
        garbageHeader(0, "A") + garbageBlock(cp("Алиса"), {{cp("Руда"), 5}}, '\x01'));
    program.writeFile(QStringLiteral("\\nalogi\\counted.txt"), garbageHeader(1, "C"));
    program.startShown();
    // The test enables the button itself instead of applying an access level.
    program.tab()->countButton->setEnabled(true);
    program.pickCollection(QStringLiteral("A.txt"));
    program.click(QStringLiteral("Button24"));
    QCOMPARE(program.tab()->countedMarker(), quint8(1));

    // Clearing must take the marker back to 0, or the collection entered next would be saved as
    // already counted.
    program.click(QStringLiteral("Button16"));
    QCOMPARE(program.tab()->countedMarker(), quint8(0));
    program.makeCollection(QStringLiteral("B"),
        {{QStringLiteral("Боб"), {{QStringLiteral("Руда"), QStringLiteral("3")}}}});
    program.click(QStringLiteral("Button17"));
    QCOMPARE(program.readFile(QStringLiteral("\\nalogi\\B.txt")).at(0), '\0');

    program.dialogs.clear();
    program.pickCollection(QStringLiteral("B.txt"));
    program.click(QStringLiteral("Button24")); // no question: B was never counted
    for (const RecordingDialogs::Box& box : program.dialogs.boxes)
        QVERIFY(box.kind != RecordingDialogs::Kind::Question);
    // The points of both counts stand side by side: 5 * 2 = 10 from A and 3 * 2 = 6 from B.
    QCOMPARE(TaxTestProgram::rowsOf(program.meritGrid()),
        QStringList({QStringLiteral("Алиса|10|"), QStringLiteral("Боб|6|"), QStringLiteral("||")}));

    // Picking shows each collection's own stored marker.
    program.pickCollection(QStringLiteral("A.txt"));
    // A was counted on screen but not saved afterwards, so its file still holds 0.
    QCOMPARE(program.tab()->countedMarker(), quint8(0));
    program.pickCollection(QStringLiteral("counted.txt"));
    QCOMPARE(program.tab()->countedMarker(), quint8(1));
    program.pickCollection(QStringLiteral("B.txt"));
    QCOMPARE(program.tab()->countedMarker(), quint8(0));
}

void CollectionFileTest::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QString>("error");
    const QByteArray header = garbageHeader(0, "x");
    const QByteArray block = garbageBlock(cp("Алиса"), {{cp("Руда"), 1}}, '\x11');
    // 100 bytes are fewer than the 256 of the header, so there is not even a comment to read.
    QTest::newRow("shorter than the header") << header.left(100) << QStringList() << "Stream read error";
    // The complete first record is kept and the 500 bytes of the second are dropped, but the error
    // is still reported.
    QTest::newRow("ends inside the second record")
        << header + block + block.left(500) << QStringList({QStringLiteral("Алиса")}) << "Stream read error";
    // A header without records is a valid, empty collection and brings no message.
    QTest::newRow("header only") << header << QStringList() << QString();
    QByteArray tooMany = header;
    for (int i = 0; i < 101; ++i)
        tooMany += block;
    // One record over the limit refuses the whole file: none of the first 100 is loaded.
    QTest::newRow("101 records") << tooMany << QStringList()
                                 << "Файл сбора \"d.txt\" содержит больше 100 соклановцев, столько в одном сборе не "
                                    "бывает. Файл не загружен.";
}

void CollectionFileTest::damagedFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, members);
    QFETCH(QString, error);
    TaxTestProgram program;
    program.writeFile(QStringLiteral("\\nalogi\\d.txt"), file);
    program.startShown();
    // Puts a member on screen who is in none of the files, so the check of the members also shows
    // that the old collection is gone.
    program.makeCollection(QStringLiteral("before"),
        {{QStringLiteral("Старый"), {{QStringLiteral("Руда"), QStringLiteral("1")}}}});
    program.dialogs.clear();
    program.dialogs.saveAnswers.enqueue(SaveAnswer::Discard); // "before" was never saved

    program.pickCollection(QStringLiteral("d.txt"));
    QCOMPARE(program.members(), members);
    // Holds for every row: a file that failed to load in full locks the collection just as a good
    // one does.
    QVERIFY(program.tab()->collectionLocked());
    if (error.isEmpty()) {
        QVERIFY(program.dialogs.messageTexts().isEmpty());
    } else {
        QCOMPARE(program.dialogs.messageTexts().size(), 1);
        // The dialog's text ends in a full stop: "Stream read error" gets one, while the message
        // about 101 records already has its own.
        QCOMPARE(program.dialogs.last().text, error.endsWith(u'.') ? error : error + u'.');
        QCOMPARE(program.dialogs.last().icon, BoxIcon::Error);
    }
}

void CollectionFileTest::pickedNameWithoutFile()
{
    TaxTestProgram program;
    program.writeFile(QStringLiteral("\\nalogi\\gone.txt"), garbageHeader(1, "x"));
    program.startShown();
    // Loads a counted collection first, so that the marker has a 1 to lose when the file is
    // missing.
    program.pickCollection(QStringLiteral("gone.txt"));
    QCOMPARE(program.tab()->countedMarker(), quint8(1));
    program.makeCollection(QStringLiteral("n"),
        {{QStringLiteral("Алиса"), {{QStringLiteral("Руда"), QStringLiteral("2")}}}});
    program.tab()->commentEdit->setText(QStringLiteral("оставить"));
    QFile::remove(program.path(QStringLiteral("\\nalogi\\gone.txt")));
    // Adds the name by hand, so that there is an entry to pick although its file is gone.
    program.tab()->collectionBox->addItem(QStringLiteral("gone.txt"));
    program.pickCollection(QStringLiteral("gone.txt"));
    // A missing file resets the marker and leaves the collection unlocked, but the member and the
    // comment on screen stay as entered.
    QCOMPARE(program.tab()->countedMarker(), quint8(0));
    QVERIFY(!program.tab()->collectionLocked());
    QCOMPARE(program.members(), QStringList({QStringLiteral("Алиса")}));
    QCOMPARE(program.tab()->commentEdit->text(), QStringLiteral("оставить"));
}

TEVRIN_TEST_MAIN(CollectionFileTest)
#include "test_collection_file.moc"
