/*
 * Presses the program's FTP buttons and checks when an upload stops to ask before it replaces a
 * server file. A test typically seeds the server, downloads so that the copy remembers what it
 * saw, changes the server's file behind its back and uploads. Answers are queued in the copy's
 * dialogs before the press; the recorded boxes, the server's commands and the stored bytes are
 * checked after it. The other copy is a real second program in one test, elsewhere a direct write
 * to the server. The scripted-server tests run a program of their own instead.
 */
#include "support/TestMain.h"

#include "TwoCopies.h"

#include "support/PyFtpServer.h"
#include "support/ScriptedFtpServer.h"
#include "ui/ListItems.h"
#include "ui/StatusLabel.h"

#include <QDir>
#include <QListWidget>

namespace {

const QString Table = QStringLiteral("/tevrin/database/tableKP.txt");
// Local names start with a backslash and lie under the copy's own folder, while server names are
// full paths from the server's root.
const QString LocalTable = QStringLiteral("\\database\\tableKP.txt");
const QString Download = QStringLiteral("Button7");
const QString Upload = QStringLiteral("Button14");
const QString FolderDownload = QStringLiteral("Button50");
const QString FolderUpload = QStringLiteral("Button54");

// The tests compare this text whole, so it has to match the program's wording exactly. The name is
// the bare file name, without its folder.
QString warningFor(const QString& name)
{
    return QStringLiteral("Файл «%1» на сервере изменён после вашей последней загрузки. Перезаписать его?").arg(name);
}

// Keeps the order of asking and leaves out the other kinds of box, so an error or a notice is
// never counted as a question.
QList<RecordingDialogs::Box> asked(const RecordingDialogs& dialogs)
{
    QList<RecordingDialogs::Box> questions;
    for (const RecordingDialogs::Box& box : dialogs.boxes)
        if (box.kind == RecordingDialogs::Kind::Question || box.kind == RecordingDialogs::Kind::Choice)
            questions.append(box);
    return questions;
}

} // namespace

// Before an upload replaces a server file, the program asks whether another copy replaced it
// since this one last saw it, where it cannot merge the two (a folder's files, a shared table
// without its base or that is no such table); against a real server, and one that knows no MDTM.
class FtpOverwriteTest : public TwoCopiesTest {
    Q_OBJECT
private slots:
    // Qt Test runs this before every data row as well, so the rows of one test do not share what
    // an earlier row left remembered.
    void init();
    void cleanup();

    // Qt Test finds the rows of a test by the _data suffix, so each pair has to be renamed
    // together.
    void uploadOfAnotherCopyInBetweenIsAskedAbout_data();
    void uploadOfAnotherCopyInBetweenIsAskedAbout();
    void unchangedServerFileIsNotAskedAbout();
    void serverWithoutFileTimesIsNotAskedAbout();
    void folderDownloadWithoutListedFactsAsksEachFile_data();
    void folderDownloadWithoutListedFactsAsksEachFile();
    void folderUploadAsksOnceForAll_data();
    void folderUploadAsksOnceForAll();
    void catalogueRefusedTravelsNeitherFile();
    void rememberedStateSurvivesARestart();
    void downloadKeepsTheReplacedFileAndCopiesNeverTravel();
};

void FtpOverwriteTest::init()
{
    startCopies();
}

// Runs after a failed check too, so the copies are stopped even when a test returns early.
void FtpOverwriteTest::cleanup()
{
    stopCopies();
}

// The one value is both the answer queued and the key to the expected result: whose bytes stay on
// the server and whether a second upload asks again.
void FtpOverwriteTest::uploadOfAnotherCopyInBetweenIsAskedAbout_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("Нет") << false;
    QTest::newRow("Да") << true;
}

void FtpOverwriteTest::uploadOfAnotherCopyInBetweenIsAskedAbout()
{
    QFETCH(bool, overwrite);
    // None of the texts here is a table the program could merge, so asking is all that is left to
    // it. They also differ in size, 9 bytes against 15, so the change can show in SIZE even if
    // both writes share one MDTM second.
    server->writeFile(Table, "yesterday");
    QCOMPARE(first->press(Download), std::optional<bool>(true));
    QCOMPARE(second->press(Download), std::optional<bool>(true));
    second->writeFile(LocalTable, "today's credits");
    // From here on, what the first copy remembers of the server's file is out of date.
    QCOMPARE(second->press(Upload), std::optional<bool>(true));

    first->writeFile(LocalTable, "built on yesterday");
    first->dialogs.questionAnswers.enqueue(overwrite);
    // True is expected for "Нет" as well: an upload the user declined is a finished operation, not
    // a failed one.
    QCOMPARE(first->press(Upload), std::optional<bool>(true));
    const QList<RecordingDialogs::Box> questions = asked(first->dialogs);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions.first().kind, RecordingDialogs::Kind::Question);
    QCOMPARE(questions.first().text, warningFor(QStringLiteral("tableKP.txt")));
    QVERIFY(first->errorTexts().isEmpty());
    QCOMPARE(server->readFile(Table), overwrite ? QByteArray("built on yesterday") : QByteArray("today's credits"));
    QCOMPARE(first->labelText(QStringLiteral("Label36")), StatusTexts::Free);
    // After "Да" the server holds this copy's file; after "Нет" the other copy's still waits to
    // be downloaded, so the next upload asks again.
    first->dialogs.clear();
    // Nothing was queued for this press. A refusal must not mark the other copy's file as seen, or
    // the next upload would replace it without a word.
    QCOMPARE(first->press(Upload), std::optional<bool>(true));
    QCOMPARE(asked(first->dialogs).size(), overwrite ? 0 : 1);
}

void FtpOverwriteTest::unchangedServerFileIsNotAskedAbout()
{
    server->writeFile(Table, "table");
    QCOMPARE(first->press(Download), std::optional<bool>(true));
    first->writeFile(LocalTable, "edited table");
    QCOMPARE(first->press(Upload), std::optional<bool>(true));
    // Its own upload is no change by another copy.
    first->writeFile(LocalTable, "edited again, longer");
    // Asks nothing only if the first upload refreshed the remembered state; with the state of the
    // download the program would take its own file for another copy's.
    QCOMPARE(first->press(Upload), std::optional<bool>(true));
    QVERIFY(asked(first->dialogs).isEmpty());
    QCOMPARE(server->readFile(Table), QByteArray("edited again, longer"));
    const QStringList commands = server->commands();
    // The download asks time and size; each upload asks them before, and the time after.
    QCOMPARE(commands.count(QStringLiteral("MDTM tableKP.txt")), 5);
    // One download and two uploads give 1 + 2 * 2 = 5 times and 1 + 2 = 3 sizes, so a further
    // query added to a transfer changes these counts.
    QCOMPARE(commands.count(QStringLiteral("SIZE tableKP.txt")), 3);
}

void FtpOverwriteTest::serverWithoutFileTimesIsNotAskedAbout()
{
    // Declared before the program and so destroyed after it: the server outlives its client.
    ScriptedFtpServer scripted;
    scripted.files.insert(QStringLiteral("tableKP.txt"), "yesterday");
    FtpProgram program;
    program.startFor(scripted.port(), QStringLiteral("user1"), QStringLiteral("secret1"));
    QCOMPARE(program.press(Download), std::optional<bool>(true));
    // The file really changes here, so the test pins down that without file times the upload goes
    // ahead unasked, even over another copy's file.
    scripted.files.insert(QStringLiteral("tableKP.txt"), "changed by another copy");
    program.writeFile(LocalTable, "mine");
    QCOMPARE(program.press(Upload), std::optional<bool>(true));
    QVERIFY(asked(program.dialogs).isEmpty());
    QVERIFY(program.errorTexts().isEmpty());
    QCOMPARE(scripted.stored.value(QStringLiteral("tableKP.txt")), QByteArray("mine"));
}

// Each value is a complete reply line with its code and line end, sent as it stands. The first row
// repeats the time given during the download, the second is an hour later.
void FtpOverwriteTest::folderDownloadWithoutListedFactsAsksEachFile_data()
{
    QTest::addColumn<QByteArray>("laterTime");
    QTest::addColumn<bool>("asks");
    QTest::newRow("unchanged") << QByteArray("213 20261201120000\r\n") << false;
    QTest::newRow("replaced since") << QByteArray("213 20261201130000\r\n") << true;
}

// A server that lists no file facts: the folder download asks each file's time, and an upload
// over a file replaced since then asks first.
void FtpOverwriteTest::folderDownloadWithoutListedFactsAsksEachFile()
{
    QFETCH(QByteArray, laterTime);
    QFETCH(bool, asks);
    ScriptedFtpServer scripted;
    scripted.listing = "a.txt\r\nb.txt\r\n";
    scripted.files.insert(QStringLiteral("a.txt"), "order a");
    scripted.files.insert(QStringLiteral("b.txt"), "order b");
    // With MLSD refused, the plain listing gives names alone, and the times have to come from
    // MDTM, file by file.
    scripted.replies.insert(QStringLiteral("MLSD"), "500 Unknown command\r\n");
    scripted.replies.insert(QStringLiteral("MDTM"), "213 20261201120000\r\n");
    // Both files are 7 bytes long, and this reply stays the same to the end, so the time alone can
    // tell the rows apart.
    scripted.replies.insert(QStringLiteral("SIZE"), "213 7\r\n");
    FtpProgram program;
    // A single connection takes the files in the order listed, which the exact list of MDTM
    // commands below relies on.
    program.settingsLines = "connections 1\r\n";
    program.startFor(scripted.port(), QStringLiteral("user1"), QStringLiteral("secret1"));
    QCOMPARE(program.press(FolderDownload), std::optional<bool>(true));
    QCOMPARE(scripted.commands.filter(QStringLiteral("MDTM ")),
        (QStringList{QStringLiteral("MDTM a.txt"), QStringLiteral("MDTM b.txt")}));

    // The scripted files stay untouched; the new reply, given for both names, is what makes them
    // look replaced.
    scripted.replies.insert(QStringLiteral("MDTM"), laterTime);
    program.writeFile(QStringLiteral("\\zakazi\\a.txt"), "mine a");
    program.writeFile(QStringLiteral("\\zakazi\\b.txt"), "mine b");
    // The number is the button's place in the box, counted from 0. In the "unchanged" row no box
    // comes up and the answer stays in the queue.
    program.dialogs.choiceAnswers.enqueue(3); // "Нет для всех"
    QCOMPARE(program.press(FolderUpload), std::optional<bool>(true));
    QCOMPARE(asked(program.dialogs).size(), asks ? 1 : 0);
    QVERIFY2(program.errorTexts().isEmpty(), qPrintable(program.errorTexts().join(u'|')));
    // One "no for all" covers both files, so nothing is stored; without a question both go up.
    QCOMPARE(scripted.stored.size(), asks ? 0 : 2);
}

// The answers are button places counted from 0, in the order folderUploadAsksOnceForAll checks: 1
// is the second button, 3 the fourth.
void FtpOverwriteTest::folderUploadAsksOnceForAll_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("overwritten");
    QTest::newRow("Да для всех") << 1 << true;
    QTest::newRow("Нет для всех") << 3 << false;
}

void FtpOverwriteTest::folderUploadAsksOnceForAll()
{
    QFETCH(int, answer);
    QFETCH(bool, overwritten);
    const QStringList orders = {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")};
    for (const QString& order : orders)
        server->writeFile(QStringLiteral("/tevrin/zakazi/") + order, "order");
    QCOMPARE(first->press(FolderDownload), std::optional<bool>(true));
    // Another copy replaces two of them; the third stays as this copy saw it.
    server->writeFile(QStringLiteral("/tevrin/zakazi/a.txt"), "order, theirs");
    // The new text is 13 bytes against the 5 of "order", so the size gives the change away even
    // within the same second.
    server->writeFile(QStringLiteral("/tevrin/zakazi/c.txt"), "order, theirs");
    for (const QString& order : orders)
        first->writeFile(QStringLiteral("\\zakazi\\") + order, "order, mine");

    // One answer for two changed files: asking again for the second would show in the count of
    // questions.
    first->dialogs.choiceAnswers.enqueue(answer);
    QCOMPARE(first->press(FolderUpload), std::optional<bool>(true));
    const QList<RecordingDialogs::Box> questions = asked(first->dialogs);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions.first().kind, RecordingDialogs::Kind::Choice);
    // Whichever of the two a connection checks first; several go at once.
    QVERIFY2(questions.first().text == warningFor(QStringLiteral("a.txt"))
                 || questions.first().text == warningFor(QStringLiteral("c.txt")),
        qPrintable(questions.first().text));
    QCOMPARE(questions.first().buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Да для всех"),
                                            QStringLiteral("Нет"), QStringLiteral("Нет для всех")}));
    const QByteArray changed = overwritten ? "order, mine" : "order, theirs";
    QCOMPARE(server->readFile(QStringLiteral("/tevrin/zakazi/a.txt")), changed);
    // Uploaded in both rows: "Нет для всех" holds back the files changed on the server, not those
    // this copy last saw as they are.
    QCOMPARE(server->readFile(QStringLiteral("/tevrin/zakazi/b.txt")), QByteArray("order, mine"));
    QCOMPARE(server->readFile(QStringLiteral("/tevrin/zakazi/c.txt")), changed);
    QCOMPARE(first->statusesOf(QStringLiteral("Label55")).last(), StatusTexts::Free);
}

void FtpOverwriteTest::catalogueRefusedTravelsNeitherFile()
{
    server->writeFile(QStringLiteral("/tevrin/database/resi.txt"), "Adamant\r\n");
    server->writeFile(QStringLiteral("/tevrin/database/kp.txt"), "70\r\n");
    QCOMPARE(first->press(QStringLiteral("Button3"), first->catalogueEditor()), std::optional<bool>(true));
    server->writeFile(QStringLiteral("/tevrin/database/kp.txt"), "75\r\n0\r\n");
    first->writeFile(QStringLiteral("\\database\\resi.txt"), "Adamant\r\nMithril\r\n");
    first->writeFile(QStringLiteral("\\database\\kp.txt"), "70\r\n50\r\n");
    // With its base the program could merge the two catalogues; without it, it has to ask.
    first->dropBases();

    // No answer is queued, and the unanswered question counts as a refusal, as the server's
    // unchanged files show below.
    QCOMPARE(first->press(QStringLiteral("Button4"), first->catalogueEditor()), std::optional<bool>(true));
    QCOMPARE(asked(first->dialogs).size(), 1);
    QCOMPARE(asked(first->dialogs).first().text, warningFor(QStringLiteral("kp.txt")));
    // Only kp.txt changed on the server, yet resi.txt must stay behind with it: sent alone, it
    // would leave two names there beside the other copy's numbers.
    QCOMPARE(server->readFile(QStringLiteral("/tevrin/database/resi.txt")), QByteArray("Adamant\r\n"));
    QCOMPARE(server->readFile(QStringLiteral("/tevrin/database/kp.txt")), QByteArray("75\r\n0\r\n"));
}

// The local file still holds "yesterday" when it is uploaded, so a missed question would put old
// news over the newer text.
void FtpOverwriteTest::rememberedStateSurvivesARestart()
{
    const QString news = QStringLiteral("/tevrin/database/news.txt");
    server->writeFile(news, "yesterday");
    QCOMPARE(first->press(QStringLiteral("Button45")), std::optional<bool>(true));
    server->writeFile(news, "today, from another copy");
    first->stop();
    // What the copy remembers of its download has to survive this stop and start; the server's
    // port has to be given to it again.
    first->start();
    first->attach(server->port());
    first->dropBases();
    QCOMPARE(first->press(QStringLiteral("Button46")), std::optional<bool>(true));
    QVERIFY2(first->errorTexts().isEmpty(), qPrintable(first->errorTexts().join(u'|')));
    QCOMPARE(asked(first->dialogs).size(), 1);
    QCOMPARE(server->readFile(news), QByteArray("today, from another copy"));
}

void FtpOverwriteTest::downloadKeepsTheReplacedFileAndCopiesNeverTravel()
{
    first->writeFile(QStringLiteral("\\zakazi\\a.txt"), "mine");
    server->writeFile(QStringLiteral("/tevrin/zakazi/a.txt"), "theirs");
    QCOMPARE(first->press(FolderDownload), std::optional<bool>(true));
    QCOMPARE(first->readFile(QStringLiteral("\\zakazi\\a.txt")), QByteArray("theirs"));
    // The path ends in the file's own name because that is a folder here, holding the replaced
    // versions of a.txt.
    const QDir copies(first->path(QStringLiteral("\\backup\\zakazi\\a.txt")));
    const QStringList kept = copies.entryList(QDir::Files);
    // The test takes the copy's name from the listing, so it does not depend on how copies are
    // named.
    QCOMPARE(kept.size(), 1);
    QFile copy(copies.filePath(kept.first()));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("mine"));

    // The list must show the order alone, not the copy kept of it.
    QCOMPARE(itemsOf(first->find<QListWidget>(QStringLiteral("ListBox3"))), QStringList{QStringLiteral("a.txt")});
    // Drops the commands of the download, so that the check below sees the upload alone.
    server->clearCommands();
    QCOMPARE(first->press(FolderUpload), std::optional<bool>(true));
    QCOMPARE(server->commands().filter(QStringLiteral("STOR")), QStringList{QStringLiteral("STOR a.txt")});
    // A backup folder sent to the server would show up here as a fifth entry.
    QCOMPARE(server->entries(QStringLiteral("/tevrin")).size(), 4);
}

// The moc file has to be included below because the Q_OBJECT class is defined in this source file,
// not in a header.
TEVRIN_TEST_MAIN(FtpOverwriteTest)
#include "test_ftp_overwrite.moc"
