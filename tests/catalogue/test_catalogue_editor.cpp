/*
 * Drives the catalogue editor as a user would and checks that its names and values lists stay
 * paired, row by row, through loading, editing, saving and failures. The tests share no state:
 * each has its own program folder, and most write the two files there, open the window, click and
 * type, then compare the lists, the files and the boxes that RecordingDialogs kept. Files for the
 * first load must be written before open(), because opening reads them; after that, Button1 reads
 * them again.
 */
#include "support/TestMain.h"
#include "ui/ListItems.h"
#include "support/view/TestProgram.h"

#include "catalogue/CatalogueFiles.h"
#include "catalogue/view/CatalogueEditor.h"
#include "core/Cp1251.h"
#include "ui/Hints.h"
#include "ui/ModelListBox.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Paths are relative to the program's folder and written with backslashes; TestProgram turns them
// into real ones, so tests go through its path(), readFile() and writeFile() instead of using
// these directly.
const QString NamesFile = QStringLiteral("\\database\\resi.txt");
const QString ValuesFile = QStringLiteral("\\database\\kp.txt");

// The program on a fresh folder with the catalogue editor open, its save button enabled
// as the staff levels have it.
class Editor {
public:
    // Only the folders are made here. The program starts later, in open(), so a test can put its
    // catalogue files in place first.
    Editor() { program.makeFolders(); }

    void open()
    {
        // A test may have started the program itself, as controls() does; a second start would
        // replace the windows it already holds pointers to.
        if (!program.windows)
            program.start();
        program.click(QStringLiteral("Button41"));
        form()->findChild<QPushButton*>(QStringLiteral("Button2"))->setEnabled(true);
    }

    // Valid only once the program has started, since windows is null before that; the finders
    // below go through it and share the condition.
    CatalogueEditor* form() const { return program.windows->form4.get(); }
    ModelListBox* names() const { return program.findIn<ModelListBox>(form(), QStringLiteral("ListBox1")); }
    ModelListBox* values() const { return program.findIn<ModelListBox>(form(), QStringLiteral("ListBox2")); }
    QLineEdit* nameEdit() const { return program.findIn<QLineEdit>(form(), QStringLiteral("Edit1")); }
    QLineEdit* valueEdit() const { return program.findIn<QLineEdit>(form(), QStringLiteral("Edit2")); }

    void press(const char* button) const { program.clickIn(form(), QString::fromLatin1(button)); }

    void type(const QString& name, const QString& value) const
    {
        for (auto [edit, text] : {std::pair{nameEdit(), name}, std::pair{valueEdit(), value}}) {
            // Typing adds to what the edit holds, and an edit keeps its text after an entry is
            // added, so the old text has to go first.
            edit->clear();
            for (QChar c : text) // key presses carrying the character, Cyrillic ones too
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // Both edits still hold the typed texts afterwards; Button5 does not empty them.
    void add(const QString& name, const QString& value) const
    {
        type(name, value);
        press("Button5");
    }

    // A click on the item, as the user selects it.
    void select(int row) const
    {
        // The click goes to the names list because the values list is hidden; the values row is
        // expected to follow it. The row must exist and lie within the viewport, or the click
        // lands on no item.
        ModelListBox* list = names();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    }

    // The bytes go to disk unchanged, so a caller with Cyrillic names must pass them through
    // toCp1251() first.
    void writeCatalogue(const QByteArray& namesBytes, const QByteArray& valuesBytes) const
    {
        program.writeFile(NamesFile, namesBytes);
        program.writeFile(ValuesFile, valuesBytes);
    }

    TestProgram program;
};

} // namespace

// QtTest runs the slots in the order declared here. A slot ending in _data fills a table, and the
// slot of the same name without the ending runs once for each row of it.
class CatalogueEditorTest : public QObject {
    Q_OBJECT
private slots:
    void controls();
    void openLoadsPairedLists_data();
    void openLoadsPairedLists();
    void openWithBothFilesMissingKeepsLists();
    void unequalFilesArePadded_data();
    void unequalFilesArePadded();
    void selectByMouseAndKeyboard();
    void addWithEmptyEdits();
    void changeWithNothingSelectedAdds();
    void deleteWithNothingSelected();
    void deleteFirstOfThreeKeepsPairing();
    void changeSecondOfThree();
    void decimalPointStoredAsTyped();
    void saveWritesCrLfLines();
    void saveFailureLeavesBothOldFiles();
    void saveWithoutDatabaseFolder();
    void openFailureKeepsBothLists();
    void loaderForOtherWindows();
    void unsavedEditsAreAskedFor_data();
    void unsavedEditsAreAskedFor();
    void editsNobodyMaySaveAreNotAskedFor();
};

void CatalogueEditorTest::controls()
{
    // Started without open(), because open() enables Button2 and would hide the state the buttons
    // have at the start.
    Editor editor;
    editor.program.start();
    CatalogueEditor* form = editor.form();
    QCOMPARE(form->windowTitle(), QStringLiteral("Список ресов"));
    QVERIFY(!form->findChild<QPushButton*>(QStringLiteral("Button2"))->isEnabled());
    QVERIFY(!form->findChild<QPushButton*>(QStringLiteral("Button4"))->isEnabled());

    editor.open();
    QVERIFY(form->isVisible());
    QVERIFY(editor.names()->isVisible());
    // The values list is never on show: it only holds the second half of each pair, which the user
    // sees in Edit2.
    QVERIFY(!editor.values()->isVisible());
    QCOMPARE(form->findChild<QLabel*>(QStringLiteral("Label1"))->buddy(), editor.nameEdit());
    QCOMPARE(form->findChild<QLabel*>(QStringLiteral("Label2"))->buddy(), editor.valueEdit());

    // The captions and hints are compared letter for letter, spelling included, so a changed text
    // in the form needs the same change here.
    const struct {
        const char* name;
        const char* caption;
        const char* hint;
        bool bold;
    } buttons[] = {
        {"Button5", "Добавить ресурс", "Добавляет введёные вами данные к списку ресов", false},
        {"Button6", "Удалить ресурс", "Удаляет выбранный вами ресурс из списка", false},
        {"Button7", "Изменить ресурс", "Изменяет выбранный вами ресурс", false},
        {"Button1", "Открыть", "", true},
        {"Button2", "Сохранить", "Сохраняет список ресов в файл", true},
    };
    for (const auto& expected : buttons) {
        // Checked before use, so a renamed button fails the test with its name instead of crashing
        // on a null pointer.
        auto* button = form->findChild<QPushButton*>(QString::fromLatin1(expected.name));
        QVERIFY2(button, expected.name);
        QCOMPARE(button->text(), QString::fromUtf8(expected.caption));
        QCOMPARE(button->toolTip(), QString::fromUtf8(expected.hint));
        QCOMPARE(button->font().bold(), expected.bold);
    }
    auto* opener = editor.program.find<QPushButton>(QStringLiteral("Button41"));
    QCOMPARE(opener->text(), QStringLiteral("Редактор ресурсов"));
    QCOMPARE(opener->toolTip(), QStringLiteral("Открывает окно для редактирования списка ресов и их соотношение в КП"));
}

// Four ways of ending lines that must all load as the same two pairs. The last row leaves the
// final line open: "Сталь" and "2" must still count as entries.
void CatalogueEditorTest::openLoadsPairedLists_data()
{
    QTest::addColumn<QByteArray>("namesBytes");
    QTest::addColumn<QByteArray>("valuesBytes");

    QTest::newRow("CR LF") << QByteArray("Iron\r\nСталь\r\n") << QByteArray("1,5\r\n2\r\n");
    QTest::newRow("LF alone") << QByteArray("Iron\nСталь\n") << QByteArray("1,5\n2\n");
    QTest::newRow("CR alone") << QByteArray("Iron\rСталь\r") << QByteArray("1,5\r2\r");
    QTest::newRow("no final line end") << QByteArray("Iron\r\nСталь") << QByteArray("1,5\r\n2");
}

void CatalogueEditorTest::openLoadsPairedLists()
{
    QFETCH(QByteArray, namesBytes);
    QFETCH(QByteArray, valuesBytes);
    Editor editor;
    // The literals in the table are UTF-8, while the names file is read as Windows-1251, so they
    // are converted here. The values are plain ASCII, the same bytes in both.
    editor.writeCatalogue(toCp1251(QString::fromUtf8(namesBytes)), valuesBytes);
    editor.open();

    QCOMPARE(itemsOf(editor.names()), (QStringList{"Iron", "Сталь"}));
    QCOMPARE(itemsOf(editor.values()), (QStringList{"1,5", "2"}));
    // Loading selects nothing, so a change pressed right after it would add an entry, as
    // changeWithNothingSelectedAdds() shows.
    QCOMPARE(editor.names()->currentRow(), -1);
    QVERIFY(editor.program.dialogs.boxes.isEmpty());
}

void CatalogueEditorTest::openWithBothFilesMissingKeepsLists()
{
    Editor editor;
    editor.open();
    QCOMPARE(editor.names()->count(), 0);
    QCOMPARE(editor.values()->count(), 0);

    editor.add(QStringLiteral("Iron"), QStringLiteral("3"));
    // With neither file there, a reload must not empty the lists: the pair just added stays, and
    // no box comes up although it is not saved.
    editor.press("Button1");
    QCOMPARE(itemsOf(editor.names()), QStringList{"Iron"});
    QCOMPARE(itemsOf(editor.values()), QStringList{"3"});
    QCOMPARE(editor.nameEdit()->text(), QStringLiteral("Iron"));
    QVERIFY(editor.program.dialogs.boxes.isEmpty());
}

// The shorter list is filled with empty texts up to the length of the longer one, whichever side
// is short: three names with the value "1" give "1", "", "".
void CatalogueEditorTest::unequalFilesArePadded_data()
{
    QTest::addColumn<QByteArray>("namesBytes");
    QTest::addColumn<QByteArray>("valuesBytes");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("fewer values") << QByteArray("a\r\nb\r\nc\r\n") << QByteArray("1\r\n") << QStringList{"a", "b", "c"}
                                  << QStringList{"1", "", ""};
    QTest::newRow("fewer names") << QByteArray("a\r\n") << QByteArray("1\r\n2\r\n3\r\n") << QStringList{"a", "", ""}
                                 << QStringList{"1", "2", "3"};
    QTest::newRow("values file missing") << QByteArray("a\r\nb\r\n") << QByteArray() << QStringList{"a", "b"}
                                         << QStringList{"", ""};
}

void CatalogueEditorTest::unequalFilesArePadded()
{
    QFETCH(QByteArray, namesBytes);
    QFETCH(QByteArray, valuesBytes);
    QFETCH(QStringList, names);
    QFETCH(QStringList, values);
    Editor editor;
    editor.program.writeFile(NamesFile, namesBytes);
    // Empty bytes in the table stand for a file that is not written at all.
    if (!valuesBytes.isEmpty())
        editor.program.writeFile(ValuesFile, valuesBytes);
    editor.open();
    QCOMPARE(itemsOf(editor.names()), names);
    QCOMPARE(itemsOf(editor.values()), values);

    // The last entry is a padded one: its missing side shows empty, not what was there before.
    const int last = int(names.size()) - 1;
    // Both edits get a text that is in neither list, so an edit the selection forgot to set would
    // still show "stale". For "fewer values" row 2 must give "c" and an empty value.
    editor.nameEdit()->setText(QStringLiteral("stale"));
    editor.valueEdit()->setText(QStringLiteral("stale"));
    editor.select(last);
    QCOMPARE(editor.nameEdit()->text(), names[last]);
    QCOMPARE(editor.valueEdit()->text(), values[last]);
    QVERIFY(editor.program.dialogs.boxes.isEmpty());
}

void CatalogueEditorTest::selectByMouseAndKeyboard()
{
    Editor editor;
    editor.writeCatalogue("Iron\r\nCoal\r\nStone\r\n", "1\r\n2\r\n3\r\n");
    editor.open();

    // The click lands in the names list alone; the row of the hidden values list and both edits
    // have to follow it.
    editor.select(1);
    QCOMPARE(editor.values()->currentRow(), 1);
    QCOMPARE(editor.nameEdit()->text(), QStringLiteral("Coal"));
    QCOMPARE(editor.valueEdit()->text(), QStringLiteral("2"));

    // The key moves the selection from row 1 to row 2 without a click, so the pairing must hang on
    // the current row and not on the mouse.
    QTest::keyClick(editor.names(), Qt::Key_Down);
    QCOMPARE(editor.names()->currentRow(), 2);
    QCOMPARE(editor.values()->currentRow(), 2);
    QCOMPARE(editor.nameEdit()->text(), QStringLiteral("Stone"));
    QCOMPARE(editor.valueEdit()->text(), QStringLiteral("3"));

    // Reopening drops the selection and leaves the edits as they are.
    editor.press("Button1");
    QCOMPARE(editor.names()->currentRow(), -1);
    QCOMPARE(editor.values()->currentRow(), -1);
    QCOMPARE(editor.nameEdit()->text(), QStringLiteral("Stone"));
}

void CatalogueEditorTest::addWithEmptyEdits()
{
    Editor editor;
    editor.writeCatalogue("Iron\r\n", "1\r\n");
    editor.open();
    // An empty pair is an entry like any other and takes row 1, so "Coal" lands in row 2 of both
    // lists.
    editor.add(QString(), QString());
    editor.add(QStringLiteral("Coal"), QStringLiteral("2"));
    QCOMPARE(itemsOf(editor.names()), (QStringList{"Iron", "", "Coal"}));
    QCOMPARE(itemsOf(editor.values()), (QStringList{"1", "", "2"}));
    QCOMPARE(editor.names()->currentRow(), -1);
    QCOMPARE(editor.nameEdit()->text(), QStringLiteral("Coal"));

    editor.press("Button2");
    // The empty pair becomes a blank line in each file. If either file left it out, "Coal" and "2"
    // would stand on different lines and the pairs would shift at the next load.
    QCOMPARE(editor.program.readFile(NamesFile), QByteArray("Iron\r\n\r\nCoal\r\n"));
    QCOMPARE(editor.program.readFile(ValuesFile), QByteArray("1\r\n\r\n2\r\n"));
    QVERIFY(editor.program.dialogs.boxes.isEmpty());
}

void CatalogueEditorTest::changeWithNothingSelectedAdds()
{
    Editor editor;
    editor.writeCatalogue("Iron\r\n", "1\r\n");
    editor.open();
    editor.type(QStringLiteral("Coal"), QStringLiteral("2"));
    // Without a selection Button7 does what Button5 does: "Iron" is not overwritten, and the new
    // entry goes to the end without being selected.
    editor.press("Button7");
    QCOMPARE(itemsOf(editor.names()), (QStringList{"Iron", "Coal"}));
    QCOMPARE(itemsOf(editor.values()), (QStringList{"1", "2"}));
    QCOMPARE(editor.names()->currentRow(), -1);
}

void CatalogueEditorTest::deleteWithNothingSelected()
{
    Editor editor;
    editor.writeCatalogue("Iron\r\nCoal\r\n", "1\r\n2\r\n");
    editor.open();
    // With no current row the button does nothing and says nothing, and above all removes no row
    // from just one of the lists.
    editor.press("Button6");
    QCOMPARE(itemsOf(editor.names()), (QStringList{"Iron", "Coal"}));
    QCOMPARE(itemsOf(editor.values()), (QStringList{"1", "2"}));
    QVERIFY(editor.program.dialogs.boxes.isEmpty());
}

void CatalogueEditorTest::deleteFirstOfThreeKeepsPairing()
{
    Editor editor;
    editor.writeCatalogue("Iron\r\nCoal\r\nStone\r\n", "1\r\n2\r\n3\r\n");
    editor.open();
    // The first row is the telling one: every later pair moves up, so a value left behind would
    // pair "Coal" with "1".
    editor.select(0);
    editor.press("Button6");
    QCOMPARE(itemsOf(editor.names()), (QStringList{"Coal", "Stone"}));
    QCOMPARE(itemsOf(editor.values()), (QStringList{"2", "3"}));
    // The selection is dropped and does not pass to the row that moved up, so a second press
    // deletes nothing.
    QCOMPARE(editor.names()->currentRow(), -1);
    QCOMPARE(editor.values()->currentRow(), -1);

    // Row 1 now holds what was row 2. Selecting it and then row 0 shows that the edits read the
    // shifted rows of both lists.
    editor.select(1);
    QCOMPARE(editor.nameEdit()->text(), QStringLiteral("Stone"));
    QCOMPARE(editor.valueEdit()->text(), QStringLiteral("3"));
    editor.select(0);
    QCOMPARE(editor.nameEdit()->text(), QStringLiteral("Coal"));
    QCOMPARE(editor.valueEdit()->text(), QStringLiteral("2"));
}

void CatalogueEditorTest::changeSecondOfThree()
{
    Editor editor;
    editor.writeCatalogue("Iron\r\nCoal\r\nStone\r\n", "1\r\n2\r\n3\r\n");
    editor.open();
    editor.select(1);
    // Typing alone leaves the lists as they are; Button7 stores both edits into the selected row.
    editor.type(QStringLiteral("Уголь"), QStringLiteral("2,5"));
    editor.press("Button7");
    QCOMPARE(itemsOf(editor.names()), (QStringList{"Iron", "Уголь", "Stone"}));
    QCOMPARE(itemsOf(editor.values()), (QStringList{"1", "2,5", "3"}));
    // Unlike a deletion, a change keeps the row selected in both lists.
    QCOMPARE(editor.names()->currentRow(), 1);
    QCOMPARE(editor.values()->currentRow(), 1);
}

void CatalogueEditorTest::decimalPointStoredAsTyped()
{
    Editor editor;
    editor.open();
    // The other tests write fractions with a comma; a point must reach the file unchanged, neither
    // turned into a comma nor refused.
    editor.add(QStringLiteral("Iron"), QStringLiteral("1.5"));
    editor.press("Button2");
    QCOMPARE(editor.program.readFile(ValuesFile), QByteArray("1.5\r\n"));
    QVERIFY(editor.program.dialogs.boxes.isEmpty());
}

void CatalogueEditorTest::saveWritesCrLfLines()
{
    Editor editor;
    // The two files come with different line ends, and the names lack the last one. Saving writes
    // both alike, CR LF after every entry, the last included.
    editor.writeCatalogue(toCp1251(u"Iron\nСталь"), "1\r2\r");
    editor.open();
    editor.press("Button2");
    QCOMPARE(editor.program.readFile(NamesFile), toCp1251(u"Iron\r\nСталь\r\n"));
    QCOMPARE(editor.program.readFile(ValuesFile), QByteArray("1\r\n2\r\n"));
}

void CatalogueEditorTest::saveFailureLeavesBothOldFiles()
{
    Editor editor;
    editor.program.writeFile(NamesFile, "Iron\r\n");
    editor.open();
    editor.add(QStringLiteral("Coal"), QStringLiteral("2"));
    // A folder with the file's own name stands in the way. It is made after open(), so the load
    // finds the values file merely missing and pads "Iron" with an empty value.
    QVERIFY(QDir().mkpath(editor.program.path(ValuesFile))); // the values file cannot be written
    editor.press("Button2");

    QCOMPARE(editor.program.dialogs.boxes.size(), 1);
    const auto& box = editor.program.dialogs.last();
    QCOMPARE(box.icon, BoxIcon::Error);
    const QString expected =
        QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(editor.program.path(ValuesFile)));
    QVERIFY2(box.text.startsWith(expected), qPrintable(box.text));
    // The new names never stand beside the old values.
    QCOMPARE(editor.program.readFile(NamesFile), QByteArray("Iron\r\n"));
    // Files alone are listed, so the blocking folder does not count, and a temporary file left
    // behind by the failed save would show up here.
    QCOMPARE(QDir(editor.program.path(QStringLiteral("\\database"))).entryList(QDir::Files), QStringList{"resi.txt"});
    // The entry that could not be stored stays on screen, so the user can try again.
    QCOMPARE(itemsOf(editor.names()), (QStringList{"Iron", "Coal"}));
}

void CatalogueEditorTest::saveWithoutDatabaseFolder()
{
    Editor editor;
    editor.open();
    // Removed only after opening, so it is the save that meets the missing folder.
    QVERIFY(QDir(editor.program.path(QStringLiteral("\\database"))).removeRecursively());
    editor.add(QStringLiteral("Iron"), QStringLiteral("1"));
    editor.press("Button2");
    QCOMPARE(editor.program.dialogs.boxes.size(), 1);
    // The box names the names file, the first of the two to fail, and there is one box for the
    // whole save, not one for each file.
    const QString expected =
        QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(editor.program.path(NamesFile)));
    QVERIFY2(editor.program.dialogs.last().text.startsWith(expected), qPrintable(editor.program.dialogs.last().text));
    QVERIFY(!editor.program.exists(ValuesFile));
}

void CatalogueEditorTest::openFailureKeepsBothLists()
{
    Editor editor;
    editor.writeCatalogue("Iron\r\n", "1\r\n");
    editor.open();
    // The names file is readable and has new contents, so a load that filled the names before
    // reading the values would show "Coal" and "Stone" here.
    editor.program.writeFile(NamesFile, "Coal\r\nStone\r\n");
    QVERIFY(QFile::remove(editor.program.path(ValuesFile)));
    QVERIFY(QDir().mkpath(editor.program.path(ValuesFile))); // exists, but cannot be read as a file
    editor.press("Button1");

    // Nothing was edited since the load, so the single box is the read error and not a question
    // about saving.
    QCOMPARE(editor.program.dialogs.boxes.size(), 1);
    QVERIFY2(editor.program.dialogs.last().text.startsWith(QStringLiteral("Cannot open file \"")),
        qPrintable(editor.program.dialogs.last().text));
    // Neither list is replaced, so the names never pair up with values of another catalogue.
    QCOMPARE(itemsOf(editor.names()), QStringList{"Iron"});
    QCOMPARE(itemsOf(editor.values()), QStringList{"1"});
}

void CatalogueEditorTest::loaderForOtherWindows()
{
    // No window is opened: loadCatalogue() is called directly, as other parts of the program can
    // use it.
    TestProgram program;
    program.makeFolders();
    const ProgramFolder folder(program.folder.path());
    QCOMPARE(loadCatalogue(folder).names, QStringList());

    program.writeFile(NamesFile, "a\r\nb\r\n");
    // The second argument supplies the lists to keep where a file is missing. The names file
    // exists, so "kept" gives way to "a" and "b"; the values file does not, so the three values
    // stay, and the names are padded with one empty text to match.
    const CatalogueLists lists = loadCatalogue(folder, {{"kept"}, {"9", "8", "7"}});
    QCOMPARE(lists.names, (QStringList{"a", "b", ""}));
    QCOMPARE(lists.values, (QStringList{"9", "8", "7"}));
}

// Edits of the lists are not lost without a question: not to closing the window, not to a
// reload, not to closing the program while the window is open.
void CatalogueEditorTest::unsavedEditsAreAskedFor_data()
{
    QTest::addColumn<int>("answer"); // to the question when the program closes
    QTest::newRow("save") << int(SaveAnswer::Save);
    QTest::newRow("discard") << int(SaveAnswer::Discard);
}

void CatalogueEditorTest::unsavedEditsAreAskedFor()
{
    QFETCH(int, answer);
    Editor editor;
    editor.writeCatalogue("Iron\r\n", "3\r\n");
    editor.open();
    editor.add(QStringLiteral("Gold"), QStringLiteral("9"));
    RecordingDialogs& dialogs = editor.program.dialogs;
    // A lambda, so that each call counts the questions recorded up to that moment; boxes of other
    // kinds are left out.
    const auto questions = [&dialogs] { return dialogs.boxesOf(RecordingDialogs::Kind::SaveQuestion); };

    // Answers are queued before the action that asks, because the question comes up and is
    // answered inside the call to close() or press().
    dialogs.saveAnswers.enqueue(SaveAnswer::Cancel);
    QVERIFY(!editor.form()->close());
    QVERIFY(editor.form()->isVisible());
    QCOMPARE(questions().size(), 1);
    QCOMPARE(questions().first().text, QStringLiteral("Список ресов изменён и не сохранён. Сохранить изменения?"));

    dialogs.saveAnswers.enqueue(SaveAnswer::Cancel);
    // Cancelling stops the reload before the lists are touched, so "Gold" is still there for the
    // last step.
    editor.press("Button1");
    QCOMPARE(questions().size(), 2);
    QCOMPARE(itemsOf(editor.names()), QStringList({"Iron", "Gold"}));

    dialogs.saveAnswers.enqueue(SaveAnswer(answer));
    // Both answers let the program close. The count of three shows that closing asks once for the
    // catalogue, even with its window still open.
    QVERIFY(editor.program.form1()->close());
    QCOMPARE(questions().size(), 3);
    // Only the file tells the answers apart: saving adds "Gold", discarding leaves the bytes
    // written at the start.
    QCOMPARE(editor.program.readFile(NamesFile), answer == int(SaveAnswer::Save) ? "Iron\r\nGold\r\n" : "Iron\r\n");
}

// Any member may edit the lists, but only the staff levels store them: nothing is offered for saving.
void CatalogueEditorTest::editsNobodyMaySaveAreNotAskedFor()
{
    Editor editor;
    editor.open();
    // Takes back what open() enabled. The button's state is the only thing that differs from the
    // tests where edits are asked for.
    editor.form()->findChild<QPushButton*>(QStringLiteral("Button2"))->setEnabled(false);
    editor.add(QStringLiteral("Gold"), QStringLiteral("9"));
    // Both ways out are tried, the editor's own window first and then the whole program, and
    // neither may ask.
    QVERIFY(editor.form()->close());
    QVERIFY(editor.program.form1()->close());
    QVERIFY(editor.program.dialogs.boxesOf(RecordingDialogs::Kind::SaveQuestion).isEmpty());
}

// Q_OBJECT stands in a source file here, not in a header, so the moc code of the class has to be
// included at its end.
TEVRIN_TEST_MAIN(CatalogueEditorTest)
#include "test_catalogue_editor.moc"
