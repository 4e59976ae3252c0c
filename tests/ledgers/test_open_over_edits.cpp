// An open of a table or the news over edits not yet saved asks first, as closing does.
#include "support/TestMain.h"
#include "ftp/FtpTesting.h"
#include "support/PyFtpServer.h"

#include "ledgers/view/CraftsTab.h"
#include "ledgers/view/LedgerTab.h"
#include "ledgers/view/LoansTab.h"
#include "ledgers/view/NewsTab.h"
#include "shell/AccessLevels.h"
#include "ui/ErrorBox.h"
#include "ui/StringGrid.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include <array>

namespace {

// The order matters: fileOf uses the value as an index into its list of paths. Tests pass it
// through int columns and cast it back.
enum Table { Merit, Crafts, Loans, News };
// What the user answers; Unchanged: nothing was edited since the last save, so nothing is asked.
enum Answer { Save, Discard, Cancel, Unchanged };

// Lets one test body run on all four tables: edit, save, open, shown and marked take the table and
// choose its widgets, buttons and file. A new table needs a case in each switch and a path in
// fileOf.
struct Program : FtpProgram {
    // With a server, its downloads reach it.
    explicit Program(const PyFtpServer* server = nullptr)
    {
        // Without a server the folders are made and the program started here; with one, startFor
        // gets its port and login. The window is shown last in both cases.
        if (server) {
            startFor(server->port(), PyFtpServer::User, PyFtpServer::Password);
        } else {
            makeFolders();
            start();
            attach(21);
        }
        show();
    }

    QWidget* page(Table table) const
    {
        switch (table) {
        case Merit:
            return form1()->meritPage;
        case Crafts:
            return form1()->TabSheet4();
        case Loans:
            return form1()->TabSheet5();
        case News:
            return form1()->TabSheet6();
        }
        return nullptr;
    }
    bool marked(Table table) const
    {
        // The sign of unsaved edits is " *" at the end of the tab's text. The tab is looked up by
        // its page, so the order of the tabs does not matter.
        return form1()->PageControl1->tabText(form1()->PageControl1->indexOf(page(table))).endsWith(u" *");
    }

    // An edit as the user makes it: a typed cell, an added entry, typed news.
    void edit(Table table, const QString& word)
    {
        switch (table) {
        case Merit: {
            // Writes over the first entry, so a second edit replaces the word, as with the news.
            // Crafts and loans add an entry instead, and their list grows. The points are filled
            // in too, because a save refuses text that is not a number.
            StringGrid* grid = form1()->meritPage->meritGrid;
            grid->model()->setData(grid->model()->index(0, 0), word);
            grid->model()->setData(grid->model()->index(0, 1), QStringLiteral("5"));
            break;
        }
        case Crafts:
            form1()->TabSheet4()->orderEdit->setText(word);
            click(QStringLiteral("Button27"));
            break;
        case Loans:
            form1()->TabSheet5()->unitEdit->setText(word);
            click(QStringLiteral("Button33"));
            break;
        case News:
            form1()->TabSheet6()->newsMemo->setPlainText(word);
            break;
        }
    }
    void save(Table table) const { click(buttonOf(table, true)); }
    void open(Table table) const { click(buttonOf(table, false)); }

    // The edited words as the screen shows them.
    QStringList shown(Table table) const
    {
        // Merit gives the first nick only, which is the cell edit() writes; crafts and loans give
        // one word per entry, so added entries can be counted.
        switch (table) {
        case Merit:
            return {form1()->meritPage->meritGrid->cell(0, 1)};
        case Crafts:
            return wordsIn(form1()->TabSheet4()->craftsGrid, 2);
        case Loans:
            return wordsIn(form1()->TabSheet5()->loansGrid, 3);
        case News:
            return {form1()->TabSheet6()->newsMemo->toPlainText()};
        }
        return {};
    }
    static QString fileOf(Table table)
    {
        // In the order of Table, as the value is the index.
        static const QStringList files = {"\\database\\tableKP.txt", "\\database\\zakaz.txt", "\\database\\zaym.txt",
            "\\database\\news.txt"};
        return files[table];
    }

private:
    static QString buttonOf(Table table, bool save)
    {
        switch (table) {
        case Merit:
            return save ? QStringLiteral("Button12") : QStringLiteral("Button10");
        case Crafts:
            return save ? QStringLiteral("Button30") : QStringLiteral("Button29");
        case Loans:
            return save ? QStringLiteral("Button36") : QStringLiteral("Button35");
        case News:
            return save ? QStringLiteral("Button48") : QStringLiteral("Button47");
        }
        return {};
    }
    static QStringList wordsIn(const StringGrid* grid, int column)
    {
        QStringList words;
        // Row 0 is the heading. Rows with an empty first column are passed over, so a blank row
        // does not count as an entry.
        for (int row = 1; row < grid->rowCount(); ++row)
            if (!grid->cell(0, row).isEmpty())
                words.append(grid->cell(column, row));
        return words;
    }
};

} // namespace

class OpenOverEditsTest : public QObject {
    Q_OBJECT
private slots:
    void openAsksFirst_data();
    void openAsksFirst();
    void failedSaveKeepsTheEdits();
    void missingFileAsksNothing();
    void downloadKeepsTheEditsOnScreen_data();
    void downloadKeepsTheEditsOnScreen();
};

void OpenOverEditsTest::openAsksFirst_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("stored"); // the words shown after the first save
    QTest::addColumn<QStringList>("edited"); // ... and after the edit
    // "stored" and "edited" differ in length where an edit adds an entry: crafts go from {"Ёжик"}
    // to {"Ёжик", "Лиса"}, while merit and news swap one word for the other.
    const struct {
        const char* name;
        Table table;
        const char* question;
        QStringList stored;
        QStringList edited;
    } tables[] = {
        {"merit table", Merit, "Таблица КП изменена и не сохранена.", {"Ёжик"}, {"Лиса"}},
        {"crafts", Crafts, "Таблица выполненного крафта изменена и не сохранена.", {"Ёжик"}, {"Ёжик", "Лиса"}},
        {"loans", Loans, "Таблица займов изменена и не сохранена.", {"Ёжик"}, {"Ёжик", "Лиса"}},
        {"news", News, "Текст новостей изменён и не сохранён.", {"Ёжик"}, {"Лиса"}},
    };
    const struct {
        const char* name;
        Answer answer;
    } answers[] = {{"save", Save}, {"discard", Discard}, {"cancel", Cancel}, {"unchanged", Unchanged}};
    // Four tables times four answers make 16 rows, with names such as "loans, cancel".
    for (const auto& table : tables)
        for (const auto& answer : answers)
            QTest::addRow("%s, %s", table.name, answer.name)
                << int(table.table) << int(answer.answer) << QString::fromUtf8(table.question) << table.stored
                << table.edited;
}

void OpenOverEditsTest::openAsksFirst()
{
    QFETCH(int, table);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, edited);
    const Table kind = Table(table);
    Program program;
    // The first edit and save give the open a file to read and leave nothing unsaved; only then is
    // the second edit made, whose fate depends on the answer.
    program.edit(kind, QStringLiteral("Ёжик"));
    program.save(kind);
    const QByteArray before = program.readFile(Program::fileOf(kind));
    if (answer != Unchanged) {
        program.edit(kind, QStringLiteral("Лиса"));
        QCOMPARE(program.shown(kind), edited);
        QVERIFY(program.marked(kind));
    }
    // Cleared so that boxes from the first edit and save are not counted below.
    program.dialogs.clear();
    // The answer is the index here, so Save, Discard and Cancel must stay the first three values
    // of Answer in this order. Unchanged would be past the end of the array and is kept out by the
    // condition.
    if (answer != Unchanged)
        program.dialogs.saveAnswers.enqueue(std::array{SaveAnswer::Save, SaveAnswer::Discard, SaveAnswer::Cancel}[answer]);

    program.open(kind);

    const QList<RecordingDialogs::Box> asked = program.dialogs.boxesOf(RecordingDialogs::Kind::SaveQuestion);
    QCOMPARE(asked.size(), answer == Unchanged ? 0 : 1);
    if (answer != Unchanged) {
        QCOMPARE(asked.first().caption, applicationTitle());
        // The table's own sentence comes from the data row; the closing question is the same for
        // all four.
        QCOMPARE(asked.first().text, question + QStringLiteral(" Сохранить изменения?"));
    }
    const QByteArray after = program.readFile(Program::fileOf(kind));
    switch (Answer(answer)) {
    case Save:
        // Stored first, then opened from what was stored.
        QVERIFY(after != before);
        QCOMPARE(program.shown(kind), edited);
        QVERIFY(!program.marked(kind));
        break;
    // Both end alike: the file is untouched, the screen shows what it holds and the mark is gone.
    // They differ only in whether a question was asked, which is checked above.
    case Discard:
    case Unchanged:
        QCOMPARE(after, before);
        QCOMPARE(program.shown(kind), stored);
        QVERIFY(!program.marked(kind));
        break;
    // Cancel gives up the open as well as the save, so the edit and its mark stay and the file
    // keeps its old bytes.
    case Cancel:
        QCOMPARE(after, before);
        QCOMPARE(program.shown(kind), edited);
        QVERIFY(program.marked(kind));
        break;
    }
}

void OpenOverEditsTest::failedSaveKeepsTheEdits()
{
    Program program;
    program.edit(Merit, QStringLiteral("Ёжик"));
    program.save(Merit);
    const QByteArray before = program.readFile(Program::fileOf(Merit));
    StringGrid* grid = program.form1()->meritPage->meritGrid;
    // Model row 0, column 1 holds the points of Ёжик. A word in place of a number makes the save
    // fail after the user has chosen it.
    grid->model()->setData(grid->model()->index(0, 1), QStringLiteral("много"));
    program.dialogs.clear();
    program.dialogs.saveAnswers.enqueue(SaveAnswer::Save);

    program.open(Merit);

    // The open must stop when the save fails: reading the old file now would wipe out the edit the
    // user asked to keep.
    QCOMPARE(program.dialogs.messageTexts(),
        QStringList({QStringLiteral("КП у «Ёжик» — только число, например 12 или 2,5.")}));
    QCOMPARE(program.readFile(Program::fileOf(Merit)), before);
    // The same cell as index(0, 1) above: cell() takes the column first and counts the heading as
    // row 0.
    QCOMPARE(grid->cell(1, 1), QStringLiteral("много"));
    QVERIFY(program.marked(Merit));
}

void OpenOverEditsTest::missingFileAsksNothing()
{
    // Without a file the open leaves the screen as it is: nothing to ask about.
    Program program;
    // One program serves all four tables, so the earlier ones are still unsaved while the next is
    // opened.
    for (Table table : {Merit, Crafts, Loans, News}) {
        program.edit(table, QStringLiteral("Лиса"));
        program.open(table);
        QVERIFY(program.marked(table));
    }
    // Counted once at the end, this covers all four opens. No answer was queued, as none should be
    // needed.
    QCOMPARE(program.dialogs.boxesOf(RecordingDialogs::Kind::SaveQuestion).size(), 0);
}

void OpenOverEditsTest::downloadKeepsTheEditsOnScreen_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<QString>("download");
    // These buttons fetch the file from the server; they are not the ones open() presses.
    QTest::newRow("merit table") << int(Merit) << "Button7";
    QTest::newRow("crafts") << int(Crafts) << "Button31";
    QTest::newRow("loans") << int(Loans) << "Button37";
    QTest::newRow("news") << int(News) << "Button45";
}

void OpenOverEditsTest::downloadKeepsTheEditsOnScreen()
{
    // A download replaces the file, not the screen: nothing to ask until the open shows the file.
    QFETCH(int, table);
    QFETCH(QString, download);
    const Table kind = Table(table);
    PyFtpServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.startError()));
    server.makeLayout();
    QByteArray serverBytes;
    {
        // The program itself writes the server's copy, so its format is one the open can read. The
        // block ends this first program before the second one starts.
        Program other;
        other.edit(kind, QStringLiteral("Ворон"));
        other.save(kind);
        serverBytes = other.readFile(Program::fileOf(kind));
    }
    // Turns the local path into the server's: "\database\zakaz.txt" becomes
    // "/tevrin/database/zakaz.txt".
    server.writeFile(QStringLiteral("/tevrin") + QString(Program::fileOf(kind)).replace(u'\\', u'/'), serverBytes);
    Program program(&server);
    program.edit(kind, QStringLiteral("Лиса"));
    // Taken before the download, to show afterwards that the screen did not change.
    const QStringList edited = program.shown(kind);
    program.dialogs.clear();

    // press() may return no value at all, so the comparison asks for a result that is both present
    // and true.
    QCOMPARE(program.press(download), std::optional<bool>(true));
    QCOMPARE(program.readFile(Program::fileOf(kind)), serverBytes);
    QCOMPARE(program.dialogs.boxesOf(RecordingDialogs::Kind::SaveQuestion).size(), 0);
    QCOMPARE(program.shown(kind), edited);
    // The mark stays although the file is new, since the words on screen are still not saved
    // anywhere.
    QVERIFY(program.marked(kind));

    // The question comes only now, as this open would replace the edit. After Discard only Ворон
    // from the server is shown, and in crafts and loans the added Лиса is gone from the list.
    program.dialogs.saveAnswers.enqueue(SaveAnswer::Discard);
    program.open(kind);
    QCOMPARE(program.dialogs.boxesOf(RecordingDialogs::Kind::SaveQuestion).size(), 1);
    QCOMPARE(program.shown(kind), QStringList{QStringLiteral("Ворон")});
}

TEVRIN_TEST_MAIN(OpenOverEditsTest)
#include "test_open_over_edits.moc"
