/*
 * Exercises the three-way merge an upload does when the server's table has changed since this copy
 * downloaded it. Usually a base table is put on the server and dated back, both copies download
 * it, each gets its own edits in its local file, the second uploads, and the first copy's upload
 * then has to combine both. Where both changed one cell a modal window asks, and
 * ConflictWindowAnswer presses the keys from a timer, since the test's own code is waiting inside
 * press(). Whatever answers a question must therefore be set up before the press that leads to it.
 */
#include "support/TestMain.h"

#include "TwoCopies.h"

#include "ftp/TransferTable.h"
#include "merge/LineTableMerge.h"
#include "merge/view/ConflictGrid.h"
#include "merge/view/ConflictWindow.h"
#include "merge/MeritTableMerge.h"
#include "support/PyFtpServer.h"
#include "ledgers/view/LedgerTab.h"
#include "ui/AppContext.h"
#include "ui/StringGrid.h"
#include "ui/StatusLabel.h"

#include <QApplication>
#include <QDateTime>
#include <QPointer>
#include <QTimer>

#include <QDir>
#include <QFile>

namespace {

using Rows = std::vector<QStringList>;

QByteArray merit(const Rows& rows)
{
    return meritTableBytes(rows);
}

QByteArray crafts(const Rows& entries)
{
    return lineTableBytes(entries);
}

QByteArray news(const QStringList& lines)
{
    Rows entries;
    for (const QString& line : lines)
        entries.push_back({line});
    return newsBytes(entries);
}

QByteArray lines(const QStringList& values)
{
    QByteArray bytes;
    // Every line ends in CR LF, the last one too: two values give two line ends.
    for (const QString& value : values)
        bytes += value.toUtf8() + "\r\n";
    return bytes;
}

// One shared table: where its buttons are and its files, as the server and the program hold them.
struct SharedTableCase {
    QString download;
    QString upload;
    // Its buttons and label are in the catalogue editor, not in the window searched by default,
    // and have to be looked up there.
    bool inCatalogueEditor = false;
    QString label;
    // File names in the order the data rows give their contents: for the catalogue, resi.txt is
    // item 0 of base, mine, theirs and merged, and kp.txt item 1.
    QStringList names;
};

const QHash<QString, SharedTableCase>& tables()
{
    static const QHash<QString, SharedTableCase> all = {
        {QStringLiteral("merit"), {QStringLiteral("Button7"), QStringLiteral("Button14"), false, QStringLiteral("Label36"),
                                      {QStringLiteral("tableKP.txt")}}},
        {QStringLiteral("crafts"), {QStringLiteral("Button31"), QStringLiteral("Button32"), false,
                                       QStringLiteral("Label38"), {QStringLiteral("zakaz.txt")}}},
        {QStringLiteral("loans"), {QStringLiteral("Button37"), QStringLiteral("Button38"), false,
                                      QStringLiteral("Label39"), {QStringLiteral("zaym.txt")}}},
        {QStringLiteral("news"), {QStringLiteral("Button45"), QStringLiteral("Button46"), false, QStringLiteral("Label49"),
                                     {QStringLiteral("news.txt")}}},
        {QStringLiteral("catalogue"),
            {QStringLiteral("Button3"), QStringLiteral("Button4"), true, QStringLiteral("Label3"),
                {QStringLiteral("resi.txt"), QStringLiteral("kp.txt")}}},
    };
    return all;
}

const QString Table = QStringLiteral("/tevrin/database/tableKP.txt");
const QString LocalTable = QStringLiteral("\\database\\tableKP.txt");
const QString Download = QStringLiteral("Button7");
const QString Upload = QStringLiteral("Button14");

QString remote(const QString& name)
{
    return QStringLiteral("/tevrin/database/") + name;
}

QString local(const QString& name)
{
    return QStringLiteral("\\database\\") + name;
}

// The server tells times to the second: the base is an hour old, so an upload within the test's
// second still shows as a change.
void ageOnServer(const PyFtpServer& server, const QString& remotePath, int seconds = 3600)
{
    QFile file(server.path(remotePath));
    // A file's time can be set only while it is open. A failed check leaves just this helper, and
    // the test goes on.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-seconds), QFileDevice::FileModificationTime));
}

// For the check that an older copy reads what this one uploads (scripts/old-copy-check): each
// merged table's server files, under a folder named by the table.
void exportForOlderCopy(const QString& table, const QStringList& names, const PyFtpServer& server)
{
    const QString target = qEnvironmentVariable("TEVRIN_EXPORT_UPLOADS");
    if (target.isEmpty())
        return;
    QVERIFY(QDir().mkpath(target + u'/' + table));
    for (const QString& name : names) {
        QFile file(target + u'/' + table + u'/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(server.readFile(remote(name)));
    }
}

QStringList meritRow(const char* nick, int points)
{
    return {QString::fromUtf8(nick), QString::number(points), QString()};
}

// Answers the conflict window once it is open, with the keys a user would press; `meanwhile`
// runs first, while the window waits, as another copy's upload could.
class ConflictWindowAnswer : public QObject {
public:
    ConflictWindowAnswer(QList<int> keys, std::function<void()> meanwhile = {})
        : m_keys(std::move(keys)), m_meanwhile(std::move(meanwhile))
    {
        // The conflict window is modal and runs its own event loop inside press(). Timers still
        // fire in that loop, which is how the window gets answered; a check every 20 ms finds it
        // soon after it opens.
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { answerIfOpen(); });
        m_timer.start();
    }
    int timesOpened = 0;
    QString title;
    // -1 until a window has been seen, so no window and an empty grid stay apart.
    int rows = -1;

private:
    void answerIfOpen()
    {
        auto* window = qobject_cast<ConflictWindow*>(QApplication::activeModalWidget());
        if (!window || window == m_answered)
            return;
        // Marked before any key is sent, so a later tick cannot answer the same window twice. A
        // new conflict window is another object and is answered again, which the test with several
        // rounds relies on.
        m_answered = window;
        ++timesOpened;
        title = window->windowTitle();
        rows = window->conflictGrid->model()->rowCount();
        // Runs before the keys, so the server changes while the upload is still waiting for the
        // decision.
        if (m_meanwhile)
            m_meanwhile();
        window->conflictGrid->setFocus();
        // Escape goes to the window and ends it; the other keys go to the grid, where they choose
        // for the row, and Return then confirms. After Escape no Return is sent, as the window has
        // already been told to close.
        for (const int key : std::as_const(m_keys))
            QTest::keyClick(key == Qt::Key_Escape ? static_cast<QWidget*>(window) : window->conflictGrid, Qt::Key(key));
        if (!m_keys.contains(Qt::Key_Escape))
            QTest::keyClick(window->conflictGrid, Qt::Key_Return);
    }

    QList<int> m_keys;
    std::function<void()> m_meanwhile;
    QTimer m_timer;
    // A QPointer becomes null when the window is destroyed, so a later window at the same address
    // is not taken for the answered one.
    QPointer<QWidget> m_answered;
};

} // namespace


// Two copies of the program edit one shared table from the same download; the second upload
// merges the other's changes in instead of replacing them. Against a real server.
class FtpMergeTest : public TwoCopiesTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void changesOfBothCopiesReachTheServer_data();
    void changesOfBothCopiesReachTheServer();
    void pointsConflictIsDecidedInTheWindow_data();
    void pointsConflictIsDecidedInTheWindow();
    void uploadMeanwhileIsMergedAgain();
    void unsavedEditsAreSettledFirst_data();
    void unsavedEditsAreSettledFirst();
    void serverThatKeepsChangingStopsTheUpload();
    void serverCopyThatIsNoTableIsAskedAbout();

private:
    // Both copies download the table; each then credits Вася differently.
    void creditVasyaOnBoth(int mine, int theirs);

    QWidget* windowOf(FtpProgram& program, const SharedTableCase& table) const
    {
        return table.inCatalogueEditor ? program.catalogueEditor() : nullptr;
    }
    std::optional<bool> press(FtpProgram& program, const SharedTableCase& table, bool upload)
    {
        return program.press(upload ? table.upload : table.download, windowOf(program, table));
    }
};

void FtpMergeTest::init()
{
    startCopies();
}

void FtpMergeTest::cleanup()
{
    stopCopies();
}

void FtpMergeTest::changesOfBothCopiesReachTheServer_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QList<QByteArray>>("base");
    QTest::addColumn<QList<QByteArray>>("mine");
    QTest::addColumn<QList<QByteArray>>("theirs");
    QTest::addColumn<QList<QByteArray>>("merged");
    QTest::addColumn<QString>("status");

    const QStringList vasya{QStringLiteral("Вася"), QStringLiteral("0"), QString()};
    const QStringList petya{QStringLiteral("Петя"), QStringLiteral("0"), QString()};
    // The base is 0 and 0. Here Вася goes to 10, there Петя goes to 5; the rows differ, so both
    // changes stand and each side counts as one in the status.
    QTest::newRow("merit: each credits another member")
        << QStringLiteral("merit") << QList<QByteArray>{merit({vasya, petya})}
        << QList<QByteArray>{merit({{QStringLiteral("Вася"), QStringLiteral("10"), QString()}, petya})}
        << QList<QByteArray>{merit({vasya, {QStringLiteral("Петя"), QStringLiteral("5"), QString()}})}
        << QList<QByteArray>{merit({{QStringLiteral("Вася"), QStringLiteral("10"), QString()},
               {QStringLiteral("Петя"), QStringLiteral("5"), QString()}})}
        << QStringLiteral("Статус: объединено: 1 строка с сервера, 1 ваша");
    const QStringList first{QStringLiteral("Вася"), QStringLiteral("Меч"), QStringLiteral("1"),
        QStringLiteral("к пятнице")};
    const QStringList mineEntry{QStringLiteral("Петя"), QStringLiteral("Лук"), QStringLiteral("2"), QString()};
    const QStringList theirsEntry{QStringLiteral("Коля"), QStringLiteral("Щит"), QStringLiteral("1"), QString()};
    // Both add to the end: the entry added here comes before the one from the server, and the
    // expected bytes fix that order.
    QTest::newRow("crafts: both add an order")
        << QStringLiteral("crafts") << QList<QByteArray>{crafts({first})} << QList<QByteArray>{crafts({first, mineEntry})}
        << QList<QByteArray>{crafts({first, theirsEntry})} << QList<QByteArray>{crafts({first, mineEntry, theirsEntry})}
        << QStringLiteral("Статус: объединено: 1 запись с сервера, 1 ваша");
    const QStringList loan{QStringLiteral("Вася"), QStringLiteral("100"), QStringLiteral("01.12.2026"),
        QStringLiteral("01.01.2027"), QString()};
    const QStringList loanMine{QStringLiteral("Петя"), QStringLiteral("50"), QStringLiteral("02.12.2026"),
        QStringLiteral("02.01.2027"), QString()};
    // Only the server's side changed the first loan, so its «вернул» is taken over even though the
    // local file still has the field empty, and the loan added here stays behind it.
    QTest::newRow("loans: one side adds, the other edits")
        << QStringLiteral("loans") << QList<QByteArray>{lineTableBytes({loan})}
        << QList<QByteArray>{lineTableBytes({loan, loanMine})}
        << QList<QByteArray>{lineTableBytes({{QStringLiteral("Вася"), QStringLiteral("100"), QStringLiteral("01.12.2026"),
               QStringLiteral("01.01.2027"), QStringLiteral("вернул")}})}
        << QList<QByteArray>{lineTableBytes({{QStringLiteral("Вася"), QStringLiteral("100"), QStringLiteral("01.12.2026"),
                                                 QStringLiteral("01.01.2027"), QStringLiteral("вернул")},
               loanMine})}
        << QStringLiteral("Статус: объединено: 1 запись с сервера, 1 ваша");
    QTest::newRow("news: both append")
        << QStringLiteral("news") << QList<QByteArray>{news({QStringLiteral("Сбор в субботу")})}
        << QList<QByteArray>{news({QStringLiteral("Сбор в субботу"), QStringLiteral("Осада в воскресенье")})}
        << QList<QByteArray>{news({QStringLiteral("Сбор в субботу"), QStringLiteral("Новый казначей")})}
        << QList<QByteArray>{news({QStringLiteral("Сбор в субботу"), QStringLiteral("Осада в воскресенье"),
               QStringLiteral("Новый казначей")})}
        << QStringLiteral("Статус: объединено: 1 запись с сервера, 1 ваша");
    // Two files describe one table: line n of the second is the price of line n of the first. The
    // merge has to keep them in step: Adamant gets the server's 75, Mithril its 50. The status
    // counts table lines, not lines of files, which would give two for the new resource.
    QTest::newRow("catalogue: a new resource here, a new price there")
        << QStringLiteral("catalogue") << QList<QByteArray>{lines({"Adamant"}), lines({"70"})}
        << QList<QByteArray>{lines({"Adamant", "Mithril"}), lines({"70", "50"})}
        << QList<QByteArray>{lines({"Adamant"}), lines({"75"})}
        << QList<QByteArray>{lines({"Adamant", "Mithril"}), lines({"75", "50"})}
        << QStringLiteral("Статус: объединено: 1 строка с сервера, 1 ваша");
}

void FtpMergeTest::changesOfBothCopiesReachTheServer()
{
    QFETCH(QString, table);
    QFETCH(QList<QByteArray>, base);
    QFETCH(QList<QByteArray>, mine);
    QFETCH(QList<QByteArray>, theirs);
    QFETCH(QList<QByteArray>, merged);
    QFETCH(QString, status);
    // operator[] of a const QHash returns a copy, which this reference keeps alive. An unknown
    // name would give a case without files, and the loops below would compare nothing.
    const SharedTableCase& shared = tables()[table];
    for (qsizetype i = 0; i < shared.names.size(); ++i) {
        server->writeFile(remote(shared.names[i]), base[i]);
        ageOnServer(*server, remote(shared.names[i]));
    }
    QCOMPARE(press(*first, shared, false), std::optional<bool>(true));
    QCOMPARE(press(*second, shared, false), std::optional<bool>(true));
    for (qsizetype i = 0; i < shared.names.size(); ++i) {
        first->writeFile(local(shared.names[i]), mine[i]);
        second->writeFile(local(shared.names[i]), theirs[i]);
    }
    // This upload goes first and finds the server as it was downloaded; the next one finds it
    // changed and has to merge.
    QCOMPARE(press(*second, shared, true), std::optional<bool>(true));

    QCOMPARE(press(*first, shared, true), std::optional<bool>(true));
    QVERIFY2(first->dialogs.boxes.isEmpty(), qPrintable(first->dialogs.messageTexts().join(u'|')));
    for (qsizetype i = 0; i < shared.names.size(); ++i) {
        QCOMPARE(server->readFile(remote(shared.names[i])), merged[i]);
        QCOMPARE(first->readFile(local(shared.names[i])), merged[i]);
    }
    QCOMPARE(first->labelText(shared.label, windowOf(*first, shared)), status);
    exportForOlderCopy(table, shared.names, *server);
    // The file the merge replaced is kept among the backups.
    QByteArray kept;
    for (const BackedUpFile& file : first->form1()->context().backups.files()) {
        QFile copy(file.copies.isEmpty() ? QString() : file.copies.last().path);
        if (file.name == shared.names.front() && copy.open(QIODevice::ReadOnly))
            kept = copy.readAll();
    }
    QCOMPARE(kept, mine.front());
    // The merged table is the server's now: the next upload from here merges nothing.
    QCOMPARE(press(*first, shared, true), std::optional<bool>(true));
    QVERIFY(first->dialogs.boxes.isEmpty());
    QCOMPARE(first->labelText(shared.label, windowOf(*first, shared)), StatusTexts::Free);
}

// Leaves the state the conflict tests start from: the base has Вася at 0, the first copy's file
// has the value of mine, not yet uploaded, and the server has that of theirs. With 10 and 5 both
// sides changed one cell; with 0 for mine the first copy has no change and nothing conflicts.
void FtpMergeTest::creditVasyaOnBoth(int mine, int theirs)
{
    server->writeFile(Table, merit({meritRow("Вася", 0), meritRow("Петя", 0)}));
    ageOnServer(*server, Table);
    QCOMPARE(first->press(Download), std::optional<bool>(true));
    QCOMPARE(second->press(Download), std::optional<bool>(true));
    first->writeFile(LocalTable, merit({meritRow("Вася", mine), meritRow("Петя", 0)}));
    second->writeFile(LocalTable, merit({meritRow("Вася", theirs), meritRow("Петя", 0)}));
    QCOMPARE(second->press(Upload), std::optional<bool>(true));
}

void FtpMergeTest::pointsConflictIsDecidedInTheWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("onServer");
    QTest::addColumn<int>("onDisk");
    QTest::newRow("моё") << int(Qt::Key_1) << 10 << 10;
    QTest::newRow("с сервера") << int(Qt::Key_2) << 5 << 5;
    // Both changes are added to the base: 0 + 10 + 5 = 15.
    QTest::newRow("сложить оба изменения") << int(Qt::Key_3) << 15 << 15;
    // After a cancel each place keeps what it had: 5 on the server, 10 in the local file.
    QTest::newRow("Отмена") << int(Qt::Key_Escape) << 5 << 10;
}

void FtpMergeTest::pointsConflictIsDecidedInTheWindow()
{
    QFETCH(int, key);
    QFETCH(int, onServer);
    QFETCH(int, onDisk);
    creditVasyaOnBoth(10, 5);
    const auto backupCount = [this] {
        qsizetype copies = 0;
        for (const BackedUpFile& file : first->form1()->context().backups.files())
            copies += file.copies.size();
        return copies;
    };
    // Taken after the set-up and before the upload, so a difference found later comes from the
    // upload alone.
    const qsizetype backupsBefore = backupCount();
    const QStringList basesBefore = QDir(first->folder.filePath(QStringLiteral("FTP-base"))).entryList(QDir::Files);
    const QByteArray stateBefore = first->readFile(QStringLiteral("\\FTP-state.txt"));

    ConflictWindowAnswer answer({key});
    // True for the Escape row too: a cancel is no failure here, and the label is what tells it
    // apart.
    QCOMPARE(first->press(Upload), std::optional<bool>(true));
    QCOMPARE(answer.timesOpened, 1);
    QCOMPARE(answer.title, QStringLiteral("Объединение: таблица КП"));
    QCOMPARE(answer.rows, 1);
    QVERIFY2(first->dialogs.boxes.isEmpty(), qPrintable(first->dialogs.messageTexts().join(u'|')));
    QCOMPARE(server->readFile(Table), merit({meritRow("Вася", onServer), meritRow("Петя", 0)}));
    QCOMPARE(first->readFile(LocalTable), merit({meritRow("Вася", onDisk), meritRow("Петя", 0)}));
    if (key == Qt::Key_Escape) {
        QCOMPARE(first->labelText(QStringLiteral("Label36")), FtpStatus::Cancelled);
        // The cancelled merge must leave no trace in the recorded state, the stored bases or the
        // number of backups. A base already moved on to the server's copy would make the next
        // upload see Вася's 5 as old and replace it without asking.
        QCOMPARE(first->readFile(QStringLiteral("\\FTP-state.txt")), stateBefore);
        QCOMPARE(QDir(first->folder.filePath(QStringLiteral("FTP-base"))).entryList(QDir::Files), basesBefore);
        QCOMPARE(backupCount(), backupsBefore);
    } else {
        // A decided conflict is counted by itself and in neither side's rows, hence the two zeros.
        QCOMPARE(first->labelText(QStringLiteral("Label36")),
            QStringLiteral("Статус: объединено: 0 строк с сервера, 0 ваших, расхождений решено: 1"));
    }
}

void FtpMergeTest::uploadMeanwhileIsMergedAgain()
{
    creditVasyaOnBoth(10, 5);
    // While the user decides, a third copy credits Петя.
    ConflictWindowAnswer answer({Qt::Key_1}, [this] {
        // Вася stays at the 5 already decided on and only Петя is new, so the second round has
        // nothing to ask: from 5 and 0, this copy's change is 10 for Вася and the server's is 17
        // for Петя.
        server->writeFile(Table, merit({meritRow("Вася", 5), meritRow("Петя", 17)}));
        ageOnServer(*server, Table, 1800); // a record's size is fixed: only the time tells
    });
    QCOMPARE(first->press(Upload), std::optional<bool>(true));
    QCOMPARE(answer.timesOpened, 1);
    QVERIFY2(first->dialogs.boxes.isEmpty(), qPrintable(first->dialogs.messageTexts().join(u'|')));
    const QByteArray merged = merit({meritRow("Вася", 10), meritRow("Петя", 17)});
    QCOMPARE(server->readFile(Table), merged);
    QCOMPARE(first->readFile(LocalTable), merged);
    // The second round found Петя's credit on the server; Вася's was decided in the first.
    QCOMPARE(first->labelText(QStringLiteral("Label36")),
        QStringLiteral("Статус: объединено: 1 строка с сервера, 1 ваша"));
}

void FtpMergeTest::unsavedEditsAreSettledFirst_data()
{
    QTest::addColumn<SaveAnswer>("answer");
    QTest::addColumn<int>("petyaOnServer");
    QTest::newRow("Сохранить") << SaveAnswer::Save << 7;
    QTest::newRow("Не сохранять") << SaveAnswer::Discard << 0;
    // -1 marks the row where nothing is uploaded, so there is no merged value to compare.
    QTest::newRow("Отмена") << SaveAnswer::Cancel << -1;
}

// The merged table replaces the one shown: edits not yet saved there are asked about first,
// and what is saved then is what merges.
void FtpMergeTest::unsavedEditsAreSettledFirst()
{
    QFETCH(SaveAnswer, answer);
    QFETCH(int, petyaOnServer);
    // With 0 for this copy its file equals the base, so the edit typed into the grid below is the
    // only change it can bring to the merge.
    creditVasyaOnBoth(0, 5);
    first->show();
    first->click(QStringLiteral("Button10"));
    StringGrid* grid = first->form1()->meritPage->meritGrid;
    QCOMPARE(grid->model()->data(grid->model()->index(1, 0)).toString(), QStringLiteral("Петя"));
    grid->model()->setData(grid->model()->index(1, 1), QStringLiteral("7"));
    first->dialogs.saveAnswers.enqueue(answer);

    QCOMPARE(first->press(Upload), std::optional<bool>(true));
    QVERIFY2(first->dialogs.boxes.size() == 1, qPrintable(first->dialogs.messageTexts().join(u'|')));
    QCOMPARE(first->dialogs.boxes.front().kind, RecordingDialogs::Kind::SaveQuestion);
    // After a cancel the server keeps the other copy's upload and the grid still holds the unsaved
    // 7; the checks further down are for a merge that took place.
    if (petyaOnServer < 0) {
        QCOMPARE(server->readFile(Table), merit({meritRow("Вася", 5), meritRow("Петя", 0)}));
        QCOMPARE(grid->model()->data(grid->model()->index(1, 1)).toString(), QStringLiteral("7"));
        return;
    }
    // Save puts Петя's 7 into the file first, so it merges with the server's 5 for Вася; Discard
    // leaves 0, and the result equals the server's table.
    const QByteArray merged = merit({meritRow("Вася", 5), meritRow("Петя", petyaOnServer)});
    QCOMPARE(server->readFile(Table), merged);
    QCOMPARE(first->readFile(LocalTable), merged);
    // The tab shows the merged table, with nothing left to save.
    QCOMPARE(grid->model()->data(grid->model()->index(0, 1)).toString(), QStringLiteral("5"));
    QCOMPARE(grid->model()->data(grid->model()->index(1, 1)).toString(), QString::number(petyaOnServer));
    QVERIFY(!first->form1()->PageControl1->tabText(1).endsWith(u" *"));
}

void FtpMergeTest::serverThatKeepsChangingStopsTheUpload()
{
    creditVasyaOnBoth(10, 5);
    int round = 0;
    QByteArray lastOnServer;
    ConflictWindowAnswer answer({Qt::Key_1}, [&] {
        // Each time another credit for Вася: the same cell again, at a new time.
        lastOnServer = merit({meritRow("Вася", 50 + round), meritRow("Петя", 0)});
        server->writeFile(Table, lastOnServer);
        // round is raised here, after the points were made from it: the first time writes 50,
        // dated 1800 seconds back, the next 51, dated 1740 back. The shift in time matters, as the
        // size does not change.
        ageOnServer(*server, Table, 1800 - 60 * round++);
    });
    QCOMPARE(first->press(Upload), std::optional<bool>(false));
    // Each round asks anew, because Вася's cell changed again on the server while this copy also
    // has its own value. After MostMerges rounds the upload gives up instead of going on for ever.
    QCOMPARE(answer.timesOpened, TransferRunner::MostMerges);
    QCOMPARE(first->errorTexts().size(), 1);
    QVERIFY2(first->errorTexts().front().contains(QStringLiteral("менялся снова")),
        qPrintable(first->errorTexts().front()));
    QCOMPARE(server->readFile(Table), lastOnServer);
    // What the user decided is kept here for the next try.
    QCOMPARE(first->readFile(LocalTable), merit({meritRow("Вася", 10), meritRow("Петя", 0)}));
}

// A member who plants bytes that are no merit table merges nothing into this copy's file: the
// upload asks, as where no base is kept, and the local table stays as it was.
void FtpMergeTest::serverCopyThatIsNoTableIsAskedAbout()
{
    creditVasyaOnBoth(10, 5);
    const QByteArray planted("\x7f\xff\xff\xff not a table");
    server->writeFile(Table, planted);
    ageOnServer(*server, Table, 1800);
    const QByteArray mine = first->readFile(LocalTable);
    // Queues a No to the upload question. press() still returns true, as declining is not a
    // failure.
    first->dialogs.questionAnswers.enqueue(false);
    QCOMPARE(first->press(Upload), std::optional<bool>(true));
    QCOMPARE(first->dialogs.boxes.size(), 1);
    QCOMPARE(first->dialogs.boxes.front().kind, RecordingDialogs::Kind::Question);
    QCOMPARE(first->readFile(LocalTable), mine);
    QCOMPARE(server->readFile(Table), planted);
}

TEVRIN_TEST_MAIN(FtpMergeTest)
#include "test_ftp_merge.moc"
