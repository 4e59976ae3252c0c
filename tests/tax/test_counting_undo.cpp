// Taking a counting back: the table exactly as before, and only while nobody has edited or saved it.
#include "support/TestMain.h"
#include "tax/TaxTestProgram.h"

#include "ledgers/MeritTable.h"
#include "tax/view/CountingUndo.h"
#include "ui/AvailabilityButton.h"
#include "ui/Hints.h"

#include <QLabel>
#include <QTabWidget>

namespace {

const QString Nothing = QStringLiteral("Отменять нечего: с запуска программы КП ещё не подсчитывались");
const QString Undone = QStringLiteral("Последний подсчёт уже отменён; отменить можно только один, последний подсчёт");
const QString Edited = QStringLiteral("Отменить подсчёт уже нельзя: таблица КП изменена после подсчёта");
const QString Saved = QStringLiteral("Отменить подсчёт уже нельзя: таблица КП сохранена после подсчёта");

const QString TablePath = QStringLiteral("\\database\\tableKP.txt");

// Алиса and Гена in the table, Дима new to it, Мех unknown to the catalogue.
void writeFixture(TaxTestProgram& program, quint8 marker = 0)
{
    program.writeCatalogue({"Руда", "Кожа"}, {"2,5", "1"});
    program.writeFile(TablePath, formatMeritTable({{"Алиса", 1.5, "за крафт"}, {"Гена", 7, ""}, {"Алиса", 0, "b"}}));
    TaxMemberBlock alice;
    alice.setNick(u"Алиса");
    alice.setEntry(0, u"Руда", 4);
    alice.setEntry(1, u"Мех", 2);
    TaxMemberBlock dima;
    dima.setNick(u"Дима");
    dima.setEntry(0, u"Кожа", 3);
    program.writeCollection(QStringLiteral("c.txt"), {alice, dima}, marker);
    TaxMemberBlock vera;
    vera.setNick(u"Вера");
    vera.setEntry(0, u"Руда", 1);
    program.writeCollection(QStringLiteral("counted.txt"), {vera}, 1);
}

AvailabilityButton* undoButton(const TaxTestProgram& program)
{
    return program.tab()->undoCountButton;
}

// The moderator's level: every button of the table tab and the tax tab, and the grid takes edits.
void startAsModerator(TaxTestProgram& program)
{
    program.startShown();
    program.form1()->ApplyAccessLevel(1);
}

void count(TaxTestProgram& program)
{
    program.dialogs.questionAnswers.enqueue(true); // for a collection counted before
    program.click(QStringLiteral("Button24"));
}

// Whether the tab's caption carries the mark of unsaved work.
bool markedUnsaved(const TaxTestProgram& program, QWidget* page)
{
    const QTabWidget* pages = program.form1()->PageControl1;
    return pages->tabText(pages->indexOf(page)).endsWith(QStringLiteral(" *"));
}

// Closing the program: whatever it still asks to save.
QStringList questionsAtClosing(TaxTestProgram& program)
{
    program.dialogs.clear();
    program.dialogs.saveAnswers.enqueue(SaveAnswer::Discard);
    program.dialogs.saveAnswers.enqueue(SaveAnswer::Discard);
    program.form1()->close();
    QStringList texts;
    for (const RecordingDialogs::Box& box : program.dialogs.boxesOf(RecordingDialogs::Kind::SaveQuestion))
        texts.append(box.text);
    return texts;
}

} // namespace

class CountingUndoTest : public QObject {
    Q_OBJECT
private slots:
    void undoPutsEverythingBack_data();
    void undoPutsEverythingBack();
    void refusedAfterAChange_data();
    void refusedAfterAChange();
    void markerAndUnmatchedOfOthersStay();
    void tableSavedAfterCountingIsSaved();
    void undoLeavesSavedWorkSaved();
};

// Whatever shape the grid had, the save after the undo writes the bytes the save before the
// counting wrote, and the grid, the unmatched table and the marker are as they were.
void CountingUndoTest::undoPutsEverythingBack_data()
{
    QTest::addColumn<QString>("grid"); // what the user did to the opened table before counting
    QTest::addColumn<quint8>("marker");
    QTest::newRow("as opened") << "opened" << quint8(0);
    QTest::newRow("empty last row deleted") << "no empty last row" << quint8(0);
    QTest::newRow("rows without a nick in between") << "rows without a nick" << quint8(0);
    QTest::newRow("collection counted before") << "opened" << quint8(1);
}

void CountingUndoTest::undoPutsEverythingBack()
{
    QFETCH(QString, grid);
    QFETCH(quint8, marker);
    TaxTestProgram program;
    writeFixture(program, marker);
    startAsModerator(program);
    StringGrid* merit = program.meritGrid();
    if (grid == u"no empty last row") {
        merit->setRowCount(merit->rowCount() - 1);
    } else if (grid == u"rows without a nick") {
        merit->setRowCount(merit->rowCount() + 2);
        merit->setRowCells(4, {"", "12", "не сохранится"});
    }
    program.unmatched()->appendRows({{"Старый", "Шёлк", "1"}});
    program.pickCollection(QStringLiteral("c.txt"));
    QVERIFY(!undoButton(program)->isEnabled());
    QCOMPARE(hintOf(undoButton(program)), Nothing);

    program.click(QStringLiteral("Button12"));
    const QByteArray savedBefore = program.readFile(TablePath);
    const std::vector<QStringList> meritBefore = merit->allRows();
    const std::vector<QStringList> unmatchedBefore = program.unmatched()->unmatchedGrid->allRows();

    count(program);
    QVERIFY(merit->allRows() != meritBefore);
    QCOMPARE(program.tab()->countedMarker(), quint8(1));
    QVERIFY(undoButton(program)->isEnabled());

    program.click(QStringLiteral("Button61"));
    QVERIFY(merit->allRows() == meritBefore);
    QVERIFY(program.unmatched()->unmatchedGrid->allRows() == unmatchedBefore);
    QCOMPARE(program.tab()->countedMarker(), marker);
    QVERIFY(!undoButton(program)->isEnabled());
    QCOMPARE(hintOf(undoButton(program)), Undone);
    program.click(QStringLiteral("Button12"));
    QCOMPARE(program.readFile(TablePath), savedBefore);

    // Counting again adds once, and asks only when the collection was counted before.
    program.dialogs.clear();
    count(program);
    QCOMPARE(program.dialogs.boxes.size(), marker == 1 ? 1 : 0);
    QCOMPARE(merit->cell(1, 1), QStringLiteral("11,5"));
}

// Once the table is edited, opened again or saved, the counting stays: the button says why.
void CountingUndoTest::refusedAfterAChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a cell typed into") << "edit" << Edited;
    QTest::newRow("a row added") << "Button5" << Edited;
    QTest::newRow("a row deleted") << "Button6" << Edited;
    QTest::newRow("the table opened again") << "Button10" << Edited;
    QTest::newRow("the table saved") << "Button12" << Saved;
    QTest::newRow("undone already") << "Button61" << Undone;
}

void CountingUndoTest::refusedAfterAChange()
{
    QFETCH(QString, change);
    QFETCH(QString, reason);
    TaxTestProgram program;
    writeFixture(program);
    startAsModerator(program);
    program.pickCollection(QStringLiteral("c.txt"));
    count(program);
    StringGrid* merit = program.meritGrid();
    if (change == u"edit") {
        QVERIFY(merit->editingEnabled());
        merit->model()->setData(merit->model()->index(1, 2), QStringLiteral("правка"), Qt::EditRole);
    } else {
        merit->setSelectedRow(2);
        if (change == u"Button10")
            program.dialogs.saveAnswers.enqueue(SaveAnswer::Discard); // the counting is let go
        program.click(change);
    }
    const std::vector<QStringList> rows = merit->allRows();
    QVERIFY(!undoButton(program)->isEnabled());
    QCOMPARE(hintOf(undoButton(program)), reason);

    program.dialogs.clear();
    program.tab()->Button61Click(); // reached without the button: it says why, and changes nothing
    QCOMPARE(program.dialogs.messageTexts(), QStringList{reason});
    QVERIFY(merit->allRows() == rows);
    QCOMPARE(program.tab()->countedMarker(), quint8(change == u"Button61" ? 0 : 1));

    // a new counting can be taken back again
    count(program);
    QVERIFY(undoButton(program)->isEnabled());
}

// The marker belongs to the collection on show and the unmatched rows opened from a file are the
// user's: an undo after either changed leaves them, and still puts the table back.
void CountingUndoTest::markerAndUnmatchedOfOthersStay()
{
    TaxTestProgram program;
    writeFixture(program);
    program.writeLines(QStringLiteral("\\unmatched.txt"), {"Ира", "Мех", "5"});
    startAsModerator(program);
    const std::vector<QStringList> meritBefore = program.meritGrid()->allRows();
    program.pickCollection(QStringLiteral("c.txt"));
    count(program);
    program.pickCollection(QStringLiteral("counted.txt"));
    QCOMPARE(program.tab()->countedMarker(), quint8(1));
    program.dialogs.fileAnswers.enqueue(program.path(QStringLiteral("\\unmatched.txt")));
    program.unmatched()->Button2Click();

    program.click(QStringLiteral("Button61"));
    QVERIFY(program.meritGrid()->allRows() == meritBefore);
    QCOMPARE(program.tab()->countedMarker(), quint8(1));
    QCOMPARE(TaxTestProgram::rowsOf(program.unmatched()->unmatchedGrid), QStringList({"Ира|Мех|5", "||"}));
}

// The save clears the counted rows' marks: a mark is no edit, so the table stays saved.
void CountingUndoTest::tableSavedAfterCountingIsSaved()
{
    TaxTestProgram program;
    writeFixture(program);
    startAsModerator(program);
    program.pickCollection(QStringLiteral("c.txt"));
    count(program);
    QVERIFY(program.meritGrid()->isRowMarked(1));
    QVERIFY(markedUnsaved(program, program.form1()->meritPage));

    program.click(QStringLiteral("Button12"));
    QVERIFY(!program.meritGrid()->isRowMarked(1));
    QVERIFY(!markedUnsaved(program, program.form1()->meritPage));
    QCOMPARE(questionsAtClosing(program), QStringList());
}

// Work saved before the counting is saved again once the counting is taken back, and the
// status no longer tells of points credited.
void CountingUndoTest::undoLeavesSavedWorkSaved()
{
    TaxTestProgram program;
    writeFixture(program);
    startAsModerator(program);
    program.makeCollection(QStringLiteral("новый"), {{QStringLiteral("Алиса"), {{"Руда", "4"}}}});
    program.click(QStringLiteral("Button17"));
    QLabel* status = program.tab()->statusLabel;
    const QString savedStatus = status->text();
    QVERIFY(!markedUnsaved(program, program.tab()));
    QVERIFY(!markedUnsaved(program, program.form1()->meritPage));

    count(program);
    QVERIFY(status->text().startsWith(QStringLiteral("Начислено")));
    QVERIFY(markedUnsaved(program, program.tab()));
    QVERIFY(markedUnsaved(program, program.form1()->meritPage));

    program.click(QStringLiteral("Button61"));
    QCOMPARE(status->text(), savedStatus);
    QVERIFY(!markedUnsaved(program, program.tab()));
    QVERIFY(!markedUnsaved(program, program.form1()->meritPage));
    QCOMPARE(questionsAtClosing(program), QStringList());
}

TEVRIN_TEST_MAIN(CountingUndoTest)
#include "test_counting_undo.moc"
