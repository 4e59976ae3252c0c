/*
 * Feeds the program's file readers things they must refuse: a folder, a file over its size bound,
 * a missing file, a pipe and an endless device. Most tests pick a reader by its name in one shared
 * table, run it on a path in a temporary folder and look at the message of the failure. An empty
 * message stands for a read that succeeded. The names in the data rows must therefore match the
 * keys of that table exactly.
 */
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include "core/CredentialStore.h"
#include "core/FileReading.h"
#include "core/LineFile.h"
#include "core/LineList.h"
#include "core/MemoText.h"
#include "core/ProgramFolder.h"
#include "core/RecordFile.h"
#include "ftp/FtpSettings.h"
#include "ledgers/MeritTable.h"
#include "ledgers/NewsText.h"
#include "members/MemberProfile.h"
#include "members/RememberedSignIn.h"
#include "orders/OrderFile.h"
#include "staff/StaffAccounts.h"
#include "tax/TaxCollection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <map>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

// Each reader of the program, given the path of its file; the folder holds the file.
using Reader = std::function<void(const QString& folder, const QString& path)>;

// Built at the first call and shared by all tests. The data rows choose an entry by its key, and
// at() throws for a key that is not there.
const std::map<QString, Reader>& readers()
{
    // Static, so the lambdas below can use it without capturing it and it outlives each call. The
    // FTP settings and the remembered sign-in share this one store.
    static MemoryCredentialStore store;
    // Most entries open the path they are given. The last two ignore it and look for their own
    // file in the folder, so a test must place its obstacle under the name that reader uses.
    static const std::map<QString, Reader> table = {
        {"line file", [](const QString&, const QString& path) { LineFileReader reader(path); }},
        {"line list", [](const QString&, const QString& path) { loadLineList(path); }},
        {"memo text", [](const QString&, const QString& path) { loadMemoText(path, NewsFileBound); }},
        {"record file", [](const QString&, const QString& path) { RecordFileReader reader(path); }},
        {"merit table", [](const QString&, const QString& path) { readMeritTable(path); }},
        {"profile", [](const QString&, const QString& path) { readMemberProfile(path); }},
        {"collection", [](const QString&, const QString& path) { TaxCollectionReader reader(path); }},
        {"order", [](const QString&, const QString& path) { OrderFile::read(path); }},
        {"staff settings", [](const QString&, const QString& path) { StaffAccounts::load(path); }},
        {"FTP settings",
            [](const QString& folder, const QString&) { FtpSettingsFile(ProgramFolder(folder), store).load(); }},
        {"remembered sign-in",
            [](const QString& folder, const QString&) { RememberedSignIn(ProgramFolder(folder), store).read(); }},
    };
    return table;
}

// The messages quote paths with the platform's separators, while filePath() joins with "/";
// without the conversion the comparisons would fail on Windows.
QString nativeIn(const QTemporaryDir& dir, const QString& name)
{
    return QDir::toNativeSeparators(dir.filePath(name));
}

// Windows refuses a folder opened as a file as it refuses any file it may not open.
QString folderCause()
{
#ifdef Q_OS_WIN
    return accessDeniedText();
#else
    // The system's own text for EISDIR, so the comparison holds only where system messages are not
    // translated.
    return QStringLiteral("Is a directory");
#endif
}

} // namespace

class FileReadingTest : public QObject {
    Q_OBJECT
private slots:
    void folderInPlaceOfFile_data();
    void folderInPlaceOfFile();
    void bounds_data();
    void bounds();
    void missingFileKeepsItsCause();
    void noPlainFileIsRefused_data();
    void noPlainFileIsRefused();
};

void FileReadingTest::folderInPlaceOfFile_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("fileName");
    // Chooses the expected message: true for readers that say only "File access denied", false for
    // those that quote the path and the cause.
    QTest::addColumn<bool>("lineFileErrors");

    QTest::newRow("line file") << "line file"
                               << "zakaz.txt" << true;
    QTest::newRow("line list") << "line list"
                               << "resi.txt" << false;
    QTest::newRow("memo text") << "memo text"
                               << "news.txt" << false;
    QTest::newRow("record file") << "record file"
                                 << "record" << false;
    QTest::newRow("merit table") << "merit table"
                                 << "tableKP.txt" << false;
    QTest::newRow("profile") << "profile"
                             << "Ник.txt" << false;
    QTest::newRow("collection") << "collection"
                                << "сбор" << false;
    QTest::newRow("order") << "order"
                           << "01.02.2024Ник.txt" << true;
    QTest::newRow("staff settings") << "staff settings"
                                    << "staff.ini" << false;
    // This reader and the next one choose the file name themselves, so the folder must be called
    // exactly "FTP.txt" or "log" to stand in their way.
    QTest::newRow("FTP settings") << "FTP settings"
                                  << "FTP.txt" << true;
    QTest::newRow("remembered sign-in") << "remembered sign-in"
                                        << "log" << true;
}

// A folder where the file should be is named as what it is, not as a missing file.
void FileReadingTest::folderInPlaceOfFile()
{
    QFETCH(QString, reader);
    QFETCH(QString, fileName);
    QFETCH(bool, lineFileErrors);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(fileName));
    const QString message = failureOf([&] { readers().at(reader)(dir.path(), dir.filePath(fileName)); });
    if (lineFileErrors)
        QCOMPARE(message, QStringLiteral("File access denied"));
    else
        QCOMPARE(message, QStringLiteral("Cannot open file \"%1\". %2").arg(nativeIn(dir, fileName), folderCause()));
}

void FileReadingTest::bounds_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<QString>("boundText");
    // True adds a second run at exactly the bound, which must succeed; rows with false check the
    // refusal alone.
    QTest::addColumn<bool>("readAtBound");

    QTest::newRow("line file") << "line file" << FileBounds::LineFile << "16 МБ" << false;
    QTest::newRow("line list") << "line list" << FileBounds::LineList << "16 МБ" << false;
    QTest::newRow("merit table") << "merit table" << FileBounds::MeritTable << "64 МБ" << false;
    QTest::newRow("order") << "order" << FileBounds::Order << "256 КБ" << true;
    // The bound is an argument of loadMemoText, so this row and the "memo text" entry of readers()
    // must use the same constant. 2000000 is no multiple of 1024 (it gives 1953.125), and the
    // message states it in bytes.
    QTest::newRow("news") << "memo text" << NewsFileBound << "2000000 байт" << true;
    QTest::newRow("staff settings") << "staff settings" << FileBounds::StaffSettings << "64 КБ" << true;
}

// One byte over its kind's bound, a file is refused before it is read, by a message that names it.
void FileReadingTest::bounds()
{
    QFETCH(QString, reader);
    QFETCH(qint64, bound);
    QFETCH(QString, boundText);
    QFETCH(bool, readAtBound);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("большой.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(bound + 1)); // sparse: the size costs no writing
    file.close();
    QCOMPARE(failureOf([&] { readers().at(reader)(dir.path(), path); }),
        QStringLiteral("Файл \"%1\" слишком велик: больше %2. Файл не открыт.")
            .arg(QDir::toNativeSeparators(path), boundText));

    // The bound itself is allowed: bound + 1 bytes were refused above, and the same file cut by
    // one byte must be read without a message. It holds nothing but zero bytes, which these
    // readers have to accept.
    if (readAtBound) {
        QVERIFY(QFile::resize(path, bound));
        QCOMPARE(failureOf([&] { readers().at(reader)(dir.path(), path); }), QString());
    }
}

// Absence is worded by reader: a line list quotes the path and the cause, while a line file gives
// a short text.
void FileReadingTest::missingFileKeepsItsCause()
{
    QTemporaryDir dir;
    QCOMPARE(failureOf([&] { loadLineList(dir.filePath("resi.txt")); }),
        QStringLiteral("Cannot open file \"%1\". %2").arg(nativeIn(dir, "resi.txt"), missingFileText()));
    QCOMPARE(failureOf([&] { LineFileReader reader(dir.filePath("zakaz.txt")); }), QStringLiteral("File not found"));
    // The folder "missing" was never made, and the line file reader tells that apart from a file
    // absent in an existing folder.
    QCOMPARE(failureOf([&] { LineFileReader reader(dir.filePath("missing/zakaz.txt")); }),
        QStringLiteral("Invalid filename"));
}

void FileReadingTest::noPlainFileIsRefused_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("kind");
    // Rows come from the reader table itself, two for each of its 11 entries, so 22 in all. A new
    // reader is covered at once, but if it chooses its own file name, that name must join the list
    // in noPlainFileIsRefused().
    for (const auto& [reader, read] : readers()) {
        Q_UNUSED(read);
        for (const QString& kind : {QStringLiteral("pipe"), QStringLiteral("endless device")})
            QTest::addRow("%s, %s", qPrintable(reader), qPrintable(kind)) << reader << kind;
    }
}

// A pipe would hold the start up for ever and a device would never end: neither is read.
void FileReadingTest::noPlainFileIsRefused()
{
#ifdef Q_OS_WIN
    QSKIP("Windows has no pipes or devices by a name in a folder");
#else
    QFETCH(QString, reader);
    QFETCH(QString, kind);
    QTemporaryDir dir;
    // Every name gets a pipe or device, because the readers that ignore the path open a name of
    // their own. With only "Ник.txt" in place they would find no file and fail for the wrong
    // reason.
    const QStringList names{"zakaz.txt", "resi.txt", "news.txt", "record", "tableKP.txt", "Ник.txt", "сбор",
        "01.02.2024Ник.txt", "staff.ini", "FTP.txt", "log"};
    for (const QString& name : names) {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        // Opening a pipe for reading waits until someone opens it for writing, and nobody does
        // here. A reader that simply opened it would hang the test instead of failing it.
        if (kind == u"pipe")
            QCOMPARE(mkfifo(path.constData(), 0600), 0);
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(name)));
    }
    const QString path = dir.filePath(QStringLiteral("Ник.txt"));
    // The wording differs between readers, so only the presence of a message is checked.
    QVERIFY(!failureOf([&] { readers().at(reader)(dir.path(), path); }).isEmpty());
#endif
}

TEVRIN_TEST_MAIN(FileReadingTest)
#include "test_file_reading.moc"
