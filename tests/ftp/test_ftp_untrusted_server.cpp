/*
 * Runs the program's downloads against FTP servers that misbehave, and checks what lands in its
 * folders, which messages it shows and which commands reach the server. A server-backed test fills
 * the server's listing, files or replies first, starts the program on its port, presses a transfer
 * button, then compares files, errors and, where it matters, the command log. Most of them use a
 * scripted server; the one about changed names uses PyFtpServer with a folder tree of its own. The
 * last two tests need no server and feed bytes straight to the listing parser.
 */
#include "support/TestMain.h"

#include "FtpTesting.h"

#include "core/ServerNames.h"
#include "ftp/FtpFactListing.h"
#include "ftp/ServerNameProbe.h"
#include "support/PyFtpServer.h"
#include "support/ScriptedFtpServer.h"
#include "ui/ModelListBox.h"

#include <QCheckBox>
#include <QDir>
#include <QListWidget>

namespace {

// Object names of the buttons handed to press(). TableDownload fetches the single file
// tableKP.txt, while the orders and members buttons fetch a whole folder.
const QString TableDownload = QStringLiteral("Button7");
const QString OrdersDownload = QStringLiteral("Button50");
const QString MembersDownload = QStringLiteral("Button8");
const QString SetUp = QStringLiteral("Button58");

const QByteArray OneConnection = "connections 1\r\n";
const QByteArray FourConnections = "connections 4\r\n";

// False for an empty list, so a negated check also passes when there were no messages at all; the
// caller below checks the number of messages first.
bool anyContains(const QStringList& texts, const QString& part)
{
    return std::any_of(texts.begin(), texts.end(), [&](const QString& text) { return text.contains(part); });
}

} // namespace

// A server is another member's as much as ours: what it lists, sends and answers is outside
// input, and nothing from it may land as a file it was not, or as one of the program's own.
class FtpUntrustedServerTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls the slot ending in _data first, then runs the slot of the bare name once per
    // row. QFETCH finds a column by name and type, so both must change together.
    void ownNamesAreNeverFetched_data();
    void ownNamesAreNeverFetched();
    void earlyClosedDataConnectionIsNoData_data();
    void earlyClosedDataConnectionIsNoData();
    void bodyDifferingFromListedSizeIsRefused_data();
    void bodyDifferingFromListedSizeIsRefused();
    void refusedPassiveTriesActiveOnce();
    void serverChangingNamesIsToldAndNoJunkLands();
    void factListingReadsTheSameInAnyChunks();
    void factListingKeepsAtMostTheBound();

private:
    // The settings lines are assigned before startFor, because the start is what reads them. The
    // caller owns the program and declares it after the server, so it is destroyed while the
    // server still exists.
    std::unique_ptr<FtpProgram> programFor(quint16 port, const QByteArray& settingsLines = {})
    {
        auto program = std::make_unique<FtpProgram>();
        program->settingsLines = settingsLines;
        program->startFor(port, QStringLiteral("user1"), QStringLiteral("secret1"));
        return program;
    }
};

void FtpUntrustedServerTest::ownNamesAreNeverFetched_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    const QList<std::pair<QString, QString>> downloads = {
        {MembersDownload, QStringLiteral("\\soklan")},
        {QStringLiteral("Button40"), QStringLiteral("\\nalogi")},
        {OrdersDownload, QStringLiteral("\\zakazi")},
    };
    // Three folders times two names give six rows; mid(1) drops the leading backslash, so a row is
    // called, for instance, "soklan ~tevrin.journal".
    for (const auto& [button, folder] : downloads) {
        for (const QString& name : {QStringLiteral("~tevrin.journal"), QStringLiteral("~tevrin-abcd1234.tmp")})
            QTest::addRow("%s %s", qPrintable(folder.mid(1)), qPrintable(name)) << button << folder << name;
    }
}

void FtpUntrustedServerTest::ownNamesAreNeverFetched()
{
    QFETCH(QString, button);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    ScriptedFtpServer server;
    // An ordinary member is listed beside the program's own name, so the test can tell skipping
    // one name from giving up on the folder.
    server.listing = "a.txt\r\n" + name.toLatin1() + "\r\n";
    server.files.insert(QStringLiteral("a.txt"), "member a");
    // What a planted journal would make a start do, were it believed: remove a.txt.
    server.files.insert(name, "tevrin-journal 1\nR\ta.txt\t\t\nend\n");
    auto program = programFor(server.port());

    // Skipping the name does not fail the download. An empty optional would not compare equal to
    // true either, so the press must have reported a result.
    QCOMPARE(program->press(button), std::optional<bool>(true));

    QCOMPARE(program->readFile(folder + QStringLiteral("\\a.txt")), QByteArray("member a"));
    QVERIFY(!QFileInfo::exists(program->path(folder + u'\\' + name)));
    // The missing file alone could mean it was fetched and then thrown away; the command log shows
    // it was not even asked for.
    QVERIFY2(!server.commands.contains(QStringLiteral("RETR ") + name), qPrintable(server.commands.join(u'|')));
    const QStringList errors = program->errorTexts();
    // Exactly one message, and it names the skipped file.
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(name), qPrintable(errors.first()));
}

void FtpUntrustedServerTest::earlyClosedDataConnectionIsNoData_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("settings");
    // The same folder is fetched over one and over four connections, and a single file as well, so
    // each of these ways of downloading meets the early close.
    QTest::newRow("folder download, 1 connection") << OrdersDownload << OneConnection;
    QTest::newRow("folder download, 4 connections") << OrdersDownload << FourConnections;
    QTest::newRow("single download") << TableDownload << OneConnection;
}

// The server reaches the data port at PORT, hangs up at once and refuses PORT with 425: that
// close is not the end of any transfer, and the passive attempt that follows has its own.
void FtpUntrustedServerTest::earlyClosedDataConnectionIsNoData()
{
    QFETCH(QString, button);
    QFETCH(QByteArray, settings);
    ScriptedFtpServer server;
    server.portConnectsThenRefuses = true;
    server.listing = "a.txt\r\nb.txt\r\n";
    server.files.insert(QStringLiteral("a.txt"), "order a");
    server.files.insert(QStringLiteral("b.txt"), "order b");
    // All three files are served in every row; the button decides which of them are fetched.
    server.files.insert(QStringLiteral("tableKP.txt"), "server table");
    auto program = programFor(server.port(), settings);
    // With old content in place, the comparison below proves the table was really replaced by the
    // server's bytes.
    program->writeFile("\\database\\tableKP.txt", "old table");

    QCOMPARE(program->press(button), std::optional<bool>(true));

    if (button == OrdersDownload) {
        QCOMPARE(program->readFile("\\zakazi\\a.txt"), QByteArray("order a"));
        QCOMPARE(program->readFile("\\zakazi\\b.txt"), QByteArray("order b"));
    } else {
        QCOMPARE(program->readFile("\\database\\tableKP.txt"), QByteArray("server table"));
    }
    QVERIFY(program->dialogs.boxes.isEmpty());
    // CheckBox2 shows passive mode. It ends up checked because PORT was refused and the passive
    // attempt carried the transfer.
    QVERIFY(program->find<QCheckBox>(QStringLiteral("CheckBox2"))->isChecked());
}

void FtpUntrustedServerTest::bodyDifferingFromListedSizeIsRefused_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("listedSize");
    // The body is 3 bytes against 10 listed, then 12 against 5, then none against 7: too little,
    // too much and nothing at all.
    QTest::newRow("short") << QByteArray("abc") << 10;
    QTest::newRow("long") << QByteArray("abcdefghijkl") << 5;
    QTest::newRow("empty") << QByteArray() << 7;
}

void FtpUntrustedServerTest::bodyDifferingFromListedSizeIsRefused()
{
    QFETCH(QByteArray, body);
    QFETCH(int, listedSize);
    ScriptedFtpServer server;
    server.listing = "a.txt\r\n";
    // The expected size comes from here, as the plain listing holds only the name. In the first
    // row the line is "type=file;size=10;modify=20260101120000; a.txt".
    server.factListing = "type=file;size=" + QByteArray::number(listedSize) + ";modify=20260101120000; a.txt\r\n";
    server.files.insert(QStringLiteral("a.txt"), body);
    auto program = programFor(server.port(), OneConnection);
    program->writeFile("\\zakazi\\a.txt", "old order");

    QCOMPARE(program->press(OrdersDownload), std::optional<bool>(false));

    // The earlier file must survive a refused body, so new bytes may not replace it before their
    // length is known to match.
    QCOMPARE(program->readFile("\\zakazi\\a.txt"), QByteArray("old order"));
    const QStringList errors = program->errorTexts();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QStringLiteral("не целиком")), qPrintable(errors.first()));
    // Hidden files are counted too: the one entry is the old a.txt, and a partial file left beside
    // it would make two.
    QVERIFY(QDir(program->path("\\zakazi")).entryList(QDir::Files | QDir::Hidden).size() == 1);
}

// Passive was learnt once, and this server refuses it: active is tried, and kept as it worked.
void FtpUntrustedServerTest::refusedPassiveTriesActiveOnce()
{
    ScriptedFtpServer server;
    // Both passive commands are refused; with only one of them refused, the other could still open
    // a passive connection and active mode would not be needed.
    server.replies.insert(QStringLiteral("EPSV"), "502 not implemented.\r\n");
    server.replies.insert(QStringLiteral("PASV"), "502 not implemented.\r\n");
    server.files.insert(QStringLiteral("tableKP.txt"), "server table");
    auto program = programFor(server.port(), "passive\r\n");
    QVERIFY(program->find<QCheckBox>(QStringLiteral("CheckBox2"))->isChecked());

    QCOMPARE(program->press(TableDownload), std::optional<bool>(true));

    QCOMPARE(program->readFile("\\database\\tableKP.txt"), QByteArray("server table"));
    // Counted in the joined log, with the space after PORT. One hit means active mode was tried a
    // single time.
    QCOMPARE(server.commands.join(u'|').count(QStringLiteral("PORT ")), 1);
    // The change of mode has to reach both the box on screen and the stored settings, or the next
    // start would go back to passive.
    QVERIFY(!program->find<QCheckBox>(QStringLiteral("CheckBox2"))->isChecked());
    QVERIFY(!program->readFile("\\FTP.txt").contains("passive"));

    // The next transfer starts active at once.
    server.commands.clear();
    // The log was emptied before this press, since the check below would otherwise search the
    // first transfer's commands as well.
    QCOMPARE(program->press(TableDownload), std::optional<bool>(true));
    QVERIFY(!server.commands.join(u'|').contains(QStringLiteral("EPSV")));
}

// A server that takes names as UTF-8 stored a name sent in code page 1251 with replacement
// characters; listed back, it would become a junk member.
void FtpUntrustedServerTest::serverChangingNamesIsToldAndNoJunkLands()
{
    PyFtpServer::Options options;
    options.namesAsUtf8 = true;
    PyFtpServer server(options);
    QVERIFY2(server.isRunning(), qPrintable(server.startError()));
    server.makeLayout();
    // Four replacement characters are what a four-letter name turns into: "Вася" in code page 1251
    // is the bytes C2 E0 F1 FF, none of which forms a valid UTF-8 sequence with its neighbour.
    server.writeFile(QStringLiteral("/tevrin/soklan/\uFFFD\uFFFD\uFFFD\uFFFD.txt"), "profile");
    server.writeFile(QStringLiteral("/tevrin/soklan/Vasya.txt"), "profile of Vasya");
    FtpProgram program;
    program.startFor(server.port(), PyFtpServer::User, PyFtpServer::Password);

    QCOMPARE(program.press(MembersDownload), std::optional<bool>(true));

    QCOMPARE(QDir(program.path("\\soklan")).entryList(QDir::Files | QDir::Hidden), QStringList{"Vasya.txt"});
    // The member that did land is listed at once, as after any folder download of members.
    QCOMPARE(program.find<ModelListBox>(QStringLiteral("ListBox1"))->count(), 1);
    QCOMPARE(program.find<ModelListBox>(QStringLiteral("ListBox1"))->text(0), QStringLiteral("Vasya"));
    QCOMPARE(program.errorTexts().size(), 1);
    QVERIFY2(anyContains(program.errorTexts(), ServerNameTexts::ChangedByServer),
        qPrintable(program.errorTexts().join(u'|')));
    // The two texts report different findings, so the right one must appear and the other must
    // not.
    QVERIFY(!anyContains(program.errorTexts(), ServerNameTexts::Reencoded));
    // The probe leaves nothing behind.
    QCOMPARE(server.entries(QStringLiteral("/tevrin")).size(), 4);

    // Messages of the download are dropped so that the exact list below holds only those of the
    // set-up. The same server lets a download succeed with a message, but makes the set-up fail.
    program.dialogs.clear();
    QCOMPARE(program.press(SetUp), std::optional<bool>(false));
    QCOMPARE(program.errorTexts(), QStringList{ServerNameTexts::ChangedByServer});
    QCOMPARE(server.entries(QStringLiteral("/tevrin")).size(), 4);
}

// However the body is cut into reads, the stream takes the same lines.
void FtpUntrustedServerTest::factListingReadsTheSameInAnyChunks()
{
    // Each line tries one case: a plain file, a folder, keys in capitals with fractional seconds
    // and a code page 1251 name ended by a bare line feed, an unreadable size, blank lines, and a
    // last line with no line break.
    const QByteArray body = "type=file;size=12;modify=20260101120000; a.txt\r\n"
                            "type=dir;modify=20260101120000; folder\r\n"
                            "Type=File;Size=7;Modify=20260102030405.123; \xc2\xe0\xf1\xff.txt\n"
                            "type=file;size=x;modify=20260101120000; bad size.txt\r\n"
                            "\r\n\n"
                            "type=file;size=3;modify=20260101120000; last.txt";
    const QHash<QString, ServerFileState> whole = folderStatesOf(body, 100);
    // Of five lines with content three remain: the folder and the unreadable size are dropped, and
    // the unended last line still counts.
    QCOMPARE(whole.keys().size(), 3);
    QCOMPARE(whole.value(QStringLiteral("a.txt")), (ServerFileState{QStringLiteral("20260101120000"), 12}));
    QCOMPARE(whole.value(QStringLiteral("Вася.txt")), (ServerFileState{QStringLiteral("20260102030405"), 7}));
    QCOMPARE(whole.value(QStringLiteral("last.txt")).size, 3);
    // A chunk of 1 splits every CR LF pair and every field; larger ones move the cuts about. The
    // last mid() simply returns the shorter rest.
    for (qsizetype chunk = 1; chunk <= 17; ++chunk) {
        FtpFactListing stream(100);
        for (qsizetype at = 0; at < body.size(); at += chunk)
            stream.write(body.mid(at, chunk));
        QCOMPARE(stream.takeStates(), whole);
    }
}

// A body of nothing but line breaks keeps nothing, and names past the bound are not kept.
void FtpUntrustedServerTest::factListingKeepsAtMostTheBound()
{
    // Four writes of 1 MiB each are far more lines than the bound of 10, yet blank lines do not
    // count towards it, so no overflow is reported.
    FtpFactListing breaks(10);
    const QByteArray lineBreaks(1024 * 1024, '\n');
    for (int i = 0; i < 4; ++i)
        breaks.write(lineBreaks);
    QVERIFY(breaks.takeStates().isEmpty());
    QVERIFY(!breaks.overflowed());

    FtpFactListing many(10);
    // Eleven files, 0.txt to 10.txt, against a bound of 10: one too many sets the overflow flag,
    // and ten are still handed out.
    for (int i = 0; i < 11; ++i)
        many.write("type=file;size=1;modify=20260101120000; " + QByteArray::number(i) + ".txt\r\n");
    QVERIFY(many.overflowed());
    QCOMPARE(many.takeStates().size(), 10);
}

// The class is declared in a .cpp file, so the moc output must be included after it; without it
// the meta-object that Q_OBJECT declares has no definition.
TEVRIN_TEST_MAIN(FtpUntrustedServerTest)
#include "test_ftp_untrusted_server.moc"
