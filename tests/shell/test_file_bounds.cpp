/*
 * Checks that a file one byte over its bound is refused with a message and that the screen keeps
 * what it showed before. The views() table gives for each view a file, a good first content, the
 * bound and two functions, one to open and one to read the screen, so a single test body serves
 * them all. The order table has its own test, since there the user picks between two files instead
 * of reopening one.
 */
#include "support/TestFiles.h"
#include "support/TestMain.h"
#include "support/view/TestProgram.h"

#include "catalogue/view/CatalogueEditor.h"
#include "core/FileReading.h"
#include "core/LineFile.h"
#include "ledgers/MeritTable.h"
#include "ledgers/view/NewsTab.h"
#include "ui/ListItems.h"
#include "ui/ModelListBox.h"
#include "ui/StringGrid.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <functional>
#include <map>

namespace {

// One view of a file: where it lies, what it holds first, how the user opens it and what the
// screen then shows.
struct View {
    QString file;
    QByteArray content;
    // The largest size in bytes still accepted; the test goes to bound + 1.
    qint64 bound;
    std::function<void(TestProgram&)> open;
    // Gives the screen's content as one string, so that before and after can be compared whatever
    // the widget is.
    std::function<QString(TestProgram&)> shown;
};

// Joins cells with a bar and rows with a line break, so two rows of two cells read a|b and c|d on
// separate lines. A change in any cell changes the string.
QString gridText(StringGrid* grid)
{
    QStringList rows;
    for (const QStringList& entry : grid->entries())
        rows.append(entry.join(u'|'));
    return rows.join(u'\n');
}

void showTab(TestProgram& program, const char* tab)
{
    program.find<QTabWidget>("PageControl1")->setCurrentWidget(program.find<QWidget>(tab));
}

void selectOrder(TestProgram& program, int row)
{
    // Making a row current is what opens the order, so the row asked for must differ from the
    // current one to have an effect.
    program.find<QListWidget>("ListBox3")->setCurrentRow(row);
}

// The keys must match the view column of oversizedFileLeavesScreen_data, as at() throws on an
// unknown key. The table is built on the first call and lives to the end, so references into it
// stay valid.
const std::map<QString, View>& views()
{
    static const std::map<QString, View> table = {
        {"crafts", {"\\database\\zakaz.txt", formatLineFile({"01.02.2024", "Ник", "Меч", "5"}), FileBounds::LineFile,
                       [](TestProgram& p) { p.click("Button29"); },
                       [](TestProgram& p) { return gridText(p.find<StringGrid>("StringGrid3")); }}},
        {"loans", {"\\database\\zaym.txt", formatLineFile({"01.02.2024", "Ник", "10", "адена", ""}), FileBounds::LineFile,
                      [](TestProgram& p) { p.click("Button35"); },
                      [](TestProgram& p) { return gridText(p.find<StringGrid>("StringGrid4")); }}},
        {"merit table", {"\\database\\tableKP.txt", MeritEntry{"Ник", 12.5, "за сбор"}.toRecord(), FileBounds::MeritTable,
                            [](TestProgram& p) { p.click("Button10"); },
                            [](TestProgram& p) { return gridText(p.find<StringGrid>("StringGrid1")); }}},
        {"news", {"\\database\\news.txt", "Сбор в субботу", NewsFileBound, [](TestProgram& p) { p.click("Button47"); },
                     [](TestProgram& p) { return p.find<QPlainTextEdit>("Memo4")->toPlainText(); }}},
        {"catalogue editor", {"\\database\\resi.txt", "Кожа\r\nРуда\r\n", FileBounds::LineList,
                                 [](TestProgram& p) { p.clickIn(p.windows->form4.get(), "Button1"); },
                                 [](TestProgram& p) {
                                     return itemsOf(p.findIn<ModelListBox>(p.windows->form4.get(), "ListBox1")).join(u'|');
                                 }}},
    };
    return table;
}

QString sizeMessage(const TestProgram& program, const QString& relative, const QString& boundText)
{
    // The message shows the full path with the platform's separators, so the expected text is
    // built from the same test folder.
    return QStringLiteral("Файл \"%1\" слишком велик: больше %2. Файл не открыт.")
        .arg(QDir::toNativeSeparators(program.path(relative)), boundText);
}

} // namespace

class FileBoundsTest : public QObject {
    Q_OBJECT
private slots:
    void oversizedFileLeavesScreen_data();
    void oversizedFileLeavesScreen();
    void oversizedOrderLeavesShownOrder();
};

void FileBoundsTest::oversizedFileLeavesScreen_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("boundText");
    QTest::newRow("crafts") << "crafts"
                            << "16 МБ";
    QTest::newRow("loans") << "loans"
                           << "16 МБ";
    QTest::newRow("merit table") << "merit table"
                                 << "64 МБ";
    QTest::newRow("news") << "news"
                          << "2000000 байт";
    QTest::newRow("catalogue editor") << "catalogue editor"
                                      << "16 МБ";
}

void FileBoundsTest::oversizedFileLeavesScreen()
{
    QFETCH(QString, view);
    QFETCH(QString, boundText);
    const View& under = views().at(view);

    TestProgram program;
    program.makeFolders();
    program.writeFile(under.file, under.content);
    program.start();
    program.show();
    program.form1()->ApplyAccessLevel(1); // the loans tab opens for staff only
    under.open(program);
    const QString before = under.shown(program);
    // With an empty screen at the start the last comparison would prove nothing, so the first
    // opening must have shown something.
    QVERIFY(!before.isEmpty());
    program.dialogs.clear();

    // Grows the file in place without building megabytes in memory. The good content stays at its
    // head, so only the size can be the reason for the refusal.
    QVERIFY(QFile::resize(program.path(under.file), under.bound + 1));
    under.open(program);
    // Comparing the whole list also fails on a second message or on none.
    QCOMPARE(program.dialogs.messageTexts(), QStringList{sizeMessage(program, under.file, boundText)});
    QCOMPARE(under.shown(program), before);
}

void FileBoundsTest::oversizedOrderLeavesShownOrder()
{
    TestProgram program;
    program.makeFolders();
    const QString shownOrder = QStringLiteral("\\zakazi\\01.02.2024Аня.txt");
    const QString hugeOrder = QStringLiteral("\\zakazi\\01.02.2024Боря.txt");
    program.writeFile(shownOrder, formatLineFile({"Аня", "Кожа", "3", "к пятнице"}));
    program.writeFile(hugeOrder, formatLineFile({"Боря", "Руда", "1"}));
    // Too large before the program starts, so this order never had a good state to show.
    QVERIFY(QFile::resize(program.path(hugeOrder), FileBounds::Order + 1));
    program.start();
    program.show();
    showTab(program, "TabSheet8");
    auto* list = program.find<QListWidget>("ListBox3");
    // The folder's order of listing is the file system's.
    const int shownRow = list->row(list->findItems(QStringLiteral("01.02.2024Аня.txt"), Qt::MatchExactly).first());
    selectOrder(program, shownRow);
    QCOMPARE(program.find<QLabel>("Label57")->text(), QStringLiteral("Аня"));
    program.dialogs.clear();

    // With exactly two orders in the folder the rows are 0 and 1, so this gives the other one: 1
    // for 0 and 0 for 1.
    selectOrder(program, 1 - shownRow);
    QCOMPARE(program.dialogs.messageTexts(), QStringList{sizeMessage(program, hugeOrder, "256 КБ")});
    // Nick, item and note are checked separately, since a load that stopped halfway could have
    // replaced just some of them.
    QCOMPARE(program.find<QLabel>("Label57")->text(), QStringLiteral("Аня"));
    QCOMPARE(program.find<QLabel>("Label59")->text(), QStringLiteral("Кожа"));
    QCOMPARE(program.find<QPlainTextEdit>("Memo5")->toPlainText(), QStringLiteral("к пятнице"));
}

TEVRIN_TEST_MAIN(FileBoundsTest)
#include "test_file_bounds.moc"
