/*
 * Checks the readers and writers of the program's file formats down to the byte. Most tests put
 * exact bytes into a temporary folder, read them through the format's function and compare, or
 * save and look at the raw bytes. The formats differ on the same input: a lone CR breaks a line in
 * a line list or memo but stays inside a line of a line file, and NUL ends the first two while
 * byte 26 ends the last. Failures are compared by the message that failureOf hands back.
 */
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include "core/Cp1251.h"
#include "core/Failure.h"
#include "core/LineFile.h"
#include "core/LineList.h"
#include "core/MemoText.h"
#include "core/RecordFile.h"
#include "core/SafeWrite.h"
#include "core/ShortText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class FileFormatsTest : public QObject {
    Q_OBJECT
private slots:
    void cp1251RoundTrip();
    void cp1251UnmappableIsQuestionMark();
    void shortTextCutsAndKeepsTail();
    void shortTextLengthBeyondCapacity();
    void lineList_data();
    void lineList();
    void lineListSaveEndsEveryItem();
    void lineListErrors();
    void lineFile_data();
    void lineFile();
    void lineFileWriteAndErrors();
    void memoText_data();
    void memoText();
    void recordFile();
    void replaceFileKeepsOldFileOnFailure();
};

void FileFormatsTest::cp1251RoundTrip()
{
    const QString text = QStringLiteral("Ник Ёжик №5 €");
    const QByteArray bytes = toCp1251(text);
    // One byte for each character, which holds because no character here needs a surrogate pair.
    QCOMPARE(bytes.size(), text.size());
    QCOMPARE(bytes.left(3), QByteArray("\xCD\xE8\xEA"));
    QCOMPARE(fromCp1251(bytes), text);
}

void FileFormatsTest::cp1251UnmappableIsQuestionMark()
{
    // The emoji is two UTF-16 units but one code point, so it gives a single "?".
    QCOMPARE(toCp1251(QStringLiteral("a中b😀c")), QByteArray("a?b?c"));
    QCOMPARE(toCp1251(QStringLiteral("\x1A")), QByteArray("\x1A"));
}

// A short text is a length byte followed by a fixed number of bytes. At offset 1 with room for 5,
// the length sits in byte 1 and the text in bytes 2 to 6; bytes 7 to 11 belong to whatever follows
// and must stay "x".
void FileFormatsTest::shortTextCutsAndKeepsTail()
{
    QByteArray record(12, 'x');
    writeShortText(record, 1, 5, QStringLiteral("Привет мир"));
    QCOMPARE(record.at(1), char(5));
    QCOMPARE(fromCp1251(record.mid(2, 5)), QStringLiteral("Приве"));
    QCOMPARE(record.mid(7), QByteArray("xxxxx"));
    // Only the length and the two new letters are written. The other three bytes keep "иве" from
    // the longer text before, and reading stops at the length.
    writeShortText(record, 1, 5, QStringLiteral("ab"));
    QCOMPARE(record.mid(1, 6), QByteArray("\x02"
                                          "ab")
                                   + toCp1251(u"иве"));
    QCOMPARE(readShortText(record, 1, 5), QStringLiteral("ab"));
}

void FileFormatsTest::shortTextLengthBeyondCapacity()
{
    // The length byte claims 255 where there is room for 4, so the read is cut to the room and
    // does not run into "ef".
    QByteArray record = QByteArray(1, char(255)) + QByteArray("abcdef");
    QCOMPARE(readShortText(record, 0, 4), QStringLiteral("abcd"));
}

void FileFormatsTest::lineList_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("lone CR") << QByteArray("a\rb") << QStringList{"a", "b"};
    QTest::newRow("no final line end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("empty lines kept") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
    // CR LF counts as one break, but in the reverse order each character is a break of its own,
    // which leaves an empty item between.
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    // The 9 keeps the bytes after the NUL in the test data; without it the array would end at the
    // NUL and the row would prove nothing.
    QTest::newRow("NUL ends the text") << QByteArray("a\r\nb\0c\r\nd", 9) << QStringList{"a", "b"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    // One empty item, unlike the empty file above, which has none.
    QTest::newRow("only a line end") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("code page 1251") << QByteArray("\xC0\xE4\xE5\xED\r\n") << QStringList{QStringLiteral("Аден")};
}

// Each row goes through both the parser and the loader, so the two cannot drift apart.
void FileFormatsTest::lineList()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, items);
    QCOMPARE(parseLineList(bytes), items);
    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath("list.txt"), bytes));
    QCOMPARE(loadLineList(dir.filePath("list.txt")), items);
}

void FileFormatsTest::lineListSaveEndsEveryItem()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    saveLineList(path, {QStringLiteral("Адена"), QString(), QStringLiteral("x")});
    // The empty item is kept as a bare CR LF, so the file reads back as the same three items.
    QCOMPARE(readAll(path), QByteArray("\xC0\xE4\xE5\xED\xE0\r\n\r\nx\r\n"));
    // Saving an empty list over the old file leaves zero bytes, not a line end, which would read
    // back as one empty item.
    saveLineList(path, {});
    QCOMPARE(readAll(path), QByteArray());
}

void FileFormatsTest::lineListErrors()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.txt");
    QCOMPARE(failureOf([&] { loadLineList(missing); }),
        QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(missing), missingFileText()));
    const QString inMissingFolder = dir.filePath("nofolder/list.txt");
    // Only the start is compared, because the system's reason follows it.
    QVERIFY(failureOf([&] {
        saveLineList(inMissingFolder, {"a"});
    }).startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(inMissingFolder))));
}

// The reads column says how many lines to ask for, and atEndAfter what the reader must report
// after the last of them.
void FileFormatsTest::lineFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("reads");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("atEndAfter");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << 2 << QStringList{"a", "b"} << true;
    QTest::newRow("LF only") << QByteArray("a\nb\n") << 2 << QStringList{"a", "b"} << true;
    QTest::newRow("no final line end") << QByteArray("a\r\nb") << 2 << QStringList{"a", "b"} << true;
    // Reading past the end gives empty lines and no failure, so a short file fills the remaining
    // fields with nothing.
    QTest::newRow("lines past the end are empty") << QByteArray("a\r\n") << 3 << QStringList{"a", "", ""} << true;
    // What follows byte 26 is never returned, even though the file goes on. The literal is split
    // because "c" is a hex digit and would join the escape.
    QTest::newRow("byte 26 ends the file") << QByteArray("a\r\nb\x1A"
                                                         "c\r\n")
                                           << 3 << QStringList{"a", "b", ""} << true;
    QTest::newRow("lone CR stays in the line") << QByteArray("a\rb\r\n") << 1 << QStringList{"a\rb"} << true;
    // The second, empty line has not been read yet, so the reader is not at its end although no
    // text is left.
    QTest::newRow("extra empty line") << QByteArray("a\r\n\r\n") << 1 << QStringList{"a"} << false;
    QTest::newRow("empty file") << QByteArray() << 1 << QStringList{""} << true;
}

void FileFormatsTest::lineFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, reads);
    QFETCH(QStringList, lines);
    QFETCH(bool, atEndAfter);
    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath("f.txt"), bytes));
    LineFileReader reader(dir.filePath("f.txt"));
    QStringList read;
    for (int i = 0; i < reads; ++i)
        read.append(reader.readLine());
    QCOMPARE(read, lines);
    QCOMPARE(reader.atEnd(), atEndAfter);
}

void FileFormatsTest::lineFileWriteAndErrors()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.txt");
    writeLineFile(path, {QStringLiteral("Ник"), QString()});
    QCOMPARE(readAll(path), QByteArray("\xCD\xE8\xEA\r\n\r\n"));
    // A missing file and a missing folder give different messages.
    QCOMPARE(failureOf([&] { LineFileReader reader(dir.filePath("missing.txt")); }), QStringLiteral("File not found"));
    QCOMPARE(failureOf([&] { LineFileReader reader(dir.filePath("nofolder/x.txt")); }),
        QStringLiteral("Invalid filename"));
    QCOMPARE(failureOf([&] { writeLineFile(dir.filePath("nofolder/x.txt"), {"a"}); }), QStringLiteral("Invalid filename"));
    // A folder standing under the target's name cannot be opened for writing, which gives a third
    // message.
    QDir(dir.path()).mkdir("sub");
    QCOMPARE(failureOf([&] { writeLineFile(dir.filePath("sub"), {"a"}); }), QStringLiteral("File access denied"));
}

// In memory a break is a single LF, and saving writes each one as CR LF. Unlike a line list, a
// memo gets no break added at its end, and what stood after a NUL is gone once it is saved.
void FileFormatsTest::memoText_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("savedBack");
    QTest::newRow("LF becomes CR LF") << QByteArray("a\nb") << "a\nb" << QByteArray("a\r\nb");
    QTest::newRow("final break kept") << QByteArray("a\r\nb\r\n") << "a\nb\n" << QByteArray("a\r\nb\r\n");
    QTest::newRow("lone CR") << QByteArray("a\rb") << "a\nb" << QByteArray("a\r\nb");
    QTest::newRow("up to NUL") << QByteArray("ab\0cd", 5) << "ab" << QByteArray("ab");
    QTest::newRow("empty") << QByteArray() << "" << QByteArray();
}

void FileFormatsTest::memoText()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(QByteArray, savedBack);
    QCOMPARE(decodeMemoText(file), text);
    QCOMPARE(encodeMemoText(decodeMemoText(file)), savedBack);
}

void FileFormatsTest::recordFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("r.bin");
    QVERIFY(writeAll(path, QByteArray("abcdefg")));
    RecordFileReader reader(path);
    QCOMPARE(reader.read(3), QByteArray("abc"));
    QCOMPARE(reader.read(3), QByteArray("def"));
    QVERIFY(!reader.atEnd());
    // Seven bytes hold two records of three and leave "g". The reader is not at its end, yet the
    // next read fails instead of returning a short record.
    QCOMPARE(failureOf([&] { reader.read(3); }), QStringLiteral("Stream read error"));
    QVERIFY(failureOf([&] { RecordFileReader missing(dir.filePath("none")); }).startsWith("Cannot open file"));
}

void FileFormatsTest::replaceFileKeepsOldFileOnFailure()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.txt");
    QVERIFY(writeAll(path, "old"));
    replaceFile(path, "new");
    QCOMPARE(readAll(path), QByteArray("new"));
    // The target is a folder, which a file cannot replace, so the call must report a failure.
    QVERIFY(!failureOf([&] { replaceFile(dir.path(), "x"); }).isEmpty());
    QCOMPARE(readAll(path), QByteArray("new"));
    // A single entry shows that replacing keep.txt left no helper file beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.txt"});
}

TEVRIN_TEST_MAIN(FileFormatsTest)
#include "test_file_formats.moc"
