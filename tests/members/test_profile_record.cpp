#include "support/TestFiles.h"
#include "support/TestMain.h"

#include "core/Cp1251.h"
#include "core/Failure.h"
#include "core/LittleEndian.h"
#include "core/TextConversions.h"
#include "members/MemberProfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class ProfileRecordTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. Replacing m_dir also removes
    // the folder of the test before.
    void init();
    void newAccountBytes();
    void passwordWithLeadingZeros();
    void longTextsAreCut();
    void longFileIsReadAsItsFirstRecord();
    void hiddenBytesSurvive();
    void clearContentsKeepsNickAndPassword();
    void readErrors();
    void nickMustStayInsideTheFolder_data();
    void nickMustStayInsideTheFolder();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Built on the path of m_dir and declared after it, so it is destroyed first.
    std::unique_ptr<ProgramFolder> m_folder;
};

void ProfileRecordTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QDir(m_dir->path()).mkdir("soklan");
    m_folder = std::make_unique<ProgramFolder>(m_dir->path());
}

void ProfileRecordTest::newAccountBytes()
{
    MemberProfile profile;
    profile.setNick(QStringLiteral("Ёжик"));
    profile.setPasswordNumber(textToInt64(QStringLiteral("1234567890123")));
    profile.setText(MemberProfile::About, QStringLiteral("Первая\r\nВторая"));
    profile.setText(MemberProfile::Profession, QStringLiteral("ТК"));
    const QString path = memberProfilePathForWriting(*m_folder, QStringLiteral("Ёжик"));
    QCOMPARE(path, m_dir->path() + "/soklan/Ёжик.txt");
    writeMemberProfile(path, profile);

    // The literal size, unlike MemberProfile::Size, does not move along if the constant is changed
    // by mistake.
    QByteArray expected(3168, '\0');
    expected[0] = 4;
    expected.replace(1, 4, toCp1251(u"Ёжик"));
    writeLittleEndian<qint64>(expected, 2128, 1234567890123LL);
    const QByteArray about = toCp1251(u"Первая\r\nВторая");
    expected[2156] = char(about.size());
    expected.replace(2157, about.size(), about);
    expected[2357] = 2;
    expected.replace(2358, 2, toCp1251(u"ТК"));
    const QByteArray written = readAll(path);
    QCOMPARE(written.size(), 3168);
    QCOMPARE(int(written.at(2156)), 14);
    // Goes byte by byte so that a failure names the first offset that differs.
    for (int offset = 0; offset < 3168; ++offset)
        QVERIFY2(written[offset] == expected[offset], qPrintable(QStringLiteral("byte %1").arg(offset)));
}

void ProfileRecordTest::passwordWithLeadingZeros()
{
    MemberProfile a;
    MemberProfile b;
    a.setPasswordNumber(textToInt64(QStringLiteral("00042")));
    b.setPasswordNumber(textToInt64(QStringLiteral("42")));
    QCOMPARE(a.passwordNumber(), b.passwordNumber());
}

// The record cuts silently: 120 letters of nick to 100, 150 of equipment to 100, 250 of rank to
// 200. The path keeps the full nick, so file name and stored nick no longer match; the tab avoids
// this by refusing nicks over 100.
void ProfileRecordTest::longTextsAreCut()
{
    const QString nick(120, u'н');
    MemberProfile profile;
    profile.setNick(nick);
    profile.setEquipment(3, QString(150, u'e'));
    profile.setText(MemberProfile::Rank, QString(250, u'r'));
    const QString path = memberProfilePathForWriting(*m_folder, nick);
    QVERIFY(path.endsWith(nick + ".txt"));
    writeMemberProfile(path, profile);
    const MemberProfile read = readMemberProfile(path);
    QCOMPARE(read.nick(), QString(100, u'н'));
    QVERIFY(read.nick() != nick);
    QCOMPARE(read.equipment(3), QString(100, u'e'));
    QCOMPARE(read.text(MemberProfile::Rank), QString(200, u'r'));
}

void ProfileRecordTest::longFileIsReadAsItsFirstRecord()
{
    // The filler also lands in the length bytes. As a length, 'z' is 122, more than the 100 an
    // equipment slot holds, and reading and writing must still return those bytes unchanged.
    QByteArray bytes(4000, 'z');
    bytes[0] = 2;
    bytes[1] = 'A';
    bytes[2] = 'B';
    const QString path = m_dir->path() + "/soklan/AB.txt";
    QVERIFY(writeAll(path, bytes));
    const MemberProfile profile = readMemberProfile(path);
    QCOMPARE(profile.nick(), QStringLiteral("AB"));
    writeMemberProfile(path, profile);
    QCOMPARE(readAll(path), bytes.left(3168));
}

void ProfileRecordTest::hiddenBytesSurvive()
{
    QByteArray bytes(3168, '\0');
    // First and last byte of the two gaps, 2121 to 2127 before the password and 3161 to 3167 at
    // the end of the record.
    for (int offset : {2121, 2127, 3161, 3167})
        bytes[offset] = char(0x5A); // gaps
    writeLittleEndian<quint32>(bytes, 2136, 0xDEADBEEF);
    // The last of five reserved numbers: 2136 + 4 * 4.
    writeLittleEndian<quint32>(bytes, 2152, 7);
    bytes[101 + 101 * 13] = 3; // reserved equipment slot 13
    bytes.replace(101 + 101 * 13 + 1, 3, "abc");
    bytes[2759] = 2; // reserved text 3
    bytes.replace(2760, 2, "xy");
    bytes[2960 + 150] = char(0x77); // inside reserved text 4, past its length
    // Emptying slot 0 below may change its length byte but not this leftover, 50 bytes into the
    // slot.
    bytes[101 + 50] = char(0x11);   // after the (empty) text of slot 0
    const QString path = m_dir->path() + "/soklan/X.txt";
    QVERIFY(writeAll(path, bytes));

    MemberProfile profile = readMemberProfile(path);
    QCOMPARE(profile.reserved(0), 0xDEADBEEFu);
    for (int slot = 0; slot < MemberProfile::ShownEquipmentSlots; ++slot)
        profile.setEquipment(slot, QString());
    profile.setText(MemberProfile::About, QStringLiteral("o"));
    writeMemberProfile(path, profile);

    // Of all the edits, the new About text is the one that alters the file: length 1 and its
    // letter.
    QByteArray expected = bytes;
    expected[2156] = 1;
    expected[2157] = 'o';
    QCOMPARE(readAll(path), expected);
}

// Clearing reaches the hidden parts too: the last equipment slot, the last text and the reserved
// numbers. Nick and password stay, so the member can still sign in.
void ProfileRecordTest::clearContentsKeepsNickAndPassword()
{
    MemberProfile profile;
    profile.setNick(QStringLiteral("N"));
    profile.setPasswordNumber(5);
    profile.setEquipment(19, QStringLiteral("e"));
    profile.setText(4, QStringLiteral("t"));
    QByteArray bytes = profile.bytes();
    writeLittleEndian<quint32>(bytes, 2140, 9);
    profile = MemberProfile::fromBytes(bytes);
    profile.clearContents();
    QCOMPARE(profile.nick(), QStringLiteral("N"));
    QCOMPARE(profile.passwordNumber(), 5);
    QCOMPARE(profile.equipment(19), QString());
    QCOMPARE(profile.text(4), QString());
    QCOMPARE(profile.reserved(1), 0u);
}

void ProfileRecordTest::readErrors()
{
    const QString missing = memberProfilePathForReading(*m_folder, QStringLiteral("Нет"));
    QCOMPARE(failureOf([&] { readMemberProfile(missing); }),
        QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(missing), missingFileText()));
    const QString shortFile = m_dir->path() + "/soklan/Short.txt";
    QVERIFY(writeAll(shortFile, QByteArray(3167, '\0')));
    QCOMPARE(failureOf([&] { readMemberProfile(shortFile); }), QStringLiteral("Stream read error"));
}

void ProfileRecordTest::nickMustStayInsideTheFolder_data()
{
    QTest::addColumn<QString>("nick");
    QTest::newRow("separator") << "../x";
    QTest::newRow("backslash") << "..\\x";
    QTest::newRow("line feed") << "a\nb";
    // A string holding one zero character, not an empty string.
    QTest::newRow("NUL") << QString(QChar(0));
}

// The same nicks are refused for reading and for writing, with a message that fits the action.
void ProfileRecordTest::nickMustStayInsideTheFolder()
{
    QFETCH(QString, nick);
    QVERIFY(failureOf([&] { memberProfilePathForReading(*m_folder, nick); }).startsWith("Cannot open file"));
    QVERIFY(failureOf([&] { memberProfilePathForWriting(*m_folder, nick); }).startsWith("Cannot create file"));
    // "..", once the extension is added, is a plain name inside the folder.
    QCOMPARE(memberProfilePathForWriting(*m_folder, QStringLiteral("..")), m_dir->path() + "/soklan/...txt");
}

TEVRIN_TEST_MAIN(ProfileRecordTest)
#include "test_profile_record.moc"
