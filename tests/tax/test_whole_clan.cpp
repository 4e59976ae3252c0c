/*
 * Drives a tax collection from the outside, with clicks and typed text, for clans of 120, 3, 2 and
 * 1 members. Each test builds a Clan, which writes the profiles and a one-resource catalogue,
 * starts the program and gives it access level 1. The tests then fill the collection list, apply
 * what members paid, save and count, and compare the lists, labels, messages and files that
 * result. Messages pile up in the program's dialogs, so they are cleared before a step whose own
 * messages are checked.
 */
#include "support/TestMain.h"
#include "tax/TaxTestProgram.h"

#include "ledgers/MeritTable.h"
#include "members/view/MembersTab.h"
#include "tax/TaxCollection.h"
#include "ui/ListItems.h"
#include "ui/ModelListBox.h"

#include <QLabel>

// A treasurer's collection for a clan larger than one collection holds.
class WholeClanTest : public QObject {
    Q_OBJECT
private slots:
    void fillRemoveSaveCount();
    void addMemberBack();
    void nameKeptAcrossRefreshes();
    void typingIntoTheLastRowOpensTheNext();
};

namespace {

struct Clan : TaxTestProgram {
    // The profiles and the catalogue are on disk before the program starts. The catalogue has one
    // resource at "2,5", so the merit expected in these tests is the quantity times 2.5.
    explicit Clan(int members)
    {
        writeProfiles(clan(members));
        writeCatalogue({QStringLiteral("Руда")}, {QStringLiteral("2,5")});
        startShown();
        // The level is set in the shared state and also applied to the form; the test does both,
        // as one is the stored value and the other a call on the window.
        form1()->context().state.accessLevel = 1;
        form1()->ApplyAccessLevel(1);
    }

    // Here member is a position in the collection list, not the number in the nick, so it changes
    // meaning once someone above is removed. The member has to be selected before the row is
    // typed, as the row belongs to the selected one.
    void applyRow(int member, const QString& quantity)
    {
        selectMember(member);
        typeRows({{QStringLiteral("Руда"), quantity}});
        click(QStringLiteral("Button21"));
    }
    QString appliedCount() const { return tab()->appliedCountLabel->text(); }
    // Reads the mark from the list item's own data. The item is used unchecked, so the position
    // must be inside the list.
    bool markedApplied(int member) const { return memberList()->item(member)->data(TaxTab::AppliedRole).toBool(); }
};

} // namespace

void WholeClanTest::fillRemoveSaveCount()
{
    Clan program(120);
    program.click(QStringLiteral("Button16"));
    // The name is typed after Button16, because that button also empties the name field.
    program.typeCollectionName(QStringLiteral("22.12.2026"));
    program.click(QStringLiteral("Button23"));
    QCOMPARE(program.members(), clan(120));
    QCOMPARE(program.appliedCount(), QStringLiteral("применено 0 из 120"));

    // Members past the hundredth can be applied while the list is being trimmed.
    program.applyRow(0, QStringLiteral("4"));
    // Position 110 is the 111th member, Воин111, beyond the hundred a collection can hold.
    program.applyRow(110, QStringLiteral("2"));
    QVERIFY(program.markedApplied(0) && program.markedApplied(110) && !program.markedApplied(1));
    QCOMPARE(program.appliedCount(), QStringLiteral("применено 2 из 120"));

    // Too many to save or count: the message says how many to remove, nothing is done.
    program.dialogs.clear();
    // Saving and counting are refused separately, so two messages are expected. With 120 in the
    // list and room for 100, both ask for 20 to be removed, and each ends with what was not done.
    program.click(QStringLiteral("Button17"));
    program.click(QStringLiteral("Button24"));
    const QStringList refusals = program.messagesWithCaption(QStringLiteral("Ошибка"));
    QCOMPARE(refusals.size(), 2);
    for (const QString& refusal : refusals)
        QVERIFY2(refusal.contains(QStringLiteral("в списке сбора 120. Уберите из списка ещё 20")), qPrintable(refusal));
    QVERIFY(refusals[0].endsWith(QStringLiteral("Сбор не сохранён.")));
    QVERIFY(refusals[1].endsWith(QStringLiteral("КП не подсчитаны.")));
    QVERIFY(!program.exists(QStringLiteral("\\nalogi\\22.12.2026.txt")));
    // Just the headings and a blank row: the refused counting put nothing into the merit table.
    QCOMPARE(program.meritGrid()->rowCount(), 2);

    // Remove 25 who paid nothing (not the two applied ones); their slots go with them.
    for (int removed = 0; removed < 25; ++removed) {
        // Position 1 is selected every time, since the next member moves up into it after a
        // removal. The 25 rounds take out Воин002 to Воин026 and leave Воин001 at position 0.
        program.selectMember(1);
        program.click(QStringLiteral("Button25"));
    }
    QCOMPARE(program.members().size(), 95);
    QCOMPARE(program.members().first(), QStringLiteral("Воин001"));
    // Воин111 moves from position 110 to 110 - 25 = 85, and the applied mark has to move with the
    // nick.
    QCOMPARE(program.members().at(85), QStringLiteral("Воин111"));
    QVERIFY(program.markedApplied(85));
    QCOMPARE(program.appliedCount(), QStringLiteral("применено 2 из 95"));

    program.dialogs.clear();
    program.click(QStringLiteral("Button17"));
    QCOMPARE(program.dialogs.last().text, QStringLiteral("Файл 22.12.2026 был успешно сохранён"));
    const QByteArray file = program.readFile(QStringLiteral("\\nalogi\\22.12.2026.txt"));
    // After the first 256 bytes comes one block for each applied member, not for all 95 in the
    // list, and the blocks follow list order.
    QCOMPARE(file.size(), 256 + 2 * TaxMemberBlock::Size);
    QCOMPARE(TaxMemberBlock(file.mid(256, TaxMemberBlock::Size)).nick(), QStringLiteral("Воин001"));
    QCOMPARE(TaxMemberBlock(file.mid(256 + TaxMemberBlock::Size, TaxMemberBlock::Size)).nick(), QStringLiteral("Воин111"));

    program.click(QStringLiteral("Button24"));
    StringGrid* merit = program.meritGrid();
    // The merit table gets a row for all 95 members, paid or not, plus the headings and the blank
    // last row.
    QCOMPARE(merit->rowCount(), 95 + 2);
    // 4 units at 2.5 give 10. With the headings at row 0, position 0 is row 1 and position 85 is
    // row 86, where 2 units give 5. Together they make the 15 in the status text.
    QCOMPARE(merit->rowCells(1), QStringList({QStringLiteral("Воин001"), QStringLiteral("10"), QString()}));
    QCOMPARE(merit->rowCells(86), QStringList({QStringLiteral("Воин111"), QStringLiteral("5"), QString()}));
    QCOMPARE(program.tab()->statusLabel->text(), QStringLiteral("Начислено 15 КП для 2 соклановцев"));
    // The rows the counting changed stand out until the table is saved.
    QVERIFY(merit->isRowMarked(1) && merit->isRowMarked(86));
    program.click(QStringLiteral("Button12"));
    QVERIFY(!merit->isRowMarked(1) && !merit->isRowMarked(86));
    // The saved table has an entry for each of the 95 members, including those without merit, and
    // none for the blank row.
    QCOMPARE(program.readFile(QStringLiteral("\\database\\tableKP.txt")).size(), 95 * MeritEntry::Size);
}

void WholeClanTest::addMemberBack()
{
    Clan program(3);
    program.click(QStringLiteral("Button23"));
    program.applyRow(1, QStringLiteral("7"));
    program.selectMember(1);
    program.click(QStringLiteral("Button25"));
    QCOMPARE(program.members(), QStringList({QStringLiteral("Воин001"), QStringLiteral("Воин003")}));

    QComboBox* nicks = program.tab()->addBackMemberBox;
    // The box offers the whole clan, including members still in the list, so index 1 is Воин002
    // even after that nick was removed.
    QCOMPARE(itemsOf(nicks), clan(3));
    nicks->setCurrentIndex(1);
    program.click(QStringLiteral("Button59"));
    // The returned member goes to the end of the list and not back to the old place, so it is now
    // at position 2.
    QCOMPARE(program.members(),
        QStringList({QStringLiteral("Воин001"), QStringLiteral("Воин003"), QStringLiteral("Воин002")}));
    // Back as a member who has not paid: the removed slot does not return with the nick.
    QVERIFY(!program.markedApplied(2));
    program.selectMember(2);
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("|")}));

    program.dialogs.clear();
    // The box still shows Воин002, so a second click tries to add the same nick again. It is
    // refused, and the list stays at three.
    program.click(QStringLiteral("Button59"));
    QCOMPARE(program.messagesWithCaption(QStringLiteral("Ошибка")),
        QStringList({QStringLiteral("Соклановец Воин002 уже есть в списке сбора.")}));
    QCOMPARE(program.members().size(), 3);

    program.applyRow(0, QStringLiteral("7"));
    program.click(QStringLiteral("Button24"));
    // 7 × 2.5 = 17.5 for one member. Had the removed slot come back with Воин002, its 7 units
    // would have been counted as well.
    QCOMPARE(program.tab()->statusLabel->text(), QStringLiteral("Начислено 17,5 КП для 1 соклановца"));
}

void WholeClanTest::nameKeptAcrossRefreshes()
{
    Clan program(2);
    program.click(QStringLiteral("Button16"));
    program.typeCollectionName(QStringLiteral("23.12.2026"));
    program.click(QStringLiteral("Button23"));
    program.applyRow(0, QStringLiteral("1"));
    QComboBox* name = program.tab()->collectionBox;

    program.click(QStringLiteral("Button18")); // "Обновить"
    QCOMPARE(name->currentText(), QStringLiteral("23.12.2026"));
    // Deleting a profile asks for confirmation, so the "yes" is queued before the click on
    // Button3.
    program.dialogs.questionAnswers.enqueue(true);
    program.form1()->membersPage->memberList->setCurrentRow(1);
    program.click(QStringLiteral("Button3")); // a profile deleted on the members tab
    QCOMPARE(name->currentText(), QStringLiteral("23.12.2026"));
    program.click(QStringLiteral("Button10")); // the merit table opened
    QCOMPARE(name->currentText(), QStringLiteral("23.12.2026"));
    program.click(QStringLiteral("Button17"));
    QCOMPARE(name->currentText(), QStringLiteral("23.12.2026.txt")); // as the list holds it
    QVERIFY(program.exists(QStringLiteral("\\nalogi\\23.12.2026.txt")));

    program.click(QStringLiteral("Button16")); // "Очистить" empties it
    QCOMPARE(name->currentText(), QString());
    // An empty name is refused: no ".txt" file, nothing replaced.
    program.dialogs.clear();
    program.click(QStringLiteral("Button17"));
    QCOMPARE(program.messagesWithCaption(QStringLiteral("Ошибка")),
        QStringList({QStringLiteral("Введите название сбора в поле \"Название файла\", например дату сбора. Сбор не "
                                    "сохранён.")}));
    QVERIFY(!program.exists(QStringLiteral("\\nalogi\\.txt")));
}

void WholeClanTest::typingIntoTheLastRowOpensTheNext()
{
    Clan program(1);
    StringGrid* grid = program.taxGrid();
    // The first row is also the last one here, so putting text into it must open a blank row
    // below.
    grid->model()->setData(grid->model()->index(0, 0), QStringLiteral("Кожа"));
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("Кожа|"), QStringLiteral("|")}));
    // Row 0 is no longer the last, so filling its second cell adds no further row.
    grid->model()->setData(grid->model()->index(0, 1), QStringLiteral("3"));
    grid->model()->setData(grid->model()->index(1, 0), QString()); // an empty text opens nothing
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("Кожа|3"), QStringLiteral("|")}));
}

// As the class with Q_OBJECT lives in this source file, its moc output is included at the end.
TEVRIN_TEST_MAIN(WholeClanTest)
#include "test_whole_clan.moc"
