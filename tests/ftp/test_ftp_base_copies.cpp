/*
 * Presses the program's transfer buttons against a server and then reads the stored base back from
 * the program folder, so the checks see what a restart would see and not what the running program
 * remembers. init() builds a new PyFtpServer and FtpProgram for each row, and cleanup() takes them
 * down. The fault test also starts a ScriptedFtpServer and a second program, because it needs
 * replies it can falsify. The storage tests skip the transfer and call ServerBaseCopies directly
 * on the same program folder. Counting the files in the base folder shows whether a base was
 * replaced, added or removed.
 */
#include "support/TestMain.h"

#include "FtpTesting.h"

#include "core/FileReading.h"
#include "ftp/ServerBaseCopies.h"
#include "ftp/ServerFileMemory.h"
#include "support/PyFtpServer.h"
#include "support/ScriptedFtpServer.h"
#include "ui/ListItems.h"

#include <QDir>
#include <QDirIterator>
#include <QListWidget>

namespace {

const QString Table = QStringLiteral("/tevrin/database/tableKP.txt");
const QString Resi = QStringLiteral("/tevrin/database/resi.txt");
const QString Kp = QStringLiteral("/tevrin/database/kp.txt");
const QString BaseFolder = QStringLiteral("\\FTP-base");

// The key is built from host and login together, so the host here must be spelled as the program's
// own settings spell it. With "localhost" the key would differ although the machine is the same,
// as baseIsPerServer checks.
QString serverOf(const QString& login)
{
    return ServerFileMemory::serverKey(QStringLiteral("127.0.0.1"), login);
}

// What a later run of the program would take as the base: read anew from the program folder.
std::optional<QByteArray> baseOf(const FtpProgram& program, const QString& remote, const QString& server)
{
    ServerFileMemory memory{ProgramFolder(program.folder.path())};
    return memory.base(server, remote);
}

QStringList baseFiles(const FtpProgram& program)
{
    // Hidden files are listed too, so a leftover that the platform hides would still upset the
    // counts in the tests.
    return QDir(program.path(BaseFolder)).entryList(QDir::Files | QDir::Hidden);
}

// Every file below the program folder but those in the base folder.
QStringList filesOutsideBases(const QString& root, const QString& baseFolder)
{
    QStringList outside;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Only files lying directly in the base folder are left out. A file in a folder below it
        // has another parent path and counts as outside.
        if (QFileInfo(path).absolutePath() != baseFolder)
            outside.append(path);
    }
    return outside;
}

} // namespace

// The server's bytes of each shared table, as this copy last downloaded or uploaded them, kept
// per server for a later merge; against a real server, and one that misbehaves.
class FtpBaseCopiesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tableBaseIsTheServersBytes_data();
    void tableBaseIsTheServersBytes();
    void catalogueBaseIsBothFiles();
    void baseIsPerServer();
    void unfinishedDownloadTakesNoNewBase_data();
    void unfinishedDownloadTakesNoNewBase();
    void baseThatCannotBeStoredIsGone_data();
    void baseThatCannotBeStoredIsGone();
    void hostileNamesStayInTheBaseFolder();
    void basesNeverTravelNorShow();

private:
    std::unique_ptr<PyFtpServer> server;
    std::unique_ptr<FtpProgram> program;
};

// Qt Test runs this before each data row, so no base carries over from one row to the next. The
// server has to be up first, because the program is started with its port.
void FtpBaseCopiesTest::init()
{
    server = std::make_unique<PyFtpServer>();
    QVERIFY2(server->isRunning(), qPrintable(server->startError()));
    server->makeLayout();
    program = std::make_unique<FtpProgram>();
    program->startFor(server->port(), PyFtpServer::User, PyFtpServer::Password);
}

// The program goes first, while the server it may still be connected to exists.
void FtpBaseCopiesTest::cleanup()
{
    program.reset();
    server.reset();
}

// Each row pairs the download and upload buttons of one table with its file name, which is the
// same on the server and in the local database folder.
void FtpBaseCopiesTest::tableBaseIsTheServersBytes_data()
{
    QTest::addColumn<QString>("download");
    QTest::addColumn<QString>("upload");
    QTest::addColumn<QString>("name");
    QTest::newRow("merit table") << "Button7"
                                 << "Button14"
                                 << "tableKP.txt";
    QTest::newRow("crafts") << "Button31"
                            << "Button32"
                            << "zakaz.txt";
    QTest::newRow("loans") << "Button37"
                           << "Button38"
                           << "zaym.txt";
    QTest::newRow("news") << "Button45"
                          << "Button46"
                          << "news.txt";
}

// One round trip per table: after the download the base must equal the server's bytes, and after
// the upload it must equal the bytes just sent.
void FtpBaseCopiesTest::tableBaseIsTheServersBytes()
{
    QFETCH(QString, download);
    QFETCH(QString, upload);
    QFETCH(QString, name);
    const QString remote = QStringLiteral("/tevrin/database/") + name;
    const QString local = QStringLiteral("\\database\\") + name;
    const QString me = serverOf(PyFtpServer::User);
    static const char raw[] = "Adamant\t1\r\n\xc0\xe4\0end"; // tabs, line breaks, code page 1251, a zero
    // The length is given because the bytes hold a zero, at which a plain C string would end.
    // sizeof raw is 18 with the closing zero, so 17 bytes go in, "end" among them.
    const QByteArray theirs(raw, sizeof raw - 1);
    server->writeFile(remote, theirs);

    QCOMPARE(program->press(download), std::optional<bool>(true));
    QCOMPARE(baseOf(*program, remote, me), std::optional<QByteArray>(theirs));

    // Different from the downloaded bytes, so a base left over from the download cannot pass for
    // the one the upload should take.
    const QByteArray mine = "Adamant\t1\r\nMithril\t2\r\n";
    program->writeFile(local, mine);
    QCOMPARE(program->press(upload), std::optional<bool>(true));
    QCOMPARE(server->readFile(remote), mine);
    QCOMPARE(baseOf(*program, remote, me), std::optional<QByteArray>(mine));
    // Still one file after two transfers: the upload replaced the base of the same server and path
    // instead of adding a second.
    QCOMPARE(baseFiles(*program).size(), 1);
    QVERIFY2(program->errorTexts().isEmpty(), qPrintable(program->errorTexts().join(u'|')));
}

// One press in the catalogue editor moves two files, so both bases must change together, after the
// download and again after the upload.
void FtpBaseCopiesTest::catalogueBaseIsBothFiles()
{
    const QString me = serverOf(PyFtpServer::User);
    server->writeFile(Resi, "Adamant\r\n");
    server->writeFile(Kp, "70\r\n");
    QWidget* editor = program->catalogueEditor();
    QCOMPARE(program->press(QStringLiteral("Button3"), editor), std::optional<bool>(true));
    QCOMPARE(baseOf(*program, Resi, me), std::optional<QByteArray>("Adamant\r\n"));
    QCOMPARE(baseOf(*program, Kp, me), std::optional<QByteArray>("70\r\n"));

    program->writeFile(QStringLiteral("\\database\\resi.txt"), "Adamant\r\nMithril\r\n");
    program->writeFile(QStringLiteral("\\database\\kp.txt"), "70\r\n50\r\n");
    QCOMPARE(program->press(QStringLiteral("Button4"), editor), std::optional<bool>(true));
    QCOMPARE(baseOf(*program, Resi, me), std::optional<QByteArray>("Adamant\r\nMithril\r\n"));
    QCOMPARE(baseOf(*program, Kp, me), std::optional<QByteArray>("70\r\n50\r\n"));
    // One base file for each remote path, and none left over from the download.
    QCOMPARE(baseFiles(*program).size(), 2);
}

void FtpBaseCopiesTest::baseIsPerServer()
{
    server->writeFile(Table, "table");
    QCOMPARE(program->press(QStringLiteral("Button7")), std::optional<bool>(true));
    const QString me = serverOf(PyFtpServer::User);
    QVERIFY(baseOf(*program, Table, me));
    QCOMPARE(baseOf(*program, Table, serverOf(QStringLiteral("another"))), std::nullopt);
    // Same machine and same login, but another spelling of the host makes another key, and so no
    // base.
    QCOMPARE(baseOf(*program, Table, ServerFileMemory::serverKey(QStringLiteral("localhost"), PyFtpServer::User)),
        std::nullopt);

    // Even a base file put where another server's would be is not taken for that server's.
    const QString other = ServerFileMemory::serverKey(QStringLiteral("ftp.example.org"), PyFtpServer::User);
    const ServerBaseCopies bases{ProgramFolder(program->folder.path())};
    // The copy puts a complete base file at the exact path where the other server's base is looked
    // up. The lookup must still come back empty, so the place of a file alone cannot decide whose
    // base it is.
    QVERIFY(QFile::copy(bases.pathFor(me, Table), bases.pathFor(other, Table)));
    ServerBaseCopies reader{ProgramFolder(program->folder.path())};
    QCOMPARE(reader.baseFor(other, Table), std::nullopt);
}

// The ways in which the second download of the same table goes wrong. The first three make the
// press fail; with the last it succeeds, but the base has to go.
enum class Fault { Incomplete, CutShort, Missing, NoFileTimes };

void FtpBaseCopiesTest::unfinishedDownloadTakesNoNewBase_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("fewer bytes than the server's size") << Fault::Incomplete << false;
    QTest::newRow("connection dropped during the file") << Fault::CutShort << false;
    QTest::newRow("file gone from the server") << Fault::Missing << false;
    // The file arrives, but what the server now holds cannot be told.
    QTest::newRow("server stops telling file times") << Fault::NoFileTimes << true;
}

// Downloads once without trouble to get a known base, then changes the file on the server and
// downloads again with one fault in the way. The base must go on matching the local table, or be
// gone.
void FtpBaseCopiesTest::unfinishedDownloadTakesNoNewBase()
{
    QFETCH(Fault, fault);
    QFETCH(bool, succeeds);
    ScriptedFtpServer scripted;
    scripted.files.insert(QStringLiteral("tableKP.txt"), "first!");
    scripted.replies.insert(QStringLiteral("MDTM"), "213 20261201120000\r\n");
    // "first!" is 6 bytes long, so the announced size agrees with the file and the first download
    // counts as whole.
    scripted.replies.insert(QStringLiteral("SIZE"), "213 6\r\n");
    FtpProgram local;
    local.startFor(scripted.port(), QStringLiteral("user1"), QStringLiteral("secret1"));
    const QString me = serverOf(QStringLiteral("user1"));
    QCOMPARE(local.press(QStringLiteral("Button7")), std::optional<bool>(true));
    QCOMPARE(baseOf(local, Table, me), std::optional<QByteArray>("first!"));

    const QByteArray second = "second, from another copy";
    scripted.files.insert(QStringLiteral("tableKP.txt"), second);
    // A later time and the true new size, 25 bytes, make a consistent second version. Only the
    // fault chosen below then disturbs the download.
    scripted.replies.insert(QStringLiteral("MDTM"), "213 20261201130000\r\n");
    scripted.replies.insert(QStringLiteral("SIZE"), "213 " + QByteArray::number(second.size()) + "\r\n");
    switch (fault) {
    case Fault::Incomplete:
        // The server announces 999 bytes but sends 25, so the download must be taken as incomplete
        // even though the transfer itself ends in order.
        scripted.replies.insert(QStringLiteral("SIZE"), "213 999\r\n");
        break;
    case Fault::CutShort:
        // Only the first 4 of the 25 bytes go out before the connection drops.
        scripted.dropRetrAfter = 4;
        break;
    case Fault::Missing:
        scripted.files.remove(QStringLiteral("tableKP.txt"));
        break;
    case Fault::NoFileTimes:
        scripted.replies.insert(QStringLiteral("MDTM"), "500 Unknown command\r\n");
        break;
    }
    QCOMPARE(local.press(QStringLiteral("Button7")), std::optional<bool>(succeeds));
    // Objects waiting for deleteLater are destroyed here, so whatever they do to files on their
    // way out has happened before the folder is looked at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::optional<QByteArray> base = baseOf(local, Table, me);
    if (succeeds) {
        // The state forgotten, its base goes too: no file is left to pass for it.
        QCOMPARE(base, std::nullopt);
        QVERIFY(baseFiles(local).isEmpty());
    } else {
        // The local table is still the one first downloaded, and so is its base.
        QCOMPARE(local.readFile(QStringLiteral("\\database\\tableKP.txt")), QByteArray("first!"));
        QCOMPARE(base, std::optional<QByteArray>("first!"));
    }
}

void FtpBaseCopiesTest::baseThatCannotBeStoredIsGone_data()
{
    QTest::addColumn<bool>("folderInPlace");
    QTest::newRow("beyond the table's bound") << false;
    QTest::newRow("a folder where its file goes") << true;
}

// When a new base cannot be stored, the earlier one must not be returned in its place: it would no
// longer match what was last exchanged, and a merge would start from the wrong bytes.
void FtpBaseCopiesTest::baseThatCannotBeStoredIsGone()
{
    QFETCH(bool, folderInPlace);
    const QString crafts = QStringLiteral("/tevrin/database/zakaz.txt");
    const QString me = serverOf(PyFtpServer::User);
    ServerBaseCopies bases{ProgramFolder(program->folder.path())};
    // The size, 3, is the length of "old"; the second store below takes its size from the new
    // bytes in the same way.
    const ServerFileState state{QStringLiteral("20261201120000"), 3};
    QVERIFY(bases.store(me, {{crafts, state, "old"}}));
    QByteArray next = "new";
    if (folderInPlace) {
        QVERIFY(QFile::remove(bases.pathFor(me, crafts)));
        // The inner folder keeps the folder in the file's place from being empty, so a plain
        // removal of an empty directory cannot clear the way for the new file.
        QVERIFY(QDir().mkpath(bases.pathFor(me, crafts) + QStringLiteral("/inside")));
    } else {
        // One byte more than the bound, so this row fails on size alone.
        next = QByteArray(FileBounds::LineFile + 1, 'x');
    }
    QVERIFY(!bases.store(me, {{crafts, {state.modified, next.size()}, next}}));
    QCOMPARE(bases.baseFor(me, crafts), std::nullopt);
}

// Server keys are built from what the user types, so they can hold path separators, device names
// and control characters. Whatever the key, its base file must lie directly in the base folder.
void FtpBaseCopiesTest::hostileNamesStayInTheBaseFolder()
{
    const ProgramFolder folder(program->folder.path());
    ServerBaseCopies bases{folder};
    const QStringList servers = {QStringLiteral("../../outside"), QStringLiteral("..\\..\\outside"),
        QStringLiteral("user@/etc/passwd"), QStringLiteral("a:b*c?\"<>|"), QStringLiteral("CON"),
        QStringLiteral("tab\there\r\nnewline"), QString()};
    // Taken before the first store, so a file that landed anywhere else under the program folder
    // shows up in the later comparison.
    const QStringList before = filesOutsideBases(folder.root(), bases.folderPath());
    const ServerFileState state{QStringLiteral("20261201120000"), 5};
    for (const QString& name : servers) {
        // Each name is cut or padded with dots to exactly 5 bytes to agree with the size in the
        // state: "CON" becomes "CON..", and the first name becomes "../..", which is read back
        // below.
        QVERIFY2(bases.store(name, {{Table, state, name.toUtf8().leftJustified(5, '.', true)}}), qPrintable(name));
        QCOMPARE(QFileInfo(bases.pathFor(name, Table)).absolutePath(), bases.folderPath());
    }
    // Seven names and seven files: no two keys share a base file and overwrite each other.
    QCOMPARE(baseFiles(*program).size(), servers.size());
    QCOMPARE(filesOutsideBases(folder.root(), bases.folderPath()), before);
    QCOMPARE(bases.baseFor(servers[0], Table)->bytes, QByteArray("../.."));
    // A path from elsewhere is no shared table: it keeps no base.
    for (const QString& path : {QStringLiteral("/tevrin/database/../../tableKP.txt"),
             QStringLiteral("/tevrin/zakazi/a.txt"), QStringLiteral("tableKP.txt")})
        QVERIFY2(!bases.store(servers[0], {{path, state, "bytes"}}), qPrintable(path));
    // The three refused paths added no file.
    QCOMPARE(baseFiles(*program).size(), servers.size());
}

// The base folder is the program's own business. The test downloads a table to create a base, then
// transfers the orders folder both ways and checks that the base is neither listed, uploaded nor
// changed.
void FtpBaseCopiesTest::basesNeverTravelNorShow()
{
    server->writeFile(Table, "table");
    server->writeFile(QStringLiteral("/tevrin/zakazi/a.txt"), "order");
    QCOMPARE(program->press(QStringLiteral("Button7")), std::optional<bool>(true));
    const QStringList kept = baseFiles(*program);
    QCOMPARE(kept.size(), 1);
    // Kept so that the base can be compared byte for byte after the folder transfers.
    const QByteArray keptBytes = program->readFile(BaseFolder + u'\\' + kept.first());

    QCOMPARE(program->press(QStringLiteral("Button50")), std::optional<bool>(true));
    QCOMPARE(itemsOf(program->find<QListWidget>(QStringLiteral("ListBox3"))), QStringList{QStringLiteral("a.txt")});
    // Forgets the commands of the downloads, so the filter below sees only what the upload of all
    // orders sends.
    server->clearCommands();
    QCOMPARE(program->press(QStringLiteral("Button54")), std::optional<bool>(true));
    QCOMPARE(server->commands().filter(QStringLiteral("STOR")), QStringList{QStringLiteral("STOR a.txt")});
    QCOMPARE(server->entries(QStringLiteral("/tevrin/zakazi")), QStringList{QStringLiteral("a.txt")});
    // A base folder sent to the server would appear here as a fifth entry.
    QCOMPARE(server->entries(QStringLiteral("/tevrin")).size(), 4);
    // Folder transfers keep no base of their own and leave the table's as it was.
    QCOMPARE(baseFiles(*program), kept);
    QCOMPARE(program->readFile(BaseFolder + u'\\' + kept.first()), keptBytes);
    QCOMPARE(baseOf(*program, QStringLiteral("/tevrin/zakazi/a.txt"), serverOf(PyFtpServer::User)), std::nullopt);
}

// The moc file is included after this line because the Q_OBJECT class is defined in this source
// file and not in a header.
TEVRIN_TEST_MAIN(FtpBaseCopiesTest)
#include "test_ftp_base_copies.moc"
