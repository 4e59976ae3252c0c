// Every save under failing file calls, a full disk and a kill: the files on disk are always
// the old ones or the new ones, whole, and a failure is always reported.
//
// The faults come from a preloaded shim rather than a seam in the program, so the calls that
// fail are the real ones the program makes, Qt's included, and a kill really stops it there.
#include "core/SafeWrite.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <map>

namespace {

using Snapshot = std::map<QString, QByteArray>;

// The order counts as well as the names: everyKindHasItsEntry compares this list with
// TEVRIN_FAULT_KIND_ENTRIES as two ordered lists, so a new kind goes into both at the same
// position.
const QStringList Kinds = {"merit", "catalogue", "crafts", "loans", "news", "tax", "order", "profile", "nick", "log",
    "ftp", "download", "catalogue-download"};
// One run may take a few kinds (TEVRIN_FAULT_KINDS=merit,news): ctest gives each kind its own
// entry, so the kinds run side by side.
QStringList wantedKinds()
{
    // Unset or empty means all kinds. Names are split at commas and not trimmed, so "merit, news"
    // yields " news", which initTestCase refuses as unknown.
    const QString wanted = qEnvironmentVariable("TEVRIN_FAULT_KINDS");
    return wanted.isEmpty() ? Kinds : wanted.split(u',');
}

// Each name is handed to the shim as TEVRIN_FAULT_CALL. The kill rows pass "any" instead of a name
// from this list.
const QStringList Calls = {"open", "write", "fsync", "rename", "close", "link", "unlink"};

// A default Fault has an empty call, which makes faultEnvironment leave the shim out, so the run
// is undisturbed. The tests count nth from 1.
struct Fault {
    QString call;
    int nth = 0;
    int error = EIO;
    QString kill; // "before", "after" or empty
};

// What one child process did. The loops over nth depend on hit: once a run ends without it, the
// program made fewer calls than nth and there is nothing left to fail.
struct Run {
    bool crashed = false;
    int exitCode = 0;
    QStringList errors; // texts of the error boxes
    QStringList others; // every other box
    bool hit = false;
    // Standard output followed by standard error; the box lists above are taken from standard
    // output alone.
    QString output;
};

// The trailing slash keeps a sibling such as "backup2" from matching, and copiesAreOldContent cuts
// off exactly this many characters to get back to the original name.
const QString CopiesFolder = QStringLiteral("backup/");

// Every file below the folder but our own temporary ones, which are counted apart. The kept
// copies of replaced files are named by their order, as their own names carry the time.
Snapshot snapshot(const QString& folder, QStringList* temporaries = nullptr)
{
    // Keys are paths relative to the folder, so snapshots of different folders can be compared
    // directly.
    Snapshot files;
    std::map<QString, QStringList> copies; // by the folder of one file's copies
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (isOwnTemporaryName(it.fileName())) {
            if (temporaries)
                temporaries->append(path);
            continue;
        }
        // Two copies below "backup/a.txt/" end up as "backup/a.txt/#1" and "backup/a.txt/#2". With
        // their real names, two runs made at different times could not compare equal.
        const QString relative = QDir(folder).relativeFilePath(path);
        if (relative.startsWith(CopiesFolder) && relative.endsWith(u".bak"))
            copies[QFileInfo(relative).path()].append(path);
        else
            files[relative] = readAll(path);
    }
    for (auto& [copiesOfOne, paths] : copies) {
        // The paths share one folder, so sorting them sorts by file name, and the time in the name
        // decides which copy is #1.
        paths.sort();
        for (qsizetype i = 0; i < paths.size(); ++i)
            files[copiesOfOne + QStringLiteral("/#%1").arg(i + 1)] = readAll(paths[i]);
    }
    return files;
}

const QString ServerStateFile = QStringLiteral("FTP-state.txt");

// Takes its snapshot by value, as the two filters below do, so the caller's own stays complete.
Snapshot withoutServerState(Snapshot files)
{
    files.erase(ServerStateFile);
    return files;
}

Snapshot withoutBases(Snapshot files)
{
    std::erase_if(files, [](const auto& file) { return file.first.startsWith(QStringLiteral("FTP-base/")); });
    return files;
}

// Counted by difference: with 7 files of which 5 remain once the bases are dropped, there are 2
// bases.
std::size_t baseCount(const Snapshot& files)
{
    return files.size() - withoutBases(files).size();
}

Snapshot withoutCopies(Snapshot files)
{
    std::erase_if(files, [](const auto& file) { return file.first.startsWith(CopiesFolder); });
    return files;
}

// Each kept copy holds, whole, what its file held before the save.
bool copiesAreOldContent(const Snapshot& files, const Snapshot& before)
{
    // The key "backup/a.txt/#1" has the path "backup/a.txt", and cutting the 7 characters of
    // "backup/" leaves "a.txt" to look up in the old snapshot. A copy whose original did not exist
    // before fails the check, and so does a file lying directly in the copies folder.
    for (const auto& [name, bytes] : files) {
        if (!name.startsWith(CopiesFolder))
            continue;
        const QString original = QFileInfo(name).path().mid(CopiesFolder.size());
        const auto old = before.find(original);
        if (old == before.end() || old->second != bytes)
            return false;
    }
    return true;
}

QStringList temporariesIn(const QString& folder)
{
    QStringList temporaries;
    snapshot(folder, &temporaries);
    return temporaries;
}

void copyFolder(const QString& from, const QString& to)
{
    // The target is emptied first because QFile::copy refuses to overwrite, and files left from an
    // earlier run would otherwise show up in the next snapshot.
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(path);
        // A folder is listed before its contents, so it exists by the time its files are copied.
        // Empty folders are carried over too.
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

QProcessEnvironment faultEnvironment(const QString& folder, const Fault& fault, const QString& report)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // Preparation, undisturbed saves and restarts leave here, with only the offscreen platform set
    // so that no display is needed.
    if (fault.call.isEmpty())
        return environment;
    environment.insert("LD_PRELOAD", TEVRIN_FAULT_SHIM);
    environment.insert("TEVRIN_FAULT_DIR", folder);
    environment.insert("TEVRIN_FAULT_CALL", fault.call);
    environment.insert("TEVRIN_FAULT_NTH", QString::number(fault.nth));
    environment.insert("TEVRIN_FAULT_ERRNO", QString::number(fault.error));
    environment.insert("TEVRIN_FAULT_REPORT", report);
    if (!fault.kill.isEmpty())
        environment.insert("TEVRIN_FAULT_KILL", fault.kill);
    return environment;
}

// Runs one program to its end and gathers what the tests judge. A program that cannot start or is
// still running after 60 seconds stops the whole test binary through qFatal, since no row could
// say anything useful after that.
Run runProcess(const QString& program, const QStringList& arguments, const QString& folder, const Fault& fault,
    const QByteArray& input = QByteArray(), const QStringList& extraEnvironment = {})
{
    // A new folder for each run, outside the one under test: the report cannot be left from an
    // earlier run and does not appear in a snapshot. It is deleted on return, so hit has to be
    // read before then.
    QTemporaryDir reportFolder;
    const QString report = reportFolder.filePath("report");
    QProcess process;
    QProcessEnvironment environment = faultEnvironment(folder, fault, report);
    // Split at the first "=" only, so "A=b=c" sets A to "b=c". These pairs go in last and replace
    // a variable of the same name.
    for (const QString& pair : extraEnvironment)
        environment.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted())
        qFatal("cannot start %s", qPrintable(program));
    process.write(input);
    // Closing the channel gives the program an end of input after the given bytes, so one that
    // reads on does not wait until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        qFatal("%s did not end", qPrintable(program));
    Run run;
    // The exit code means something only after a normal exit, which is why the tests look at
    // crashed along with it or before it.
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    // One line is one box: "E|text" goes to errors as "text", and a line with another
    // two-character prefix goes to others without it.
    for (const QString& line : run.output.split(u'\n', Qt::SkipEmptyParts))
        (line.startsWith(u"E|") ? run.errors : run.others).append(line.mid(2));
    // Added after the lines were sorted, so warnings on standard error are not counted as boxes
    // but still appear in failure messages.
    run.output += QString::fromLocal8Bit(process.readAllStandardError());
    run.hit = QFileInfo::exists(report);
    return run;
}

// An empty kind is left off the command line altogether; the restarts use this, as they concern
// the folder and not one kind of save.
Run runHelper(const QString& mode, const QString& folder, const QString& kind, const Fault& fault = {})
{
    QStringList arguments = {mode, folder};
    if (!kind.isEmpty())
        arguments.append(kind);
    return runProcess(TEVRIN_SAVE_HELPER, arguments, folder, fault);
}

// The words a failure with this error is reported in: our own, or the kept texts of a failed open.
bool namesCause(const QString& text, int error)
{
    QStringList words;
    switch (error) {
    case ENOSPC:
        words = {"диск заполнен", "No space left on device", "Disk full", "I/O error 28"};
        break;
    case EACCES:
        words = {"нет прав", "Permission denied", "File access denied"};
        break;
    // EIO lands here together with any code that has no case of its own, so another error in the
    // test tables needs a case before its wording can be told apart.
    default:
        words = {"ошибка ввода-вывода", "Input/output error", "I/O error 29"};
        break;
    }
    for (const QString& word : words)
        if (text.contains(word))
            return true;
    return false;
}

QString describe(const Snapshot& files)
{
    QStringList lines;
    for (const auto& [name, bytes] : files)
        lines.append(name + u'=' + QString::fromLatin1(bytes.toHex().left(40)));
    return lines.join(u' ');
}

} // namespace

// Runs the helper and the staff tool as separate processes on throwaway folders and compares the
// files they leave with snapshots of undisturbed runs. Qt Test calls the slots in the order
// declared and takes the rows of a test from the slot of the same name ending in _data. The
// references, the mounted disk and the folder counter are shared by all rows, so a row must not
// change a pristine folder.
class SaveFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyKindHasItsEntry();
    void failingCall_data();
    void failingCall();
    void killed_data();
    void killed();
    void fullDisk_data();
    void fullDisk();
    void staffFailingCall_data();
    void staffFailingCall();
    void staffOnFullDisk();

private:
    // Each kind's files before and after a save that nothing disturbed.
    struct Reference {
        QString pristine; // a prepared folder, copied for every run
        Snapshot before;
        Snapshot after;
    };
    // Built at the first request for a kind and kept. The returned reference stays valid while
    // other kinds are added, because a std::map does not move its elements.
    const Reference& reference(const QString& kind);
    QString freshCopy(const QString& kind);
    void checkRestartKeeps(const QString& folder, const Snapshot& expected);
    bool mountFullDisk();

    QTemporaryDir m_work;
    std::map<QString, Reference> m_references;
    // Empty until a mount has succeeded, which is how cleanupTestCase knows whether there is
    // anything to unmount.
    QString m_mount;
    // Shared by the kind runs and the staff runs, so the number in a folder name is not used
    // twice.
    int m_copies = 0;
};

void SaveFaultsTest::initTestCase()
{
    QVERIFY(m_work.isValid());
    QVERIFY2(QFile::exists(TEVRIN_FAULT_SHIM), TEVRIN_FAULT_SHIM);
    // A misspelt kind in the environment stops the run here, before any row is built around it.
    for (const QString& kind : wantedKinds())
        QVERIFY2(Kinds.contains(kind), qPrintable(QStringLiteral("no such kind: ") + kind));
}

// A kind without its ctest entry would never run there.
void SaveFaultsTest::everyKindHasItsEntry()
{
    QCOMPARE(QString::fromLatin1(TEVRIN_FAULT_KIND_ENTRIES).split(u','), Kinds);
}

void SaveFaultsTest::cleanupTestCase()
{
    // The mount point lies inside m_work, so it has to be released before that temporary folder is
    // deleted.
    if (!m_mount.isEmpty())
        QProcess::execute("umount", {m_mount});
}

const SaveFaultsTest::Reference& SaveFaultsTest::reference(const QString& kind)
{
    auto found = m_references.find(kind);
    if (found != m_references.end())
        return found->second;
    Reference reference;
    reference.pristine = m_work.filePath("pristine-" + kind);
    QDir().mkpath(reference.pristine);
    if (runHelper("prepare", reference.pristine, kind).exitCode != 0)
        qFatal("cannot prepare %s", qPrintable(kind));
    reference.before = snapshot(reference.pristine);
    const QString clean = m_work.filePath("clean-" + kind);
    // The undisturbed save works on a copy, which leaves the pristine folder in its old state for
    // freshCopy.
    copyFolder(reference.pristine, clean);
    const Run run = runHelper("save", clean, kind);
    if (!run.errors.isEmpty() || run.crashed)
        qFatal("the undisturbed save of %s failed: %s", qPrintable(kind), qPrintable(run.output));
    reference.after = snapshot(clean);
    // Old and new have to differ, or the checks for "still old" and "already new" would both pass
    // whatever a disturbed save did.
    if (reference.after == reference.before || !temporariesIn(clean).isEmpty())
        qFatal("the undisturbed save of %s changed nothing or left temporaries", qPrintable(kind));
    if (!copiesAreOldContent(reference.after, reference.before))
        qFatal("the undisturbed save of %s kept a copy of something else", qPrintable(kind));
    return m_references.emplace(kind, reference).first->second;
}

QString SaveFaultsTest::freshCopy(const QString& kind)
{
    const QString folder = m_work.filePath(QStringLiteral("run%1").arg(++m_copies));
    copyFolder(reference(kind).pristine, folder);
    return folder;
}

// Starts the program undisturbed on what a save left behind. The start may remove leftover
// temporaries but must bring the files to the expected state, kept copies included.
void SaveFaultsTest::checkRestartKeeps(const QString& folder, const Snapshot& expected)
{
    const Run start = runHelper("start", folder, QString());
    QVERIFY2(!start.crashed, qPrintable(start.output));
    QCOMPARE(temporariesIn(folder), QStringList());
    QCOMPARE(describe(snapshot(folder)), describe(expected));
}

void SaveFaultsTest::failingCall_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("error");
    // With all 13 kinds, 7 calls and 3 errors this makes 273 rows. Only the first pair names its
    // type; the braced ones after it take the type deduced from it.
    for (const QString& kind : wantedKinds())
        for (const QString& call : Calls)
            for (const auto& [name, error] : {std::pair{"ENOSPC", ENOSPC}, {"EIO", EIO}, {"EACCES", EACCES}})
                QTest::addRow("%s %s %s", qPrintable(kind), qPrintable(call), name) << kind << call << error;
}

// Each call of the kind fails in turn, one per run, until the save makes no more of them.
void SaveFaultsTest::failingCall()
{
    QFETCH(QString, kind);
    QFETCH(QString, call);
    QFETCH(int, error);
    const Reference& files = reference(kind);
    // If a save makes three writes, runs 1 to 3 each lose one of them and run 4 is not hit. That
    // last run must match the undisturbed result, and it ends the loop.
    for (int nth = 1;; ++nth) {
        const QString folder = freshCopy(kind);
        const Run run = runHelper("save", folder, kind, {call, nth, error, QString()});
        const QString context = QStringLiteral("call %1: %2").arg(nth).arg(run.output);
        // The helper exits with 0 even when the save failed; the failure is read from the error
        // boxes, so another exit code means the helper itself went wrong.
        QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(context));
        if (!run.hit) {
            QCOMPARE(describe(snapshot(folder)), describe(files.after));
            break;
        }
        // The base copy of a server file is kept after the transfer went well: one that cannot be
        // written is told to no one, and the files that came stay. Its own leftovers are swept
        // where the bases are next read.
        if (run.errors.isEmpty() && baseCount(snapshot(folder)) < baseCount(files.after)) {
            QCOMPARE(describe(withoutServerState(withoutBases(snapshot(folder)))),
                describe(withoutServerState(withoutBases(files.after))));
            // Filtering must change nothing: leftover temporaries are accepted below FTP-base and
            // nowhere else.
            QCOMPARE(temporariesIn(folder).filter(QStringLiteral("/FTP-base/")), temporariesIn(folder));
            continue;
        }
        // A temporary file that could not be removed after a save that worked is no failure.
        if (call == u"unlink" && run.errors.isEmpty()) {
            QCOMPARE(describe(snapshot(folder)), describe(files.after));
            checkRestartKeeps(folder, files.after);
            continue;
        }
        // Exactly one box: none would hide the failure, and two would report it twice. The box
        // must also name the injected cause and not just say that something failed.
        QVERIFY2(run.errors.size() == 1, qPrintable(context));
        QVERIFY2(run.others.isEmpty(), qPrintable(context));
        QVERIFY2(namesCause(run.errors.first(), error), qPrintable(context));
        // What this copy remembers of the server files is written after they have landed: its
        // failure is told, and the files that came stay.
        if (run.errors.first().contains(ServerStateFile)) {
            QCOMPARE(describe(withoutServerState(snapshot(folder))), describe(withoutServerState(files.after)));
            QCOMPARE(temporariesIn(folder), QStringList());
            continue;
        }
        // From here the save counts as failed as a whole, so the old files must be there even if
        // some calls before the nth one succeeded.
        QCOMPARE(describe(snapshot(folder)), describe(files.before));
        QCOMPARE(temporariesIn(folder), QStringList());
        checkRestartKeeps(folder, files.before);
        // A failed check inside checkRestartKeeps returns from that function only, so the loop has
        // to ask for itself before going on to the next call.
        if (QTest::currentTestFailed())
            return;
    }
}

void SaveFaultsTest::killed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("when");
    const QStringList killedKinds = {"catalogue", "merit", "nick"};
    bool any = false;
    for (const QString& kind : killedKinds) {
        // With the kinds divided among processes, a process may hold none of these three; the data
        // function then skips the test.
        if (!wantedKinds().contains(kind))
            continue;
        any = true;
        for (const char* when : {"before", "after"})
            QTest::addRow("%s, killed %s a call", qPrintable(kind), when) << kind << QString::fromLatin1(when);
    }
    if (!any)
        QSKIP("none of this run's kinds is killed");
}

// Killed at every file call in turn; the next start finds the old files or the new ones.
void SaveFaultsTest::killed()
{
    QFETCH(QString, kind);
    QFETCH(QString, when);
    const Reference& files = reference(kind);
    for (int nth = 1;; ++nth) {
        const QString folder = freshCopy(kind);
        // With "any" the counter runs over the different file calls together, so nth walks through
        // the save in the order it makes them.
        const Run run = runHelper("save", folder, kind, {QStringLiteral("any"), nth, 0, when});
        if (!run.hit) {
            QCOMPARE(describe(snapshot(folder)), describe(files.after));
            // The loop ends at the first nth that is not reached, so nth is one more than the
            // number of calls: 6 means five calls were made. A lower number would suggest that the
            // shim hardly saw the save.
            QVERIFY2(nth > 5, "the save made hardly any file calls");
            break;
        }
        QVERIFY2(run.crashed, qPrintable(QStringLiteral("call %1 was not killed").arg(nth)));
        // The files are judged after a restart because a killed program cannot clean up; clearing
        // its temporaries is left to the next start.
        const Run start = runHelper("start", folder, QString());
        QVERIFY2(!start.crashed, qPrintable(start.output));
        QCOMPARE(temporariesIn(folder), QStringList());
        // A kill between taking the copy and replacing the file leaves one copy too many.
        const Snapshot after = snapshot(folder);
        // Whole snapshots are compared, so a mixture of old and new files matches neither side and
        // fails.
        QVERIFY2(withoutCopies(after) == withoutCopies(files.before) || withoutCopies(after) == withoutCopies(files.after),
            qPrintable(QStringLiteral("killed %1 call %2: %3").arg(when).arg(nth).arg(describe(after))));
        QVERIFY2(copiesAreOldContent(after, files.before),
            qPrintable(QStringLiteral("killed %1 call %2: %3").arg(when).arg(nth).arg(describe(after))));
    }
}

// Mounts once and reuses the disk for later rows. After a failure m_mount stays empty, so the next
// row tries again and is skipped in its turn if that fails too.
bool SaveFaultsTest::mountFullDisk()
{
    if (!m_mount.isEmpty())
        return true;
    const QString mount = m_work.filePath("tmpfs");
    QDir().mkpath(mount);
    QProcess process;
    process.start("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mount});
    // waitForFinished also returns false when the mount command could not be started, so a system
    // without it takes the same way out.
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qInfo("A 64 KiB tmpfs cannot be mounted here (%s); the full-disk rows are skipped.",
            qPrintable(QString::fromLocal8Bit(process.readAllStandardError()).trimmed()));
        return false;
    }
    m_mount = mount;
    return true;
}

namespace {

// Takes every byte the disk has left.
void fillDisk(const QString& filler)
{
    QFile file(filler);
    // Unbuffered, so the result of each write tells what the disk accepted; a buffer would take
    // bytes for which there is no room.
    file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    const QByteArray page(4096, 'x');
    // Whole pages while they fit, then single bytes until one is refused, so that no remainder is
    // left for a small file.
    while (file.write(page) == page.size()) {
    }
    while (file.write("x", 1) == 1) {
    }
}

} // namespace

void SaveFaultsTest::fullDisk_data()
{
    QTest::addColumn<QString>("kind");
    for (const QString& kind : wantedKinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

void SaveFaultsTest::fullDisk()
{
    QFETCH(QString, kind);
    if (!mountFullDisk())
        QSKIP("no tmpfs");
    const Reference& files = reference(kind);
    const QString folder = m_mount + "/program";
    const QString filler = m_mount + "/filler";
    QFile::remove(filler);
    // The copy comes before the filler because it needs the room itself; only the save is meant to
    // find the disk full.
    copyFolder(files.pristine, folder);
    fillDisk(filler);
    const Run run = runHelper("save", folder, kind);
    // Removed before the checks, since a failed check returns at once and would leave the disk
    // full for the next row.
    QFile::remove(filler);
    QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.output));
    QVERIFY2(run.errors.size() == 1 && run.others.isEmpty(), qPrintable(run.output));
    QVERIFY2(namesCause(run.errors.first(), ENOSPC), qPrintable(run.output));
    QCOMPARE(describe(snapshot(folder)), describe(files.before));
    QCOMPARE(temporariesIn(folder), QStringList());
}

namespace {

// The staff tool reads the password from standard input and shows no boxes to sort, so its tests
// go by the exit code and the printed text.
Run runStaff(const QString& folder, const QString& role, const QString& user, const Fault& fault = {})
{
    Fault armed = fault;
    QStringList extra;
    // Set only together with a fault, so undisturbed runs get neither the shim nor this variable.
    if (!fault.call.isEmpty())
        extra.append("TEVRIN_FAULT_ARMED=1");
    return runProcess(TEVRIN_STAFF_TOOL, {"--folder", folder, role, user}, folder, armed, "password\n", extra);
}

} // namespace

void SaveFaultsTest::staffFailingCall_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("error");
    for (const QString& call : Calls)
        for (const auto& [name, error] : {std::pair{"ENOSPC", ENOSPC}, {"EIO", EIO}, {"EACCES", EACCES}})
            QTest::addRow("%s %s", qPrintable(call), name) << call << error;
}

void SaveFaultsTest::staffFailingCall()
{
    QFETCH(QString, call);
    QFETCH(int, error);
    const QString pristine = m_work.filePath("staff-pristine");
    // The tool itself creates the starting file in the first row that gets here; later rows find
    // it and only copy the folder.
    if (!QFileInfo::exists(pristine + "/staff.ini")) {
        QDir().mkpath(pristine);
        QCOMPARE(runStaff(pristine, "moderator", "Хранитель").exitCode, 0);
    }
    const Snapshot before = snapshot(pristine);
    for (int nth = 1;; ++nth) {
        const QString folder = m_work.filePath(QStringLiteral("staff%1").arg(++m_copies));
        copyFolder(pristine, folder);
        const Run run = runStaff(folder, "administrator", "Казначей", {call, nth, error, QString()});
        QVERIFY2(!run.crashed, qPrintable(run.output));
        // Two ways to succeed: the call was not reached, which ends the loop, or a removal failed
        // without harm to the result, after which the next one is tried. In both the folder must
        // differ from the old one.
        if (!run.hit || (call == u"unlink" && run.exitCode == 0)) {
            QCOMPARE(run.exitCode, 0);
            QVERIFY(snapshot(folder) != before);
            if (!run.hit)
                break;
            continue;
        }
        QVERIFY2(run.exitCode != 0, qPrintable(run.output));
        QVERIFY2(namesCause(run.output, error), qPrintable(run.output));
        QCOMPARE(describe(snapshot(folder)), describe(before));
        QCOMPARE(temporariesIn(folder), QStringList());
    }
}

void SaveFaultsTest::staffOnFullDisk()
{
    if (!mountFullDisk())
        QSKIP("no tmpfs");
    const QString folder = m_mount + "/staff";
    const QString filler = m_mount + "/filler";
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // The first account is written while there is room, so the full disk meets the replacement of
    // an existing file and not the creation of a new one.
    QCOMPARE(runStaff(folder, "moderator", "Хранитель").exitCode, 0);
    const QByteArray before = readAll(folder + "/staff.ini");
    fillDisk(filler);
    const Run run = runStaff(folder, "administrator", "Казначей");
    QFile::remove(filler);
    QVERIFY2(run.exitCode != 0, qPrintable(run.output));
    QVERIFY2(run.output.contains("диск заполнен"), qPrintable(run.output));
    // The success message must be absent too, as the error text alone would not rule out that both
    // were printed.
    QVERIFY2(!run.output.contains("Готово"), qPrintable(run.output));
    QCOMPARE(readAll(folder + "/staff.ini"), before);
    QCOMPARE(temporariesIn(folder), QStringList());
}

TEVRIN_TEST_MAIN(SaveFaultsTest)
#include "test_save_faults.moc"
