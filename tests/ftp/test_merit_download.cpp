/*
 * Follows the hint on the merit page through a download of its table: hidden at first, shown once
 * the file has landed, hidden again when the table is opened, and left hidden when the transfer
 * fails. The scripted server supplies the table or a refusal, and the tests compare the local
 * file, the grid and the hint after each press.
 */
#include "support/TestMain.h"

#include "FtpTesting.h"

#include "ledgers/MeritTable.h"
#include "ledgers/view/LedgerTab.h"
#include "support/ScriptedFtpServer.h"
#include "ui/StringGrid.h"

#include <QTabWidget>

// After "Загрузить файл из серва" the grid keeps what it shows until "Открыть таблицу"; it
// says so instead of staying silent.
class MeritDownloadTest : public QObject {
    Q_OBJECT
private slots:
    void gridSaysTheDownloadWaits_data();
    void gridSaysTheDownloadWaits();
    void failedDownloadSaysNothing();
};

namespace {

const QString Local = QStringLiteral("\\database\\tableKP.txt");

// Builds the file from the program's own record format, so the grid can read it back. It gives the
// same bytes on each call, which lets one call fill the server and another check the local copy.
QByteArray serverTable()
{
    QByteArray bytes;
    for (const MeritEntry& entry : {MeritEntry{QStringLiteral("Аргент"), 120, QString()},
             MeritEntry{QStringLiteral("Вереск"), 45.5, QStringLiteral("Сбор")}})
        bytes += entry.toRecord();
    return bytes;
}

} // namespace

void MeritDownloadTest::gridSaysTheDownloadWaits_data()
{
    QTest::addColumn<QString>("typed"); // typed into the grid before the download; empty: nothing
    QTest::newRow("empty grid") << QString();
    QTest::newRow("unsaved edit") << QStringLiteral("Новичок");
}

void MeritDownloadTest::gridSaysTheDownloadWaits()
{
    QFETCH(QString, typed);
    ScriptedFtpServer server;
    server.files.insert(QStringLiteral("tableKP.txt"), serverTable());
    FtpProgram program;
    program.startFor(server.port(), QStringLiteral("user1"), QStringLiteral("secret1"));
    program.show();
    LedgerTab* tab = program.form1()->meritPage;
    // isVisible() is true only when every ancestor is shown too, so the page has to be the current
    // one; on a page behind, the hint would count as invisible whatever its state.
    program.form1()->PageControl1->setCurrentWidget(tab);
    if (!typed.isEmpty())
        tab->meritGrid->setCell(0, 1, typed);
    QVERIFY(!tab->downloadedHint->isVisible());

    QCOMPARE(program.press(QStringLiteral("Button7")), std::optional<bool>(true));
    QCOMPARE(program.readFile(Local), serverTable());
    // Nothing of the user's is replaced, and nothing is asked yet.
    QCOMPARE(tab->meritGrid->cell(0, 1), typed);
    QVERIFY(program.dialogs.boxes.isEmpty());
    QVERIFY(tab->downloadedHint->isVisible());
    QVERIFY(tab->downloadedHint->text().contains(QStringLiteral("\"Открыть таблицу\"")));

    // Queued before the click because the question about unsaved changes comes up during it;
    // Discard lets the typed "Новичок" give way to the first record, "Аргент".
    program.dialogs.saveAnswers.enqueue(SaveAnswer::Discard);
    program.click(QStringLiteral("Button10"));
    QCOMPARE(tab->meritGrid->cell(0, 1), QStringLiteral("Аргент"));
    QVERIFY(!tab->downloadedHint->isVisible());
}

void MeritDownloadTest::failedDownloadSaysNothing()
{
    ScriptedFtpServer server;
    server.replies.insert(QStringLiteral("RETR"), "550 No such file\r\n");
    FtpProgram program;
    program.startFor(server.port(), QStringLiteral("user1"), QStringLiteral("secret1"));
    program.show();
    // The page is brought to the front here as well, or the hint's absence at the end would prove
    // nothing.
    program.form1()->PageControl1->setCurrentWidget(program.form1()->meritPage);
    QCOMPARE(program.press(QStringLiteral("Button7")), std::optional<bool>(false));
    QVERIFY(!program.form1()->meritPage->downloadedHint->isVisible());
}

TEVRIN_TEST_MAIN(MeritDownloadTest)

#include "test_merit_download.moc"
