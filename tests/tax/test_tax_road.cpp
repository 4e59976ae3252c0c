// One tax collection from the empty tab to the balances in the saved merit-point table.
#include "support/TestMain.h"
#include "tax/TaxTestProgram.h"
#include "ui/ModelListBox.h"

#include <QDir>
#include <QListWidget>

namespace {

// Follows a single collection through the whole program: filling the member list, entering
// hand-ins by picker and by import, saving, loading it locked, counting it and saving the new
// balances. The steps share one program and its folder, so each relies on the state left by those
// before it. Members are looked up by nick because the order in which the list is filled is not
// fixed. The balances are read back from the saved table, so the last checks cover what is on disk
// and not just what the grid shows.
void selectMemberNamed(const TaxTestProgram& program, const QString& nick)
{
    const QList<QListWidgetItem*> found = program.memberList()->findItems(nick, Qt::MatchExactly);
    // Exactly one entry must match. When it does not, QCOMPARE leaves this helper before first()
    // is called on an empty list.
    QCOMPARE(found.size(), 1);
    program.selectMember(program.memberList()->row(found.first()));
}

// The position is the row in the catalogue, which here is 0 for "Руда", 1 for "Кожа" and 2 for
// "Нить". The row is added to the grid on show, so the member has to be selected first.
void pickResource(const TaxTestProgram& program, int position, const QString& quantity)
{
    ResourcePicker* picker = program.picker();
    picker->nameList->setCurrentRow(position);
    picker->quantityEdit->setText(quantity);
    program.clickIn(picker, QStringLiteral("Button1"));
}

} // namespace

class TaxRoadTest : public QObject {
    Q_OBJECT
private slots:
    void oneCollectionFromStartToBalances();
};

// The expected balances are worked out from the hand-ins: Алиса 10 + 4 × 2,5 + 3 × 1 = 23, Боб 0 +
// 3 × 0,1 = 0,3 and Вера 0 - 2 × 2,5 = -5.
void TaxRoadTest::oneCollectionFromStartToBalances()
{
    TaxTestProgram program;
    program.writeProfiles(
        {QStringLiteral("Алиса"), QStringLiteral("Боб"), QStringLiteral("Вера"), QStringLiteral("Гоша")});
    program.writeCatalogue({QStringLiteral("Руда"), QStringLiteral("Кожа"), QStringLiteral("Нить")},
        {QStringLiteral("2,5"), QStringLiteral("1"), QStringLiteral("0,1")});
    QDir(program.folder.path()).mkpath(QStringLiteral("сдача"));
    // The import drops one leading blank from a name, so " Нить" still matches the catalogue.
    // "Мех" is not in the catalogue and ends up among the unmatched resources.
    program.writeLines(QStringLiteral("\\сдача\\names.txt"), {QStringLiteral(" Нить"), QStringLiteral("Мех")});
    program.writeLines(QStringLiteral("\\сдача\\resi2.txt"), {QStringLiteral("3"), QStringLiteral("2")});
    program.startShown();
    program.form1()->context().state.accessLevel = 1;
    program.form1()->ApplyAccessLevel(1);

    // the ledger as it stood before the collection
    program.meritGrid()->setEntries({{QStringLiteral("Алиса"), QStringLiteral("10"), QStringLiteral("старое")},
        {QStringLiteral("Боб"), QStringLiteral("0"), QString()}});
    program.click(QStringLiteral("Button12"));

    // the collector makes the collection
    program.click(QStringLiteral("Button16"));
    program.typeCollectionName(QStringLiteral("22.12.2026"));
    program.tab()->commentEdit->setText(QStringLiteral("налог за неделю"));
    // Fills the list from the four profiles. Гоша is then taken out, so he gets no block in the
    // file and no balance.
    program.click(QStringLiteral("Button23"));
    QCOMPARE(program.members().size(), 4);
    selectMemberNamed(program, QStringLiteral("Гоша"));
    program.click(QStringLiteral("Button25"));
    QCOMPARE(program.members().size(), 3);

    selectMemberNamed(program, QStringLiteral("Алиса"));
    program.click(QStringLiteral("Button19"));
    pickResource(program, 0, QStringLiteral("4"));
    pickResource(program, 1, QStringLiteral("3"));
    program.click(QStringLiteral("Button21"));

    selectMemberNamed(program, QStringLiteral("Боб"));
    // The answer is queued before the click because the file dialog takes it as soon as it opens.
    // Only names.txt is chosen, and the quantities come from resi2.txt beside it.
    program.dialogs.fileAnswers.enqueue(program.path(QStringLiteral("\\сдача\\names.txt")));
    program.click(QStringLiteral("Button22"));
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("Нить|3"), QStringLiteral("Мех|2"), QStringLiteral("|")}));
    program.click(QStringLiteral("Button21"));

    selectMemberNamed(program, QStringLiteral("Вера"));
    // The picker is still open from Алиса's turn, so there is no need to click Button19 again.
    pickResource(program, 0, QStringLiteral("-2"));
    program.click(QStringLiteral("Button21"));

    program.typeCollectionName(QStringLiteral("22.12.2026"));
    program.click(QStringLiteral("Button17"));
    // A header of 256 bytes and 22904 bytes for each of the three members, 68968 in all.
    QCOMPARE(program.readFile(QStringLiteral("\\nalogi\\22.12.2026.txt")).size(), 256 + 3 * 22904);
    QCOMPARE(program.messagesWithCaption(QStringLiteral("Операция успешна")).size(), 3);
    QCOMPARE(program.messagesWithCaption(QStringLiteral("Сохранение успешно")).size(), 1);
    // Three applies and one save make four messages, so saving the ledger, filling the list,
    // removing a member and the import were all silent.
    QCOMPARE(program.dialogs.messageTexts().size(), 4);

    // the moderator loads it, locked, and counts
    program.pickCollection(QStringLiteral("22.12.2026.txt"));
    QVERIFY(program.tab()->collectionLocked());
    QCOMPARE(program.tab()->commentEdit->text(), QStringLiteral("налог за неделю"));
    // A loaded collection is locked, so applying must be refused. The message is cleared
    // afterwards to leave the counting with an empty record.
    program.click(QStringLiteral("Button21"));
    QCOMPARE(program.dialogs.last().caption, QStringLiteral("Ошибка"));
    program.dialogs.clear();
    program.click(QStringLiteral("Button24"));
    QVERIFY(program.dialogs.boxes.isEmpty());
    // The window of unmatched resources opens by itself because Боб's "Мех" has no price.
    QVERIFY(program.unmatched()->isVisible());

    program.click(QStringLiteral("Button12"));
    // The grid is emptied after saving and the table loaded again with Button10, so the rows
    // checked below can come only from the file.
    program.meritGrid()->setEntries({});
    program.dialogs.saveAnswers.enqueue(SaveAnswer::Discard); // the emptied grid is not to be kept
    program.click(QStringLiteral("Button10"));
    QCOMPARE(TaxTestProgram::rowsOf(program.meritGrid()),
        QStringList({QStringLiteral("Алиса|23|старое"), QStringLiteral("Боб|0,3|"), QStringLiteral("Вера|-5|"),
            QStringLiteral("||")}));

    program.dialogs.fileAnswers.enqueue(program.path(QStringLiteral("\\не найдено.txt")));
    program.clickIn(program.unmatched(), QStringLiteral("Button1"));
    // The table is emptied between saving with Button1 and loading with Button2. Without this, the
    // old row would satisfy the check even if loading did nothing.
    program.unmatched()->emptyTable();
    program.dialogs.fileAnswers.enqueue(program.path(QStringLiteral("\\не найдено.txt")));
    program.clickIn(program.unmatched(), QStringLiteral("Button2"));
    QCOMPARE(TaxTestProgram::rowsOf(program.unmatched()->unmatchedGrid),
        QStringList({QStringLiteral("Боб|Мех|2"), QStringLiteral("||")}));
    // File dialogs are recorded among the boxes too, so the messages alone are checked here.
    QVERIFY(program.dialogs.messageTexts().isEmpty());
}

TEVRIN_TEST_MAIN(TaxRoadTest)
#include "test_tax_road.moc"
