/*
 * Runs the whole program against a small catalogue on disk and checks which windows take over a
 * change, and when. Each test starts its own TestProgram with both catalogue files already
 * written, then clicks through the editor, the picker and the order desk. The files are rewritten
 * either directly, while the program runs, or through the editor's save button. The checks compare
 * the texts in the lists and, in the first test, count the resets of the shared names model.
 */
#include "support/TestMain.h"
#include "support/view/TestProgram.h"

#include "catalogue/view/CatalogueEditor.h"
#include "catalogue/view/ResourcePicker.h"
#include "core/LineList.h"
#include "ui/ListItems.h"
#include "ui/ModelListBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

// The catalogue editor, the picker and the order desk list one catalogue as read from its
// files. Reading it again over unchanged files fills nothing again; what the editor changes
// stays its own until it is saved; what the member types at the order desk outlives another
// window's reading.
class SharedCatalogueTest : public QObject {
    Q_OBJECT
private slots:
    void unchangedFilesFillNothingAgain();
    void editorEditsStayTheEditorsUntilSaved();
    void typedOrderOutlivesAnotherRead();

private:
    void start(TestProgram& program, const QStringList& names, const QStringList& values) const;
    void writeCatalogue(TestProgram& program, const QStringList& names, const QStringList& values) const;
    CatalogueEditor* openEditor(TestProgram& program) const;
    void enterOrderDesk(TestProgram& program) const;
};

// Entry n takes its name from resi.txt and its value from kp.txt, so callers pass lists of equal
// length. This touches only the files; a running program shows the new content after something
// makes it read them.
void SharedCatalogueTest::writeCatalogue(TestProgram& program, const QStringList& names, const QStringList& values) const
{
    program.writeFile(QStringLiteral("\\database\\resi.txt"), formatLineList(names));
    program.writeFile(QStringLiteral("\\database\\kp.txt"), formatLineList(values));
}

void SharedCatalogueTest::start(TestProgram& program, const QStringList& names, const QStringList& values) const
{
    // The folders must exist before the files are written, and the files before the program
    // starts.
    program.makeFolders();
    writeCatalogue(program, names, values);
    program.start();
    program.show();
}

CatalogueEditor* SharedCatalogueTest::openEditor(TestProgram& program) const
{
    program.click(QStringLiteral("Button41"));
    CatalogueEditor* editor = program.windows->form4.get();
    editor->saveButton->setEnabled(true); // as the staff levels have it
    return editor;
}

// The step through the first tab makes the second call a real change of page even when the order
// desk is already showing: QTabWidget emits currentChanged only when the index changes.
void SharedCatalogueTest::enterOrderDesk(TestProgram& program) const
{
    auto* tabs = program.find<QTabWidget>(QStringLiteral("PageControl1"));
    tabs->setCurrentIndex(0);
    tabs->setCurrentWidget(program.find<QWidget>(QStringLiteral("TabSheet8")));
}

void SharedCatalogueTest::unchangedFilesFillNothingAgain()
{
    TestProgram program;
    start(program, {"Руда", "Кожа"}, {"1", "2"});
    // The spy is attached after the start, so the first fill is not counted.
    QSignalSpy filled(&program.form1()->context().state.catalogueNames, &QAbstractItemModel::modelReset);
    ResourcePicker* picker = program.windows->form3.get();
    CatalogueEditor* editor = openEditor(program);
    picker->showAndLoad();
    enterOrderDesk(program);
    openEditor(program);
    QCOMPARE(filled.count(), 0);
    QCOMPARE(itemsOf(editor->nameList), (QStringList{"Руда", "Кожа"}));
    QCOMPARE(itemsOf(picker->nameList), (QStringList{"Руда", "Кожа"}));
    QCOMPARE(itemsOf(program.find<QComboBox>(QStringLiteral("ComboBox4"))), (QStringList{"Руда", "Кожа"}));

    // Only the second entry differs and there are still two, so comparing lengths alone would not
    // notice the change.
    writeCatalogue(program, {"Руда", "Нить"}, {"1", "3"});
    program.clickIn(picker, QStringLiteral("Button2"));
    QCOMPARE(filled.count(), 1);
    openEditor(program);
    enterOrderDesk(program);
    // Still one: the editor and the order desk use the fill that the picker's button caused.
    QCOMPARE(filled.count(), 1);
    QCOMPARE(itemsOf(editor->nameList), (QStringList{"Руда", "Нить"}));
    QCOMPARE(itemsOf(program.find<QComboBox>(QStringLiteral("ComboBox4"))), (QStringList{"Руда", "Нить"}));
}

void SharedCatalogueTest::editorEditsStayTheEditorsUntilSaved()
{
    TestProgram program;
    start(program, {"Руда", "Кожа", "Нить"}, {"1", "2", "3"});
    ResourcePicker* picker = program.windows->form3.get();
    CatalogueEditor* editor = openEditor(program);
    editor->nameList->setCurrentRow(1);
    editor->nameEdit->setText(QStringLiteral("Сталь"));
    editor->valueEdit->setText(QStringLiteral("9"));
    // Row 1 turns from "Кожа"/"2" into "Сталь"/"9"; the add then appends the same two fields as a
    // fourth entry, so equal names may stand twice.
    program.clickIn(editor, QStringLiteral("Button7")); // change
    program.clickIn(editor, QStringLiteral("Button5")); // add
    QCOMPARE(itemsOf(editor->nameList), (QStringList{"Руда", "Сталь", "Нить", "Сталь"}));
    QCOMPARE(itemsOf(editor->valueList), (QStringList{"1", "9", "3", "9"}));
    QCOMPARE(editor->nameList->currentRow(), 1); // the edited entry stays picked
    QCOMPARE(picker->catalogueNames(), (QStringList{"Руда", "Кожа", "Нить"}));
    QCOMPARE(itemsOf(picker->nameList), (QStringList{"Руда", "Кожа", "Нить"}));
    QCOMPARE(picker->catalogueIndex()->values, (QStringList{"1", "2", "3"}));

    program.clickIn(editor, QStringLiteral("Button2")); // save
    // The picker reads again before it is compared, so the four names it lists have been through
    // the files.
    program.clickIn(picker, QStringLiteral("Button2"));
    QCOMPARE(picker->catalogueNames(), (QStringList{"Руда", "Сталь", "Нить", "Сталь"}));
    // Edited again after the picker read the saved files: still the editor's alone.
    editor->nameList->setCurrentRow(0);
    program.clickIn(editor, QStringLiteral("Button6")); // delete
    QCOMPARE(itemsOf(editor->nameList), (QStringList{"Сталь", "Нить", "Сталь"}));
    QCOMPARE(picker->catalogueNames(), (QStringList{"Руда", "Сталь", "Нить", "Сталь"}));
}

void SharedCatalogueTest::typedOrderOutlivesAnotherRead()
{
    TestProgram program;
    start(program, {"Руда", "Кожа"}, {"1", "2"});
    enterOrderDesk(program);
    auto* itemBox = program.find<QComboBox>(QStringLiteral("ComboBox4"));
    itemBox->setEditText(QStringLiteral("Мифрил"));
    writeCatalogue(program, {"Нить"}, {"3"});
    program.clickIn(program.windows->form3.get(), QStringLiteral("Button2"));
    QCOMPARE(itemsOf(itemBox), QStringList{"Нить"});
    // A QComboBox filled from empty picks its first row by itself, which would put "Нить" over the
    // typed text. The refill must therefore leave no row picked and the edit text as it was.
    QCOMPARE(itemBox->currentIndex(), -1);
    QCOMPARE(itemBox->currentText(), QStringLiteral("Мифрил"));
}

TEVRIN_TEST_MAIN(SharedCatalogueTest)
#include "test_shared_catalogue.moc"
