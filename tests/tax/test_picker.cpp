// The resource picker "Ресы": its lists, the value on show and rows added to the tax grid.
#include "support/TestMain.h"
#include "tax/TaxTestProgram.h"

#include "catalogue/CatalogueIndex.h"
#include "ui/ModelListBox.h"

#include <QLabel>

namespace {

// Drives the resource picker through a running program and checks its two parallel lists, names
// and values, which are matched by position. Selecting a name shows the value at the same row, and
// the add button copies the name and the typed quantity into the tax grid. The lists are loaded at
// start and again on a reload, so a catalogue saved in between stays unseen until then. The values
// may be fewer than the names, and several tests fix what happens at such a position. The helper
// copies the index's span of positions into a list that can be compared.
QList<int> positionsOf(const CatalogueIndex& index, const QString& name)
{
    const std::span<const int> positions = index.positionsOf(name);
    return QList<int>(positions.begin(), positions.end());
}

} // namespace

// Each test starts its own program with its own catalogue files. They have to be written before
// startShown, because the picker loads them when it is created.
class PickerTest : public QObject {
    Q_OBJECT
private slots:
    void loadsAtCreationAndShowsTheValue();
    void addsRowsToTheTaxGrid();
    void withoutValuesFileSelectingFails();
    void nameWithoutValueFails();
    void addWithoutSelection();
    void savedCatalogueSeenAfterReload_data();
    void savedCatalogueSeenAfterReload();
};

void PickerTest::loadsAtCreationAndShowsTheValue()
{
    TaxTestProgram program;
    program.writeCatalogue({QStringLiteral("Руда"), QStringLiteral("Кожа")}, {QStringLiteral("1"), QStringLiteral("2,5")});
    program.startShown();
    ResourcePicker* picker = program.picker();
    // The picker has loaded its lists although its window has not been opened yet.
    QVERIFY(!picker->isVisible());
    QCOMPARE(picker->windowTitle(), QStringLiteral("Ресы"));
    QCOMPARE(picker->valueLabel->text(), QStringLiteral("КП"));
    QVERIFY(picker->valueLabel->font().bold());
    // isHidden is true only for a widget hidden on its own account. isVisible would be false here
    // for every child, since the picker itself is not on show.
    QVERIFY(picker->valueList->isHidden());
    QCOMPARE(picker->catalogueNames(), QStringList({QStringLiteral("Руда"), QStringLiteral("Кожа")}));

    picker->nameList->setCurrentRow(1);
    // The value is shown as the text stands in the catalogue, decimal comma included, after the
    // caption and four blanks.
    QCOMPARE(picker->valueLabel->text(), QStringLiteral("КП    2,5"));
    // The hidden value list follows the row of the name list, which is how a name finds its value.
    QCOMPARE(picker->valueList->currentRow(), 1);
    QVERIFY(program.dialogs.boxes.isEmpty());
}

void PickerTest::addsRowsToTheTaxGrid()
{
    TaxTestProgram program;
    program.writeCatalogue({QStringLiteral("Руда"), QStringLiteral("Кожа")}, {QStringLiteral("1"), QStringLiteral("2")});
    program.startShown();
    // Button19 on the tax tab opens the picker. The picker's own Button1 then adds the rows.
    program.click(QStringLiteral("Button19"));
    ResourcePicker* picker = program.picker();
    QVERIFY(picker->isVisible());
    picker->nameList->setCurrentRow(0);
    picker->quantityEdit->setText(QStringLiteral("12"));
    program.clickIn(picker, QStringLiteral("Button1"));
    // A second click with the same selection appends an equal row. Quantities of one resource are
    // not merged.
    program.clickIn(picker, QStringLiteral("Button1"));
    picker->nameList->setCurrentRow(1);
    // The picker does not check the quantity. Any text reaches the grid, and it is applying the
    // rows on the tax tab that refuses what is no whole number.
    picker->quantityEdit->setText(QStringLiteral("не число"));
    program.clickIn(picker, QStringLiteral("Button1"));
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("Руда|12"), QStringLiteral("Руда|12"),
                                    QStringLiteral("Кожа|не число"), QStringLiteral("|")}));
    QCOMPARE(picker->quantityEdit->text(), QStringLiteral("не число"));
    // Adding neither closes the picker nor clears the quantity, so several resources can be added
    // in a row.
    QVERIFY(picker->isVisible());
}

void PickerTest::withoutValuesFileSelectingFails()
{
    TaxTestProgram program;
    // Only the names file is written. The names load without a message, and the value list is
    // empty.
    program.writeLines(QStringLiteral("\\database\\resi.txt"), {QStringLiteral("Руда")});
    program.startShown();
    ResourcePicker* picker = program.picker();
    QCOMPARE(picker->catalogueNames(), QStringList({QStringLiteral("Руда")}));
    QCOMPARE(picker->catalogueValues(), QStringList());
    picker->nameList->setCurrentRow(0);
    // Exactly one message: loading without a values file gives none, and selecting row 0 finds no
    // value at index 0.
    QCOMPARE(program.dialogs.messageTexts(), QStringList({QStringLiteral("List index out of bounds (0)")}));
    QCOMPARE(picker->valueLabel->text(), QStringLiteral("КП"));
    picker->quantityEdit->setText(QStringLiteral("3"));
    // Adding needs the name and the quantity but no value, so it works although the selection
    // reported an error.
    program.clickIn(picker, QStringLiteral("Button1"));
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("Руда|3"), QStringLiteral("|")}));
}

// Three names share one value. Row 0 has its value and shows it, while row 2 lies past the end of
// the values and gives the same message as an empty value list, with its own index.
void PickerTest::nameWithoutValueFails()
{
    TaxTestProgram program;
    program.writeCatalogue({QStringLiteral("Руда"), QStringLiteral("Кожа"), QStringLiteral("Нить")},
        {QStringLiteral("1")});
    program.startShown();
    ResourcePicker* picker = program.picker();
    picker->nameList->setCurrentRow(0);
    QCOMPARE(picker->valueLabel->text(), QStringLiteral("КП    1"));
    picker->nameList->setCurrentRow(2);
    QCOMPARE(program.dialogs.messageTexts(), QStringList({QStringLiteral("List index out of bounds (2)")}));
}

// The add button is enabled only while a name is selected. Selecting enables it, and a reload
// disables it again by emptying the selection.
void PickerTest::addWithoutSelection()
{
    TaxTestProgram program;
    program.writeCatalogue({QStringLiteral("Руда")}, {QStringLiteral("1")});
    program.startShown();
    ResourcePicker* picker = program.picker();
    QVERIFY(!picker->addButton->isEnabled());
    // Clicking the disabled button has no effect: no message and no row, just the blank last row
    // of the grid.
    program.clickIn(picker, QStringLiteral("Button1"));
    QCOMPARE(program.dialogs.messageTexts(), QStringList());
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("|")}));

    picker->nameList->setCurrentRow(0);
    QVERIFY(picker->addButton->isEnabled());
    QCOMPARE(picker->valueLabel->text(), QStringLiteral("КП    1"));
    // A reload empties the selection: the button waits again and the old value is gone.
    program.clickIn(picker, QStringLiteral("Button2"));
    QVERIFY(!picker->addButton->isEnabled());
    QCOMPARE(picker->valueLabel->text(), QStringLiteral("КП"));
}

void PickerTest::savedCatalogueSeenAfterReload_data()
{
    QTest::addColumn<QString>("button"); // the picker's own or the tax tab's
    // Both buttons must reload the lists: the picker's own Button2, and Button19 on the tax tab,
    // which also opens the picker.
    QTest::newRow("Обновить") << "Button2";
    QTest::newRow("+ on the tax tab") << "Button19";
}

// Saves a different catalogue while the program runs. The old lists and the old index stay in use
// until one of the two buttons is clicked, and then both change together.
void PickerTest::savedCatalogueSeenAfterReload()
{
    QFETCH(QString, button);
    TaxTestProgram program;
    program.writeCatalogue({QStringLiteral("Руда")}, {QStringLiteral("1")});
    program.startShown();
    // Two names with one value, so the second name is in the index although it has no value.
    program.writeCatalogue({QStringLiteral("Кожа"), QStringLiteral("Нить")}, {QStringLiteral("2")});
    QCOMPARE(program.picker()->catalogueNames(), QStringList({QStringLiteral("Руда")}));
    QCOMPARE(positionsOf(*program.picker()->catalogueIndex(), QStringLiteral("Руда")), QList<int>({0}));
    if (button == QStringLiteral("Button2"))
        program.clickIn(program.picker(), button);
    else
        program.click(button);
    QCOMPARE(program.picker()->catalogueNames(), QStringList({QStringLiteral("Кожа"), QStringLiteral("Нить")}));
    QCOMPARE(program.picker()->catalogueValues(), QStringList({QStringLiteral("2")}));
    // the counting's index follows the reload
    const auto index = program.picker()->catalogueIndex();
    QCOMPARE(index->names, program.picker()->catalogueNames());
    QVERIFY(index->positionsOf(QStringLiteral("Руда")).empty());
    // "Нить" is found at position 1 even though the values end at position 0. The index goes by
    // names, and a missing value is left to whoever looks up the price.
    QCOMPARE(positionsOf(*index, QStringLiteral("Нить")), QList<int>({1}));
    // a file gone since: its list is empty, the other one still loads
    QFile::remove(program.path(QStringLiteral("\\database\\resi.txt")));
    program.clickIn(program.picker(), QStringLiteral("Button2"));
    QCOMPARE(program.picker()->catalogueNames(), QStringList());
    // The values stay at one entry while the names are gone, so the two files are loaded
    // independently of each other.
    QCOMPARE(program.picker()->catalogueValues(), QStringList({QStringLiteral("2")}));
}

TEVRIN_TEST_MAIN(PickerTest)
#include "test_picker.moc"
