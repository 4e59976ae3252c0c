/*
 * Checks how the main window's size and place are read from window.ini at start and written back
 * at closing. QSettings serves as the measure: the helpers let it read or write a scratch file,
 * and geometryInIni() and iniWithGeometry() must agree with it byte for byte. Other tests put a
 * file in the program's folder, start the program and look at the window, with the default size
 * expected when the file is unusable or too long. The last two close the window and check that the
 * file is replaced whole, or left as it was when writing fails.
 */
#include "support/TestMain.h"
#include "support/view/TestProgram.h"

#include "core/FileReading.h"
#include "core/WindowPlacementFile.h"
#include "ui/WindowPlacement.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

const QString PlacementFile = QStringLiteral("\\window.ini");

// window.ini as the release before wrote it through QSettings, the window at 70,40 and
// 900 by 640; and the same window maximized.
const QByteArray EarlierRelease = QByteArrayLiteral(
    "[MainWindow]\n"
    R"ini(geometry=@ByteArray(\x1\xd9\xd0\xcb\0\x3\0\0\0\0\0\x44\0\0\0&\0\0\x3\xcb\0\0\x2\xa9\0\0\0\x46\0\0\0(\0\0\x3\xc9\0\0\x2\xa7\0\0\0\0\0\0\0\0\x3 \0\0\0\x46\0\0\0(\0\0\x3\xc9\0\0\x2\xa7))ini"
    "\n");
// The bytes that the escaped text above stands for. The two are compared with each other, so they
// have to be changed together.
const QByteArray EarlierGeometry = QByteArray::fromHex(
    "01d9d0cb000300000000004400000026000003cb000002a90000004600000028000003c9000002a7000000000000000003200000004600"
    "000028000003c9000002a7");
const QByteArray EarlierMaximized = QByteArrayLiteral(
    "[MainWindow]\n"
    R"ini(geometry=@ByteArray(\x1\xd9\xd0\xcb\0\x3\0\0\0\0\0\0\0\0\0\0\0\0\x3\x1f\0\0\x3\x1f\0\0\0\x46\0\0\0(\0\0\x3\xc9\0\0\x2\xa7\0\0\0\0\x2\0\0\0\x3 \0\0\0\x2\0\0\0\x2\0\0\x3\x1d\0\0\x3\x1d))ini"
    "\n");
const QByteArray EarlierMaximizedGeometry = QByteArray::fromHex(
    "01d9d0cb0003000000000000000000000000031f0000031f0000004600000028000003c9000002a70000000002000000032000000002"
    "000000020000031d0000031d");
const QRect EarlierPlace(70, 40, 900, 640);
// The size the window has when no placement was taken from the file.
const QSize DefaultSize(1040, 680);

// An unreadable or missing file gives an empty array, the same as an empty file.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What QSettings makes of the text: the geometry when the value is a byte array.
QByteArray readByQSettings(const QByteArray& text)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("window.ini"));
    QFile file(path);
    // Stops the run at once: an empty result would pass for "no geometry found" and could make a
    // comparison succeed wrongly.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    // Closed first, so that the bytes are on disk before QSettings opens the same path.
    file.close();
    const QVariant value = QSettings(path, QSettings::IniFormat).value(QStringLiteral("MainWindow/geometry"));
    // The type is checked because toByteArray() would also convert a plain string. A value such as
    // @String(ab), or a list, therefore gives an empty array.
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

QByteArray writtenByQSettings(const QByteArray& geometry)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("window.ini"));
    // The QSettings object is a temporary that ends with this statement, and its destructor writes
    // the file; only then can bytesOf() read it.
    QSettings(path, QSettings::IniFormat).setValue(QStringLiteral("MainWindow/geometry"), geometry);
    return bytesOf(path);
}

// Files a replacement may leave beside window.ini. Hidden ones are listed too, so none is missed.
QStringList leftTemporaries(const TestProgram& program)
{
    return QDir(program.folder.path()).entryList({QStringLiteral("~tevrin*")}, QDir::Files | QDir::Hidden);
}

// Bytes the process has read so far, from any file.
qint64 bytesReadSoFar()
{
#ifdef Q_OS_LINUX
    QFile io(QStringLiteral("/proc/self/io"));
    if (io.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : io.readAll().split('\n')) {
            // The count follows the six characters of "rchar:", so "rchar: 1234" gives 1234. It
            // covers what read calls returned, including data served from the cache. On other
            // systems the function gives 0 and a difference of two calls is 0 too.
            if (line.startsWith("rchar:"))
                return line.mid(6).trimmed().toLongLong();
        }
    }
#endif
    return 0;
}

// While it lives, the file cannot be replaced: on Linux every write fails as past a size limit,
// which holds for root as well; on Windows the file is read-only.
class WritesRefused {
public:
    explicit WritesRefused(const QString& path) : m_path(path)
    {
#ifdef Q_OS_LINUX
        getrlimit(RLIMIT_FSIZE, &m_limit);
        // Going past the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored, the write merely returns an error, which is the case to be tested.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = m_limit;
        // Only the soft limit drops to 0. The hard limit stays, so the destructor can raise the
        // soft one again without special rights. The limit holds for the whole process, so the
        // object should live no longer than the step under test.
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
#else
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadUser);
#endif
    }
    ~WritesRefused()
    {
#ifdef Q_OS_LINUX
        // The limit is lifted before the old handler returns, so there is no moment when a write
        // could still raise the signal with its default effect.
        setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_handler);
#else
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
#endif
    }

private:
    QString m_path;
#ifdef Q_OS_LINUX
    // The limit and the handler as they were before, kept for the destructor to put back.
    rlimit m_limit{};
    void (*m_handler)(int) = nullptr;
#endif
};

} // namespace

// The main window's size and place in window.ini: read as the release before wrote it, bounded,
// and replaced whole at closing.
class WindowPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void earlierReleaseFileRead_data();
    void earlierReleaseFileRead();
    void writtenAsQSettingsWrites_data();
    void writtenAsQSettingsWrites();
    void readAsQSettingsReads_data();
    void readAsQSettingsReads();
    void sizeBound_data();
    void sizeBound();
    void unusableFileIgnored_data();
    void unusableFileIgnored();
    void closingReplacesFileWhole();
    void failedSaveKeepsOldFile();
};

void WindowPlacementTest::earlierReleaseFileRead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("geometry");
    QTest::addColumn<bool>("maximized");
    QTest::newRow("as written on Linux") << EarlierRelease << EarlierGeometry << false;
    // replace() changes the array it is called on, so it works on a copy and leaves the shared
    // constant alone.
    QTest::newRow("as written on Windows") << QByteArray(EarlierRelease).replace("\n", "\r\n") << EarlierGeometry << false;
    QTest::newRow("maximized") << EarlierMaximized << EarlierMaximizedGeometry << true;
}

// Checks the reading twice: the text alone first, then a program started with the file. A failure
// so shows whether the parsing or the placing is wrong.
void WindowPlacementTest::earlierReleaseFileRead()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, geometry);
    QFETCH(bool, maximized);
    QCOMPARE(geometryInIni(file), geometry);

    TestProgram program;
    program.writeFile(PlacementFile, file);
    program.start();
    QCOMPARE(program.form1()->isMaximized(), maximized);
    // A maximized window takes its size from the screen, so only the normal window has a fixed
    // rectangle to compare.
    if (!maximized)
        QCOMPARE(program.form1()->geometry(), EarlierPlace);
    QVERIFY(program.dialogs.boxes.isEmpty());
}

void WindowPlacementTest::writtenAsQSettingsWrites_data()
{
    QTest::addColumn<QByteArray>("geometry");
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += char(b);
    QTest::newRow("a real geometry") << EarlierGeometry;
    QTest::newRow("every byte value") << everyByte;
    // NUL "1a" 0x7F "F" 0x01 "b9" 0xFF "0"
    QTest::newRow("hex digits after numeric escapes") << QByteArray::fromHex("0031617f46016239ff30");
    QTest::newRow("quotes and backslashes") << QByteArray("a\"b\\c\\\"");
    QTest::newRow("separators make it quoted") << QByteArray("a;b,c=d");
    QTest::newRow("spaces at both ends") << QByteArray(" x ");
    QTest::newRow("line breaks") << QByteArray("\r\n\n\r");
    QTest::newRow("empty") << QByteArray();
}

// The expected text comes from QSettings at run time rather than from a constant, so it follows
// the line ends QSettings uses on the platform. The second check reads that text back to the same
// bytes.
void WindowPlacementTest::writtenAsQSettingsWrites()
{
    QFETCH(QByteArray, geometry);
    const QByteArray written = writtenByQSettings(geometry);
    QCOMPARE(iniWithGeometry(geometry), written);
    QCOMPARE(geometryInIni(written), geometry);
}

// Files an older copy or a hand edit may leave: whatever QSettings took from them, and only that.
void WindowPlacementTest::readAsQSettingsReads_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("byte order mark, comments, spaces around =")
        << QByteArray("\xEF\xBB\xBF; placement\r\n[MainWindow]\r\n  geometry  =  @ByteArray(ab)  ; trailing\r\n");
    QTest::newRow("names in another case") << QByteArray("[mainwindow]\nGEOMETRY=@ByteArray(ab)\n");
    QTest::newRow("escaped names") << QByteArray("[Main%57indow]\ngeo%6Detry=@ByteArray(ab)\n");
    QTest::newRow("other sections and keys around")
        << QByteArray("[General]\ngeometry=@ByteArray(no)\n[MainWindow]\nstate=@ByteArray(no)\ngeometry=@ByteArray(yes)\n"
                      "[Other]\ngeometry=@ByteArray(no)\n");
    QTest::newRow("the last of a key counts")
        << QByteArray("[MainWindow]\ngeometry=@ByteArray(first)\n[Other]\n[MainWindow]\ngeometry=@ByteArray(last)\n");
    QTest::newRow("quoted over a line break") << QByteArray("[MainWindow]\ngeometry=\"@ByteArray(a,\nb;c)\"\n");
    QTest::newRow("quoted in parts") << QByteArray("[MainWindow]\ngeometry=\"@ByteArray(\" a \" b)\"\n");
    QTest::newRow("continued line") << QByteArray("[MainWindow]\ngeometry=@ByteArray(ab\\\r\ncd)\n");
    QTest::newRow("octal, long hex and unknown escapes")
        << QByteArray("[MainWindow]\ngeometry=@ByteArray(\\101\\7\\x0041\\q\\x\\?\\')\n");
    QTest::newRow("escape past a byte") << QByteArray("[MainWindow]\ngeometry=@ByteArray(\\x141)\n");
    QTest::newRow("raw UTF-8") << QByteArray("[MainWindow]\ngeometry=@ByteArray(\xc3\xa9\xd0\x96)\n");
    QTest::newRow("trailing spaces after an escape") << QByteArray("[MainWindow]\ngeometry=@ByteArray(a\\t)  \t\n");
    QTest::newRow("a list") << QByteArray("[MainWindow]\ngeometry=@ByteArray(a,b)\n");
    QTest::newRow("a text") << QByteArray("[MainWindow]\ngeometry=@String(ab)\n");
    QTest::newRow("not closed") << QByteArray("[MainWindow]\ngeometry=@ByteArray(ab\n");
    QTest::newRow("quote not closed") << QByteArray("[MainWindow]\ngeometry=\"@ByteArray(ab)\n[Other]\nx=1\n");
    QTest::newRow("section not closed") << QByteArray("[MainWindow\ngeometry=@ByteArray(ab)\n");
    QTest::newRow("key without value") << QByteArray("[MainWindow]\ngeometry\n");
    QTest::newRow("ends in a backslash") << QByteArray("[MainWindow]\ngeometry=@ByteArray(ab)\\");
    // The length is given because the data begins with a NUL byte, where a plain C string would
    // end.
    QTest::newRow("not text") << QByteArray("\x00\xff[\x01=\"\\", 6);
}

// No row states its expected result: QSettings gives it. Where it finds no byte array, the
// expected geometry is empty, so the same comparison covers both text that is read and text that
// is turned down.
void WindowPlacementTest::readAsQSettingsReads()
{
    QFETCH(QByteArray, text);
    QCOMPARE(geometryInIni(text), readByQSettings(text));
}

// The bound itself is still accepted; one byte more is not.
void WindowPlacementTest::sizeBound_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("placed");
    QTest::newRow("at the bound") << FileBounds::WindowPlacement << true;
    QTest::newRow("one byte over") << FileBounds::WindowPlacement + 1 << false;
    QTest::newRow("300 MB") << 300 * FileBounds::MiB << false;
}

void WindowPlacementTest::sizeBound()
{
    QFETCH(qint64, size);
    QFETCH(bool, placed);
    TestProgram program;
    if (size <= FileBounds::WindowPlacement) {
        // The placement, then one comment line up to the size.
        QByteArray file = EarlierRelease + ';';
        // Fills up to exactly the wanted size; the ";" that opens the comment is already counted
        // in file.size().
        file += QByteArray(size - file.size(), 'x');
        program.writeFile(PlacementFile, file);
    } else {
        program.writeFile(PlacementFile, EarlierRelease);
        // The good placement stays at the start and zero bytes follow, so the window could be
        // placed if the length were not checked.
        QVERIFY(QFile::resize(program.path(PlacementFile), size)); // sparse: costs no disk
    }

    const qint64 readBefore = bytesReadSoFar();
    program.start();
    // The count takes in every file that start() reads, so 16 MiB leaves room for the others while
    // still catching a 300 MB file read whole.
    QVERIFY2(bytesReadSoFar() - readBefore < 16 * FileBounds::MiB, "the file was read");
    QCOMPARE(program.form1()->geometry() == EarlierPlace, placed);
    if (!placed)
        QCOMPARE(program.form1()->size(), DefaultSize);
    QVERIFY(program.dialogs.boxes.isEmpty());
}

// Where folder is true, a directory named window.ini takes the file's place and the file column is
// not used.
void WindowPlacementTest::unusableFileIgnored_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("folder");
    QTest::newRow("not a geometry") << QByteArray("[MainWindow]\ngeometry=@ByteArray(\\x1\\xd9\\xd0\\xcb\\0\\x3)\n")
                                    << false;
    QTest::newRow("cut short") << EarlierRelease.left(EarlierRelease.size() / 2) << false;
    QTest::newRow("binary") << QByteArray::fromHex("00ff5b4d61696e57696e646f775d0a3d40") << false;
    QTest::newRow("a folder") << QByteArray() << true;
}

// An unusable file costs the user only the remembered place: the window opens at its default size,
// not maximized, and no box appears.
void WindowPlacementTest::unusableFileIgnored()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, folder);
    TestProgram program;
    if (folder)
        QVERIFY(QDir().mkdir(program.path(PlacementFile)));
    else
        program.writeFile(PlacementFile, file);
    program.start();
    QCOMPARE(program.form1()->size(), DefaultSize);
    QVERIFY(!program.form1()->isMaximized());
    QVERIFY(program.dialogs.boxes.isEmpty());
}

void WindowPlacementTest::closingReplacesFileWhole()
{
    TestProgram program;
    // Longer than what replaces it, so a write in place would leave its tail.
    program.writeFile(PlacementFile, EarlierMaximized + ';' + QByteArray(10000, 'x') + '\n');
    program.start();
    program.show();
    // The file starts the window maximized, so it has to go back to normal before a rectangle of
    // its own can be set.
    program.form1()->showNormal();
    program.form1()->setGeometry(60, 50, 820, 610);
    // Lets the pending window events run, so the new rectangle has taken effect before the closing
    // saves it.
    QCoreApplication::processEvents();
    QVERIFY(program.form1()->close());

    const QByteArray geometry = program.form1()->saveGeometry();
    // Comparing the whole file shows both that the new geometry is in it and that nothing of the
    // longer old text is left behind.
    QCOMPARE(program.readFile(PlacementFile), writtenByQSettings(geometry));
    QCOMPARE(readByQSettings(program.readFile(PlacementFile)), geometry); // as an older copy reads it
    QCOMPARE(leftTemporaries(program), QStringList());
}

void WindowPlacementTest::failedSaveKeepsOldFile()
{
    TestProgram program;
    program.writeFile(PlacementFile, EarlierRelease);
    program.start();
    program.show();
    program.form1()->setGeometry(60, 50, 820, 610);
    QCoreApplication::processEvents();
    {
        // The inner block ends the refusal before the file is read back and the checks below run.
        const WritesRefused refused(program.path(PlacementFile));
        // A placement that cannot be saved must not hold the window open. The checks below add
        // that the old file keeps its bytes, no temporary stays behind and the user is not told.
        QVERIFY(program.form1()->close());
    }
    QCOMPARE(program.readFile(PlacementFile), EarlierRelease);
    QCOMPARE(leftTemporaries(program), QStringList());
    QVERIFY(program.dialogs.boxes.isEmpty());
}

TEVRIN_TEST_MAIN(WindowPlacementTest)
#include "test_window_placement.moc"
