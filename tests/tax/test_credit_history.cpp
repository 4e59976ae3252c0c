// A member's credit history: every local collection that holds the member, priced by today's catalogue.
#include "support/TestMain.h"
#include "tax/TaxTestProgram.h"

#include "core/ProgramFolder.h"
#include "core/TextConversions.h"
#include "ledgers/MeritTable.h"
#include "tax/CreditHistory.h"
#include "tax/view/CreditHistoryWindow.h"

#include <QDir>
#include <QLabel>

namespace {

// Builds collection files byte by byte and checks what creditHistoryOf and the history window make
// of them. The helpers write three collections into the program's folder and list the expected
// rows in folder order. The first test then drives the window with a selected nick, a typed nick,
// an unknown one and an empty one. The two data-driven tests call creditHistoryOf directly on a
// single file, one for files that cannot be loaded and one for the ways a catalogue can or cannot
// give a price. The catalogue on disk and the one the picker has loaded are separate, so a changed
// price needs a reload before it shows.
TaxMemberBlock block(const QString& nick, const QList<QPair<QString, int>>& entries)
{
    // Entry e is filled from pair e, so the entries keep the order of the list and the ones after
    // it stay as a new block has them.
    TaxMemberBlock made;
    made.setNick(nick);
    for (int e = 0; e < entries.size(); ++e)
        made.setEntry(e, entries[e].first, entries[e].second);
    return made;
}

// Three collections: one counted, one not, and one that ends inside its second member.
void writeCollections(const TaxTestProgram& program)
{
    // The last argument is the counted mark: 1 here gives "да" in the window's second column,
    // while the 0 of the next collection gives "нет". Both kinds add to the total.
    program.writeCollection(QStringLiteral("01.12.2026.txt"),
        {block("Алиса", {{"Руда", 4}, {"Мех", 2}}), block("Боб", {{"Руда", 10}})}, 1);
    // Алиса is the second member here and gives a negative quantity, so the search has to go past
    // the first block and the total has to accept a deduction.
    program.writeCollection(QStringLiteral("08.12.2026.txt"),
        {block("Боб", {{"Кожа", 1}}), block("Алиса", {{"Кожа", 3}, {"Руда", -1}})}, 0);
    // Алиса's block stays whole after the cut below. Her 100 of "Руда" would add 250 points at 2,5
    // each if any part of this file were counted.
    program.writeCollection(QStringLiteral("15.12.2026.txt"),
        {block("Алиса", {{"Руда", 100}}), block("Боб", {{"Руда", 100}})}, 0);
    QByteArray broken = program.readFile(QStringLiteral("\\nalogi\\15.12.2026.txt"));
    // The chop takes 100 bytes from the end, which lies within the second member's block, so the
    // file ends before that block is complete.
    broken.chop(100);
    program.writeFile(QStringLiteral("\\nalogi\\15.12.2026.txt"), broken);
}

// The rows expected of each collection, in the order the collection list has the files.
QStringList inListOrder(const TaxTestProgram& program, const QMap<QString, QStringList>& rowsOf)
{
    QStringList rows;
    // The order comes from the same folder listing and is not assumed to be by date. A file with
    // no expected rows, such as the broken one, yields an empty list and adds nothing.
    for (const QString& name : listFolderEntries(program.path(QStringLiteral("\\nalogi"))))
        rows += rowsOf.value(name);
    // The grid ends with one blank row, whose six empty cells join to five separators. It is
    // expected even when there is no history at all.
    return rows << QStringLiteral("|||||");
}

} // namespace

// The _data slots supply the rows for the tests of the same name, and Qt Test runs the test once
// per row.
class CreditHistoryTest : public QObject {
    Q_OBJECT
private slots:
    void historyOfTheSelectedAndTypedMember();
    void unreadableCollections_data();
    void unreadableCollections();
    void pricesAsTheCatalogueHasThem_data();
    void pricesAsTheCatalogueHasThem();
};

void CreditHistoryTest::historyOfTheSelectedAndTypedMember()
{
    TaxTestProgram program;
    // "Кожа" is named twice, so its price is the sum of both positions, 1 + 0,5 = 1,5. "Мех" is
    // left out to give a row without a price.
    program.writeCatalogue({"Руда", "Кожа", "Кожа"}, {"2,5", "1", "0,5"});
    program.writeFile(QStringLiteral("\\database\\tableKP.txt"), formatMeritTable({{"Алиса", 3, ""}, {"Боб", 0, ""}}));
    writeCollections(program);
    program.startShown();
    program.form1()->ApplyAccessLevel(1);
    // Row 0 of the grid is the heading, so row 1 is the first entry of the merit table, Алиса. The
    // window takes its nick from this selection.
    program.meritGrid()->setSelectedRow(1);
    program.click(QStringLiteral("Button62"));

    CreditHistoryWindow* window = program.windows->form7.get();
    QVERIFY(window->isVisible());
    QCOMPARE(window->nickEdit->text(), QStringLiteral("Алиса"));
    QVERIFY(window->todayPricesLabel->text().contains(QStringLiteral("сегодняшнего каталога")));
    QVERIFY(window->todayPricesLabel->text().contains(QStringLiteral("а не по ценам на момент подсчёта")));
    // Cells are file, counted mark, resource, quantity, unit price and points. "Мех" has no price,
    // so the note takes the price cell and its points stay empty.
    QCOMPARE(TaxTestProgram::rowsOf(window->handInGrid),
        inListOrder(program,
            {{"01.12.2026.txt", {"01.12.2026.txt|да|Руда|4|2,5|10", "01.12.2026.txt|да|Мех|2|нет в каталоге|"}},
                {"08.12.2026.txt", {"08.12.2026.txt|нет|Кожа|3|1,5|4,5", "08.12.2026.txt|нет|Руда|-1|2,5|-2,5"}}}));
    // 10 + 4,5 - 2,5 = 12. The unpriced "Мех" adds nothing, and the broken third collection is not
    // among the two that are counted as holding the member.
    QCOMPARE(window->totalLabel->text(),
        QStringLiteral("Итого КП по сегодняшнему каталогу: 12 (сборов с этим соклановцем: 2)"));
    // The broken file is listed apart with its reason, so the total can be seen to leave it out.
    // The second row is the grid's blank one.
    QCOMPARE(TaxTestProgram::rowsOf(window->unreadGrid), QStringList({"15.12.2026.txt|Stream read error", "|"}));

    // Another nick typed, with the catalogue changed since: its values are the ones used.
    program.writeCatalogue({"Руда", "Кожа"}, {"3", "1"});
    // Writing the file does not change the lists the picker already holds, so they are loaded
    // again before the next history is asked for.
    program.picker()->loadCatalogue();
    window->nickEdit->setText(QStringLiteral("Боб"));
    QTest::keyClick(window->nickEdit, Qt::Key_Return);
    // The new result replaces Алиса's rows. Боб has 10 × 3 = 30 and 1 × 1 = 1, together 31, with
    // the new price of 3 in place of 2,5.
    QCOMPARE(TaxTestProgram::rowsOf(window->handInGrid),
        inListOrder(program, {{"01.12.2026.txt", {"01.12.2026.txt|да|Руда|10|3|30"}},
                                 {"08.12.2026.txt", {"08.12.2026.txt|нет|Кожа|1|1|1"}}}));
    QCOMPARE(window->totalLabel->text(),
        QStringLiteral("Итого КП по сегодняшнему каталогу: 31 (сборов с этим соклановцем: 2)"));

    // the nick's letter case counts, as in the member selection
    window->nickEdit->setText(QStringLiteral("алиса"));
    // The button is the second way to ask for a history, beside the Return key used above.
    window->showHistoryButton->click();
    QCOMPARE(TaxTestProgram::rowsOf(window->handInGrid), QStringList({"|||||"}));
    QCOMPARE(window->totalLabel->text(),
        QStringLiteral("Итого КП по сегодняшнему каталогу: 0 (сборов с этим соклановцем: 0)"));

    window->nickEdit->clear();
    window->showHistoryButton->click();
    // The list holds every message since the start, so this also shows that neither the broken
    // file nor the unknown nick raised a message box.
    QCOMPARE(program.dialogs.messageTexts(),
        QStringList{QStringLiteral("Впишите ник соклановца или выберите его строку в таблице КП.")});
}

// A collection the tax tab could not load is named with the message loading it gives, and
// nothing of it counts, not even its whole blocks.
void CreditHistoryTest::unreadableCollections_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // "%1" for the file's full path
    // Each row names a way to spoil x.txt and the reason expected for it. The test builds the file
    // from the kind, so a new kind also needs a branch there.
    QTest::newRow("shorter than its header") << "header"
                                             << "Stream read error";
    QTest::newRow("ends inside a member") << "cut"
                                          << "Stream read error";
    QTest::newRow("more than a hundred members")
        << "big"
        << "Файл сбора \"x.txt\" содержит больше 100 соклановцев, столько в одном сборе не бывает. Файл не "
           "загружен.";
    QTest::newRow("a folder") << "folder"
                              << "Cannot open file \"%1\".";
}

// Writes one unreadable x.txt and expects an empty history with that file named as unreadable. The
// valid blocks in it all belong to the member asked for, so anything counted by mistake would show
// up in the rows or the total.
void CreditHistoryTest::unreadableCollections()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("x.txt"));
    const std::vector<const TaxMemberBlock*> none;
    // Only the header is formatted here. The member blocks are appended by hand, which lets the
    // file hold 101 of them.
    QByteArray bytes = TaxCollectionFile::format(TaxCollectionFile::emptyHeader(), 0, QString(), none);
    const TaxMemberBlock alice = block("Алиса", {{"Руда", 1}});
    // 101 is one more than the hundred a collection may hold. The other kinds start from two whole
    // blocks and are damaged afterwards.
    for (int i = 0; i < (kind == u"big" ? 101 : 2); ++i)
        bytes += alice.bytes();
    // Ten bytes are fewer than the header needs, so reading fails before any member is reached.
    if (kind == u"header")
        bytes.truncate(10);
    // One byte less leaves the first block whole and the second incomplete. The empty rows below
    // therefore prove that the first block is dropped too.
    if (kind == u"cut")
        bytes.chop(1);
    if (kind == u"folder") {
        // A folder takes the name of the file, so it is found under that name but cannot be opened
        // as a file.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("x.txt")));
    } else {
        // The QFile lives in this branch alone. Its destructor flushes and closes it, so all the
        // bytes are on disk before the history is read.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // "Руда" is priced at 1, so a block that slipped through would give a total of at least 1 and
    // not 0.
    const CreditHistory history =
        creditHistoryOf(QStringLiteral("Алиса"), folder.path(), {"x.txt"}, *CatalogueIndex::of({"Руда"}, {"1"}));
    QVERIFY(history.rows.empty());
    QCOMPARE(history.total, 0.0);
    QVERIFY(history.credits.empty());
    QCOMPARE(history.unreadable.size(), size_t(1));
    QCOMPARE(history.unreadable[0].name, QStringLiteral("x.txt"));
    // The expected text has its last full stop removed and is compared as a beginning, so the
    // message may go on after the quoted path. Reasons without a path must match in full.
    if (reason.contains(u"%1"))
        QVERIFY2(history.unreadable[0].reason.startsWith(reason.arg(QDir::toNativeSeparators(path)).chopped(1)),
            qPrintable(history.unreadable[0].reason));
    else
        QCOMPARE(history.unreadable[0].reason, reason);
}

// What a counting would add for each resource, or why it would add nothing.
void CreditHistoryTest::pricesAsTheCatalogueHasThem_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("row"); // "unit|points|note" for 3 of "Руда"
    // 3 × 0,1 is not exactly 0,3 in binary floating point, so this row also holds the text
    // conversion to a short "0,3".
    QTest::newRow("one position") << QStringList{"Руда"} << QStringList{"0,1"} << "0,1|0,3|";
    // "Руда" stands at positions 0 and 2, so its price is 1 + 2 = 3 and three of it give 9. The 5
    // of "Кожа" must not be added.
    QTest::newRow("several positions") << QStringList{"Руда", "Кожа", "Руда"} << QStringList{"1", "5", "2"} << "3|9|";
    QTest::newRow("letter case differs") << QStringList{"руда"} << QStringList{"1"} << "||нет в каталоге";
    // The row number in the note starts at 1: index 0 is reported as "строка 1".
    QTest::newRow("price no number") << QStringList{"Руда"} << QStringList{"abc"}
                                     << "||цена в каталоге (строка 1) \"abc\" не число";
    // There are two names but one value. "Руда" is at index 1, past the end of the values, and is
    // reported as row 2.
    QTest::newRow("price missing") << QStringList{"Кожа", "Руда"} << QStringList{"1"}
                                   << "||нет цены в каталоге (строка 2)";
}

// Prices one member's single entry, three of "Руда", against the catalogue of the data row.
// Without a usable price the history still has the row, with unit price and points empty and the
// reason in its note.
void CreditHistoryTest::pricesAsTheCatalogueHasThem()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, values);
    QFETCH(QString, row);
    // Fixes the decimal comma for the length of the test, so that "0,1" is read and "0,3" written
    // the same way whatever the machine's own settings are.
    const FixedRegional regional(u',', QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22));
    const ScopedRegional regionalScope(regional);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("c.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const TaxMemberBlock alice = block("Алиса", {{"Руда", 3}});
    file.write(TaxCollectionFile::format(TaxCollectionFile::emptyHeader(), 0, QString(), {&alice}));
    // The QFile stays in scope to the end of the test, so it is closed here. Otherwise the bytes
    // could still be in its buffer when the collection is read.
    file.close();

    const CreditHistory history =
        creditHistoryOf(QStringLiteral("Алиса"), folder.path(), {"c.txt"}, *CatalogueIndex::of(names, values));
    QCOMPARE(history.rows.size(), size_t(1));
    const HistoryRow& shown = history.rows[0];
    // An absent value becomes empty text, which keeps it distinct from a price or sum of zero.
    auto text = [](const std::optional<double>& value) { return value ? realToText(*value) : QString(); };
    QCOMPARE(QStringList({text(shown.unitValue), text(shown.points), shown.note}).join(u'|'), row);
    // With a single row, the total is that row's points, or 0 when the row has no price.
    QCOMPARE(history.total, shown.points.value_or(0.0));
}

TEVRIN_TEST_MAIN(CreditHistoryTest)
#include "test_credit_history.moc"
