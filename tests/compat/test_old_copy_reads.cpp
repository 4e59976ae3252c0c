// Built inside an older copy of the program by scripts/old-copy-check: that copy downloads the
// tables a newer copy merged and uploaded, and reads them as its own.
#include "support/TestMain.h"

#include "ftp/FtpTesting.h"

#include "catalogue/view/CatalogueEditor.h"
#include "core/LineList.h"
#include "core/MemoText.h"
#include "ledgers/MeritTable.h"
#include "ledgers/view/CraftsTab.h"
#include "ledgers/view/LedgerTab.h"
#include "ledgers/view/LoansTab.h"
#include "ledgers/view/NewsTab.h"
#include "support/PyFtpServer.h"
#include "tables/GridLineFile.h"
#include "ui/ListBox.h"
#include "ui/StringGrid.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

namespace {

// A missing file and an empty one both give an empty array, and callers take that as a failure.
// The folder in TEVRIN_EXPORT_UPLOADS holds one subfolder for each table.
QByteArray exported(const QString& table, const QString& name)
{
    QFile file(qEnvironmentVariable("TEVRIN_EXPORT_UPLOADS") + u'/' + table + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList itemsOf(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

// The rows a grid shows below its heading, without the empty one it keeps for typing.
std::vector<QStringList> shownRows(const StringGrid* grid)
{
    // Skipping the heading needs at least one row in the grid. After that only rows at the end
    // whose cells are all empty are dropped; an empty row between filled ones stays and would show
    // up in the comparison.
    std::vector<QStringList> rows(grid->allRows().begin() + 1, grid->allRows().end());
    while (!rows.empty() && rows.back().join(QString()).isEmpty())
        rows.pop_back();
    return rows;
}

} // namespace

// Each test gets a fresh server and program. The exported bytes go onto the server, the program
// downloads them at the press of a button and opens them, and what it shows is compared with the
// same bytes parsed directly by this copy's own functions.
class OldCopyReadsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // A failed check in init keeps the test function from running, so no test starts without a
        // folder or a server.
        QVERIFY2(!qEnvironmentVariable("TEVRIN_EXPORT_UPLOADS").isEmpty(), "TEVRIN_EXPORT_UPLOADS names no folder");
        server = std::make_unique<PyFtpServer>();
        QVERIFY2(server->isRunning(), qPrintable(server->startError()));
        server->makeLayout();
        program = std::make_unique<FtpProgram>();
        // The server has to be running by now, because the program is given its port.
        program->startFor(server->port(), PyFtpServer::User, PyFtpServer::Password);
        program->show();
    }
    void cleanup()
    {
        // The program goes first so that it never outlives the server it talks to.
        program.reset();
        server.reset();
    }

    void meritTable()
    {
        const QByteArray bytes = exported(QStringLiteral("merit"), QStringLiteral("tableKP.txt"));
        QVERIFY(!bytes.isEmpty());
        download({QStringLiteral("tableKP.txt")}, QStringLiteral("merit"), QStringLiteral("Button7"));
        program->click(QStringLiteral("Button10"));
        noBoxes();
        const MeritTableContent content = parseMeritTable(bytes);
        QVERIFY(!content.truncated);
        QCOMPARE(shownRows(program->form1()->meritPage->meritGrid), meritRows(content.entries));
        // The fixed count keeps two equally empty lists from passing as a match.
        QCOMPARE(shownRows(program->form1()->meritPage->meritGrid).size(), size_t(2));
    }

    // Each row names the table's folder, its file, the buttons that download and open it, and how
    // many lines of the file make one entry.
    void lineTables_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("download");
        QTest::addColumn<QString>("open");
        QTest::addColumn<int>("lines");
        QTest::newRow("crafts") << "crafts"
                                << "zakaz.txt"
                                << "Button31"
                                << "Button29" << 4;
        QTest::newRow("loans") << "loans"
                               << "zaym.txt"
                               << "Button37"
                               << "Button35" << 5;
    }
    void lineTables()
    {
        QFETCH(QString, table);
        QFETCH(QString, name);
        QFETCH(QString, download);
        QFETCH(QString, open);
        QFETCH(int, lines);
        // The fetched text named download hides the method, hence the this->.
        this->download({name}, table, download);
        program->click(open);
        noBoxes();
        const std::vector<QStringList> entries = lineFileEntries(exported(table, name), lines);
        StringGrid* grid =
            table == u"crafts" ? program->form1()->TabSheet4()->craftsGrid : program->form1()->TabSheet5()->loansGrid;
        const std::vector<QStringList> shown = shownRows(grid);
        // With no entries the loop below would check nothing.
        QVERIFY(entries.size() >= 2);
        QCOMPARE(shown.size(), entries.size());
        // Row order must match the file, but a value may stand in any column as long as it fills a
        // whole cell. Empty values are passed over.
        for (size_t i = 0; i < entries.size(); ++i)
            for (const QString& value : entries[i])
                QVERIFY2(value.isEmpty() || shown[i].contains(value), qPrintable(value));
    }

    void news()
    {
        download({QStringLiteral("news.txt")}, QStringLiteral("news"), QStringLiteral("Button45"));
        program->click(QStringLiteral("Button47"));
        noBoxes();
        QCOMPARE(program->form1()->TabSheet6()->newsMemo->toPlainText(),
            decodeMemoText(exported(QStringLiteral("news"), QStringLiteral("news.txt"))));
        // Two line breaks are expected in the text, so an empty memo cannot pass.
        QCOMPARE(program->form1()->TabSheet6()->newsMemo->toPlainText().count(u'\n'), 2);
    }

    void catalogue()
    {
        // Names and values are two files fetched by one press, on a button in the editor's window
        // rather than the main one.
        download({QStringLiteral("resi.txt"), QStringLiteral("kp.txt")}, QStringLiteral("catalogue"),
            QStringLiteral("Button3"), program->catalogueEditor());
        program->clickIn(program->catalogueEditor(), QStringLiteral("Button1"));
        noBoxes();
        auto* editor = qobject_cast<CatalogueEditor*>(program->catalogueEditor());
        QVERIFY(editor);
        QCOMPARE(itemsOf(editor->nameList),
            parseLineList(exported(QStringLiteral("catalogue"), QStringLiteral("resi.txt"))));
        QCOMPARE(itemsOf(editor->valueList),
            parseLineList(exported(QStringLiteral("catalogue"), QStringLiteral("kp.txt"))));
    }

private:
    // Puts the exported files on the server, presses the button and then compares the files on
    // disk byte for byte, so that a later difference in a window comes from reading and not from
    // the transfer.
    void download(const QStringList& names, const QString& table, const QString& button, QWidget* window = nullptr)
    {
        for (const QString& name : names) {
            const QByteArray bytes = exported(table, name);
            QVERIFY2(!bytes.isEmpty(), qPrintable(table + u'/' + name + QStringLiteral(" was not exported")));
            server->writeFile(QStringLiteral("/tevrin/database/") + name, bytes);
        }
        // An empty optional fails here just as false does.
        QCOMPARE(program->press(button, window), std::optional<bool>(true));
        for (const QString& name : names)
            QCOMPARE(program->readFile(QStringLiteral("\\database\\") + name), exported(table, name));
    }
    // Called after a table is opened: a message box at that point fails the test, and its text
    // becomes the failure message.
    void noBoxes() const
    {
        QVERIFY2(program->dialogs.boxes.isEmpty(), qPrintable(program->dialogs.messageTexts().join(u'|')));
    }

    // Declared before the program so that plain destruction, too, takes the program down first.
    std::unique_ptr<PyFtpServer> server;
    std::unique_ptr<FtpProgram> program;
};

TEVRIN_TEST_MAIN(OldCopyReadsTest)
#include "test_old_copy_reads.moc"
