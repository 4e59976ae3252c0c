/*
 * Tries replaceFile and replaceFiles on targets that can't be replaced and checks both the message
 * and what is left on disk. Each test works in a temporary folder of its own: it writes old
 * content, puts an obstacle in the way, catches the failure as text through failureOf, then
 * compares the contents and the folder's listing. The obstacle is an open handle on Windows, a
 * read-only file, or a folder under the target's name. One test removes the obstacle halfway and
 * expects the save to succeed.
 */
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include "core/SafeWrite.h"

#include <QDir>
#include <QTemporaryDir>

#include <thread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
// Another program's handle that lets others read and write the file but not delete or
// replace it, as editors and virus scanners often open files.
class HeldOpen {
public:
    // A failed open leaves INVALID_HANDLE_VALUE and raises nothing, so a test must check isHeld()
    // before it relies on the obstacle.
    explicit HeldOpen(const QString& path)
        : m_handle(CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), GENERIC_READ,
            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {}
    ~HeldOpen() { letGo(); }
    bool isHeld() const { return m_handle != INVALID_HANDLE_VALUE; }
    // May be called more than once: the handle is reset after closing, so the destructor finds
    // nothing to close after an explicit call.
    void letGo()
    {
        if (isHeld())
            CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle;
};
#endif

// Hidden files are listed too, so a forgotten temporary shows up, and sorting by name makes the
// list comparable. Folders are left out.
QStringList filesIn(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class SafeWriteTest : public QObject {
    Q_OBJECT
private slots:
    void fileHeldOpenElsewhereIsNotReplaced_data();
    void fileHeldOpenElsewhereIsNotReplaced();
    void fileLetGoWhileWaitingIsReplaced();
    void fileThatCannotBeWrittenRefused_data();
    void fileThatCannotBeWrittenRefused();
};

void SafeWriteTest::fileHeldOpenElsewhereIsNotReplaced_data()
{
    QTest::addColumn<bool>("inGroup");
    QTest::newRow("one file") << false;
    QTest::newRow("a group of two") << true;
}

// The old content stays, nothing of ours is left beside it, and the message names the file.
void SafeWriteTest::fileHeldOpenElsewhereIsNotReplaced()
{
#ifndef Q_OS_WIN
    QSKIP("Linux replaces a file that another program holds open");
#else
    QFETCH(bool, inGroup);
    QTemporaryDir dir;
    const QString held = dir.filePath("Вася.txt");
    const QString other = dir.filePath("other.txt");
    QVERIFY(writeAll(held, "old"));
    QVERIFY(writeAll(other, "other old"));
    HeldOpen holder(held);
    QVERIFY(holder.isHeld());

    // The free file comes first in the group, so a save that replaced files one by one in the
    // order given would have changed it before failing on the held one. The check of its old
    // content below would catch that.
    const QString message = failureOf([&] {
        if (inGroup)
            replaceFiles({{other, "other new"}, {held, "new"}});
        else
            replaceFile(held, "new");
    });
    QCOMPARE(message,
        QStringLiteral("Файл \"%1\" не сохранён: файл занят другой программой").arg(QDir::toNativeSeparators(held)));
    holder.letGo();
    QCOMPARE(readAll(held), QByteArray("old"));
    QCOMPARE(readAll(other), QByteArray("other old"));
    QCOMPARE(filesIn(dir), (QStringList{"other.txt", "Вася.txt"}));
#endif
}

void SafeWriteTest::fileLetGoWhileWaitingIsReplaced()
{
#ifndef Q_OS_WIN
    QSKIP("Linux replaces a file that another program holds open");
#else
    QTemporaryDir dir;
    const QString path = dir.filePath("held.txt");
    QVERIFY(writeAll(path, "old"));
    HeldOpen holder(path);
    QVERIFY(holder.isHeld());
    // The handle goes after about 200 ms, while replaceFile runs on this thread, so the save
    // passes only if it keeps trying at least that long.
    std::thread letGo([&] {
        Sleep(200);
        holder.letGo();
    });
    const QString message = failureOf([&] { replaceFile(path, "new"); });
    // Join before the first check: a failed QCOMPARE returns at once, and destroying a thread
    // still joinable ends the whole process.
    letGo.join();
    QCOMPARE(message, QString());
    QCOMPARE(readAll(path), QByteArray("new"));
    QCOMPARE(filesIn(dir), QStringList{"held.txt"});
#endif
}

void SafeWriteTest::fileThatCannotBeWrittenRefused_data()
{
    QTest::addColumn<bool>("folder"); // a folder in the file's place, else a read-only file
    QTest::addColumn<bool>("lineFileErrors");
    QTest::newRow("read-only, stream texts") << false << false;
    QTest::newRow("read-only, line-file texts") << false << true;
    QTest::newRow("folder, stream texts") << true << false;
    QTest::newRow("folder, line-file texts") << true << true;
}

// Refused as a write in place would be, with the system's own cause, and nothing changed.
void SafeWriteTest::fileThatCannotBeWrittenRefused()
{
    QFETCH(bool, folder);
    QFETCH(bool, lineFileErrors);
#ifndef Q_OS_WIN
    // Permission bits don't stop root, so the read-only rows would prove nothing; the folder rows
    // still run.
    if (!folder && geteuid() == 0)
        QSKIP("root may write into a read-only file");
    const QString cause = folder ? QStringLiteral("Is a directory") : accessDeniedText();
#else
    const QString cause = accessDeniedText(); // Windows refuses a folder opened as a file alike
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath("tableKP.txt");
    if (folder) {
        QVERIFY(QDir(dir.path()).mkdir("tableKP.txt"));
    } else {
        QVERIFY(writeAll(path, "old"));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther));
    }

    const QString message =
        failureOf([&] { replaceFile(path, "new", lineFileErrors ? WriteErrors::LineFile : WriteErrors::Stream); });
    if (!folder) {
        QCOMPARE(readAll(path), QByteArray("old"));
        // Windows refuses to delete a file marked read-only, so write permission comes back before
        // the temporary folder is cleared.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    }
    // Line-file texts carry neither path nor cause. Stream texts carry both: a folder on Linux
    // gives the path followed by "Is a directory".
    if (lineFileErrors)
        QCOMPARE(message, QStringLiteral("File access denied"));
    else
        QCOMPARE(message, QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), cause));
    QCOMPARE(QFileInfo(path).isDir(), folder);
    // filesIn lists no folders, so the folder rows expect an empty list; any name in it would be a
    // leftover.
    QCOMPARE(filesIn(dir), folder ? QStringList() : QStringList{"tableKP.txt"});
}

TEVRIN_TEST_MAIN(SafeWriteTest)
#include "test_safe_write.moc"
