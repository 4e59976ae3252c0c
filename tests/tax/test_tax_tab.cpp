// Editing a collection on the tax tab: apply, save, the member list, the grid and the import.
#include "support/TestMain.h"
#include "tax/TaxTestProgram.h"

#include "core/LittleEndian.h"

#include <QDir>

namespace {

// Drives the tax tab by its buttons and checks the grid, the recorded dialogs and the bytes of the
// saved file. Each listed member has a slot at the same position. Selecting a member shows the
// slot's rows, applying with Button21 stores the grid into it, and saving with Button17 writes the
// slots that hold something. Rows typed but not applied therefore never reach the file. A saved
// collection that is picked again is locked, and this text is what both applying and saving then
// answer, until Button16 clears the tab.
const QString Locked = QStringLiteral("Извините, но даную функцию нельзя выполнить, так как этот файл не редактируемый");

// Encodes an expected text as the file stores it, one byte per character in code page 1251, so
// lengths in the offset checks equal the number of letters.
QByteArray cp(const QString& text)
{
    return toCp1251(text);
}

} // namespace

// Most tests start from makeCollection, which names a collection, adds the members and applies the
// rows of each. Its messages are in the record too, so tests that count boxes clear the record
// first.
class TaxTabTest : public QObject {
    Q_OBJECT
private slots:
    void lockedCollectionRefusesApplyAndSave();
    void clearUnlocksAndKeepsComment();
    void applyConfirmsAndStoresQuantities();
    void applyStopsAtABadQuantity();
    void applyAsksBeforeStoringUnstorableNames_data();
    void applyAsksBeforeStoringUnstorableNames();
    void applyWithoutSelectedMember();
    void applyRefusesRowsBeyondTheLimit();
    void onlyAppliedMembersAreSaved();
    void removingAMemberTakesItsSlot();
    void removeWithoutSelection();
    void deletedRowIsGoneAfterApply();
    void minusOnTwoRowsDoesNothing();
    void collectionNames_data();
    void collectionNames();
    void savingAgainReplacesWithoutQuestion();
    void fillMemberList();
    void fillRefusesBeyondTheListLimit();
    void importHandIns_data();
    void importHandIns();
    void importCancelled();
};

// Saves a collection, picks it again and tries to change it. Both the apply and the save must be
// refused with the same message, and neither the file nor the stored rows may change.
void TaxTabTest::lockedCollectionRefusesApplyAndSave()
{
    TaxTestProgram program;
    program.startShown();
    program.makeCollection(QStringLiteral("locked"),
        {{QStringLiteral("Алиса"), {{QStringLiteral("Руда"), QStringLiteral("3")}}}});
    program.click(QStringLiteral("Button17"));
    const QByteArray saved = program.readFile(QStringLiteral("\\nalogi\\locked.txt"));
    // Drops the messages of making and saving, so that the two refusals are all that is counted
    // below.
    program.dialogs.clear();

    // picking a collection saved moments ago locks it as well
    program.pickCollection(QStringLiteral("locked.txt"));
    QVERIFY(program.tab()->collectionLocked());
    program.selectMember(0);
    program.typeRows({{QStringLiteral("Кожа"), QStringLiteral("99")}});
    program.click(QStringLiteral("Button21"));
    program.typeCollectionName(QStringLiteral("locked"));
    program.click(QStringLiteral("Button17"));

    QCOMPARE(program.messagesWithCaption(QStringLiteral("Ошибка")), QStringList({Locked, Locked}));
    QCOMPARE(program.dialogs.boxes.size(), 2);
    QCOMPARE(program.dialogs.last().icon, BoxIcon::Error);
    QCOMPARE(program.readFile(QStringLiteral("\\nalogi\\locked.txt")), saved);
    QCOMPARE(program.tab()->collectionBox->currentText(), QStringLiteral("locked")); // kept across the refresh
    // Selecting the member again shows the slot's own row. The typed 99 of "Кожа" was in the grid
    // alone and is gone.
    program.selectMember(0);
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("Руда|3"), QStringLiteral("|")}));
}

// Button16 removes the lock, the members, their slots and the grid rows, but leaves the comment
// and the grid's headings.
void TaxTabTest::clearUnlocksAndKeepsComment()
{
    TaxTestProgram program;
    program.startShown();
    program.makeCollection(QStringLiteral("c"),
        {{QStringLiteral("Алиса"), {{QStringLiteral("Руда"), QStringLiteral("3")}}}});
    program.tab()->commentEdit->setText(QStringLiteral("коммент"));
    program.click(QStringLiteral("Button17"));
    program.pickCollection(QStringLiteral("c.txt"));
    program.selectMember(0);

    program.click(QStringLiteral("Button16"));
    QVERIFY(!program.tab()->collectionLocked());
    QVERIFY(program.members().isEmpty());
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("|")}));
    // Row 0 of the grid holds the headings and data starts at row 1. The row numbers used with the
    // grid in these tests count from there.
    QCOMPARE(program.taxGrid()->rowCells(0),
        QStringList({QStringLiteral("Название ресурса"), QStringLiteral("Количество")}));
    QCOMPARE(program.tab()->commentEdit->text(), QStringLiteral("коммент"));
    // every slot is empty: the same member applied with nothing is not saved
    program.memberList()->addItem(QStringLiteral("Алиса"));
    program.typeCollectionName(QStringLiteral("empty"));
    program.click(QStringLiteral("Button17"));
    // 256 bytes are the header alone. Алиса's earlier rows would have added a block of 22904 if
    // the clearing had left her slot filled.
    QCOMPARE(program.readFile(QStringLiteral("\\nalogi\\empty.txt")).size(), 256);
}

// Rows keep their position when stored: row n goes to entry n, counted from 0, even if an entry
// before it stays free. The text "007" is stored as the number 7 and comes back as "7".
void TaxTabTest::applyConfirmsAndStoresQuantities()
{
    TaxTestProgram program;
    program.startShown();
    program.makeCollection(QStringLiteral("q"),
        {{QStringLiteral("Алиса"),
            {{QStringLiteral("Руда"), QStringLiteral("-5")}, {QStringLiteral("Без количества"), QString()},
                {QStringLiteral("Кожа"), QStringLiteral("007")}, {QString(), QStringLiteral("4")}}}});
    QCOMPARE(program.dialogs.last().caption, QStringLiteral("Операция успешна"));
    QCOMPARE(program.dialogs.last().text, QStringLiteral("Список зданых ресов для Алиса был зафиксирован"));
    QCOMPARE(program.dialogs.last().icon, BoxIcon::Information);

    program.selectMember(0);
    // When shown again, the free entry and the one with a quantity but no name are both passed
    // over, so two of the four rows come back.
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("Руда|-5"), QStringLiteral("Кожа|7"), QStringLiteral("|")}));
    program.click(QStringLiteral("Button17"));
    const QByteArray file = program.readFile(QStringLiteral("\\nalogi\\q.txt"));
    QCOMPARE(file.size(), 256 + 22904);
    // The first entry begins 104 bytes into the member's block. Each entry takes 76 bytes, with
    // the quantity at byte 72, and 104 + 300 × 76 = 22904 is the size of the block.
    const int entries = 256 + 104;
    QCOMPARE(readLittleEndian<qint32>(file, entries + 72), -5);
    QCOMPARE(file.at(entries + 76), '\0'); // the row without a quantity left its entry free
    // A name is stored as one length byte followed by its text. "Кожа" was the third row typed, so
    // it is at entry 2, which is byte 360 + 152 = 512 of the file.
    QCOMPARE(file.mid(entries + 2 * 76, 5), QByteArray("\x04") + cp(QStringLiteral("Кожа")));
    QCOMPARE(readLittleEndian<qint32>(file, entries + 3 * 76 + 72), 4); // a quantity without a name
}

void TaxTabTest::applyAsksBeforeStoringUnstorableNames_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

// A name with characters that code page 1251 lacks cannot be stored as typed, so applying asks
// first. With "no" nothing is stored for the member, not even the row of "Руда". With "yes" the
// character becomes "?" in the file.
void TaxTabTest::applyAsksBeforeStoringUnstorableNames()
{
    QFETCH(bool, answer);
    TaxTestProgram program;
    program.startShown();
    // The answer has to be queued before makeCollection, which applies the rows and so raises the
    // question.
    program.dialogs.questionAnswers.enqueue(answer);
    program.makeCollection(QStringLiteral("q"),
        {{QStringLiteral("Алиса"),
            {{QStringLiteral("Руда"), QStringLiteral("1")}, {QStringLiteral("Шёлк 絹"), QStringLiteral("2")},
                {QStringLiteral("Без количества 木"), QString()}}}});
    QCOMPARE(program.dialogs.boxes.first().kind, RecordingDialogs::Kind::Question);
    QVERIFY(program.dialogs.boxes.first().text.contains(QStringLiteral("«絹»")));
    QVERIFY(!program.dialogs.boxes.first().text.contains(QStringLiteral("木"))); // a row that is not stored
    QCOMPARE(program.messagesWithCaption(QStringLiteral("Операция успешна")).size(), answer ? 1 : 0);
    QCOMPARE(program.taxRows().value(1), QStringLiteral("Шёлк 絹|2")); // the grid keeps what was typed
    program.click(QStringLiteral("Button17"));
    const QByteArray file = program.readFile(QStringLiteral("\\nalogi\\q.txt"));
    // After "no" the slot is still empty, so the saved file is a bare header.
    QCOMPARE(file.size(), answer ? 256 + 22904 : 256);
    if (answer)
        QVERIFY(file.contains(cp(QStringLiteral("Шёлк ?"))));
}

// Rows are stored from the top until the first quantity that is no whole number. "Руда" before it
// is kept, while "Кожа" with "2,5" and "Нить" after it are not.
void TaxTabTest::applyStopsAtABadQuantity()
{
    TaxTestProgram program;
    program.startShown();
    // the failing cell is current, with its text, before the message shows
    QModelIndex currentAtBox;
    QString textAtBox;
    // The handler runs while the message is being shown, so it catches the cell that is current at
    // that moment and not the one left afterwards.
    program.dialogs.onMessage = [&](const RecordingDialogs::Box&) {
        currentAtBox = program.taxGrid()->currentIndex();
        textAtBox = currentAtBox.data().toString();
    };
    program.makeCollection(QStringLiteral("bad"),
        {{QStringLiteral("Алиса"),
            {{QStringLiteral("Руда"), QStringLiteral("5")}, {QStringLiteral("Кожа"), QStringLiteral("2,5")},
                {QStringLiteral("Нить"), QStringLiteral("1")}}}});
    // One box in all, so a stopped apply does not also report success.
    QCOMPARE(program.dialogs.boxes.size(), 1);
    QCOMPARE(program.dialogs.last().text, QStringLiteral("Количество «Кожа» — только целое число."));
    // The model's rows do not count the heading, so 1 is added to get the grid row: "Кожа" is
    // model row 1 and grid row 2.
    QCOMPARE(currentAtBox.row() + 1, 2);
    QCOMPARE(currentAtBox.column(), 1);
    QCOMPARE(textAtBox, QStringLiteral("2,5"));
    // The handler refers to two locals that are destroyed before the program is, so it is taken
    // off as soon as it has done its work.
    program.dialogs.onMessage = nullptr;
    program.selectMember(0);
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("Руда|5"), QStringLiteral("|")}));
}

// With no member selected the position is -1. The apply gives the list's own index message and
// leaves both slots as they were.
void TaxTabTest::applyWithoutSelectedMember()
{
    TaxTestProgram program;
    program.startShown();
    program.makeCollection(QStringLiteral("n"),
        {{QStringLiteral("Алиса"), {{QStringLiteral("Руда"), QStringLiteral("5")}}},
            {QStringLiteral("Боб"), {{QStringLiteral("Кожа"), QStringLiteral("6")}}}});
    program.dialogs.clear();
    program.memberList()->setCurrentRow(-1);
    program.typeRows({{QStringLiteral("Нить"), QStringLiteral("9")}});
    program.click(QStringLiteral("Button21"));
    QCOMPARE(program.dialogs.messageTexts(), QStringList({QStringLiteral("List index out of bounds (-1)")}));
    program.selectMember(0);
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("Руда|5"), QStringLiteral("|")}));
    program.selectMember(1);
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("Кожа|6"), QStringLiteral("|")}));
}

// A member's block has room for 300 entries. Row 301 is accepted while it has no quantity, and
// once it has one the whole apply is refused.
void TaxTabTest::applyRefusesRowsBeyondTheLimit()
{
    TaxTestProgram program;
    program.startShown();
    program.makeCollection(QStringLiteral("n"),
        {{QStringLiteral("Алиса"), {{QStringLiteral("Руда"), QStringLiteral("5")}}}});
    QList<QStringList> rows;
    for (int i = 0; i < 300; ++i)
        rows.append({QStringLiteral("Рес%1").arg(i), QStringLiteral("1")});
    rows.append({QString(), QString()}); // rows past the limit without a quantity are harmless
    program.typeRows(rows);
    program.dialogs.clear();
    program.click(QStringLiteral("Button21"));
    QCOMPARE(program.dialogs.last().caption, QStringLiteral("Операция успешна"));
    program.selectMember(0);
    // 302 rows are the heading, the 300 stored entries and the blank row at the end.
    QCOMPARE(program.taxGrid()->rowCount(), 302);

    rows.last() = {QStringLiteral("Лишний"), QStringLiteral("1")};
    program.typeRows(rows);
    program.dialogs.clear();
    program.click(QStringLiteral("Button21"));
    QCOMPARE(program.dialogs.boxes.size(), 1);
    QCOMPARE(program.dialogs.last().caption, QStringLiteral("Ошибка"));
    QVERIFY(program.dialogs.last().text.contains(QStringLiteral("не больше 300")));
    program.selectMember(0);
    QCOMPARE(program.taxGrid()->rowCount(), 302); // the slot keeps the 300 rows applied before
    // cell takes the column first and then the row. "Рес0" is in row 1, so row 300 holds "Рес299".
    QCOMPARE(program.taxGrid()->cell(0, 300), QStringLiteral("Рес299"));
}

// Four members are listed but two are saved. Боб was applied without any quantity and Гоша not at
// all, so neither has anything to store.
void TaxTabTest::onlyAppliedMembersAreSaved()
{
    TaxTestProgram program;
    program.startShown();
    program.makeCollection(QStringLiteral("s"),
        {{QStringLiteral("Алиса"), {{QStringLiteral("Руда"), QStringLiteral("1")}}},
            {QStringLiteral("Боб"), {{QStringLiteral("Кожа"), QString()}}},
            {QStringLiteral("Вера"), {{QStringLiteral("Нить"), QStringLiteral("2")}}}});
    program.memberList()->addItem(QStringLiteral("Гоша")); // never applied
    program.click(QStringLiteral("Button17"));
    const QByteArray file = program.readFile(QStringLiteral("\\nalogi\\s.txt"));
    QCOMPARE(file.size(), 256 + 2 * 22904);
    QCOMPARE(file.mid(256, 6), QByteArray("\x05") + cp(QStringLiteral("Алиса")));
    // Вера is third in the list, yet her block comes second in the file. Members without entries
    // leave no gap.
    QCOMPARE(file.mid(256 + 22904, 5), QByteArray("\x04") + cp(QStringLiteral("Вера")));
}

// Slots belong to members by position, so removing Боб must also move Вера's slot up from 2 to 1.
// If only the list changed, her nick would be shown beside Боб's rows.
void TaxTabTest::removingAMemberTakesItsSlot()
{
    TaxTestProgram program;
    program.startShown();
    program.makeCollection(QStringLiteral("r"),
        {{QStringLiteral("Алиса"), {{QStringLiteral("Руда"), QStringLiteral("1")}}},
            {QStringLiteral("Боб"), {{QStringLiteral("Кожа"), QStringLiteral("2")}}},
            {QStringLiteral("Вера"), {{QStringLiteral("Нить"), QStringLiteral("3")}}}});
    program.selectMember(1);
    program.click(QStringLiteral("Button25"));
    QCOMPARE(program.members(), QStringList({QStringLiteral("Алиса"), QStringLiteral("Вера")}));
    // slot 1 now belongs to Вера: applying at position 1 replaces her rows, not Алиса's
    program.selectMember(1);
    program.typeRows({{QStringLiteral("Шёлк"), QStringLiteral("4")}});
    program.click(QStringLiteral("Button21"));
    program.click(QStringLiteral("Button17"));
    const QByteArray file = program.readFile(QStringLiteral("\\nalogi\\r.txt"));
    QCOMPARE(file.size(), 256 + 2 * 22904);
    QCOMPARE(file.mid(256, 6), QByteArray("\x05") + cp(QStringLiteral("Алиса")));
    QCOMPARE(file.mid(256 + 22904, 5), QByteArray("\x04") + cp(QStringLiteral("Вера")));
    // The first entry of the second block, at 104 bytes into it, has the new name in place of
    // "Нить".
    QCOMPARE(file.mid(256 + 22904 + 104, 5), QByteArray("\x04") + cp(QStringLiteral("Шёлк")));
}

// Removing without a selection gives the same index message as applying without one, and the list
// keeps its member.
void TaxTabTest::removeWithoutSelection()
{
    TaxTestProgram program;
    program.startShown();
    program.makeCollection(QStringLiteral("r"),
        {{QStringLiteral("Алиса"), {{QStringLiteral("Руда"), QStringLiteral("1")}}}});
    program.memberList()->setCurrentRow(-1);
    program.dialogs.clear();
    program.click(QStringLiteral("Button25"));
    QCOMPARE(program.dialogs.messageTexts(), QStringList({QStringLiteral("List index out of bounds (-1)")}));
    QCOMPARE(program.members(), QStringList({QStringLiteral("Алиса")}));
}

void TaxTabTest::deletedRowIsGoneAfterApply()
{
    TaxTestProgram program;
    program.startShown();
    program.makeCollection(QStringLiteral("d"),
        {{QStringLiteral("Алиса"),
            {{QStringLiteral("Руда"), QStringLiteral("1")}, {QStringLiteral("Кожа"), QStringLiteral("2")},
                {QStringLiteral("Нить"), QStringLiteral("3")}}}});
    program.selectMember(0);
    // Row 2 is "Кожа", because the heading is row 0. Button20 then takes the row out and the rows
    // below move up.
    program.taxGrid()->setSelectedRow(2);
    program.click(QStringLiteral("Button20"));
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("Руда|1"), QStringLiteral("Нить|3"), QStringLiteral("|")}));
    program.click(QStringLiteral("Button21"));
    // Selecting the member again fills the grid from the slot. This shows that the apply freed the
    // old third entry and did not leave "Нить" there twice.
    program.selectMember(0);
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("Руда|1"), QStringLiteral("Нить|3"), QStringLiteral("|")}));
}

// The grid holds the heading and one filled row, without the usual blank row after it. Deleting is
// refused silently at this size, so the grid keeps at least one row under its heading.
void TaxTabTest::minusOnTwoRowsDoesNothing()
{
    TaxTestProgram program;
    program.startShown();
    program.typeRows({});
    program.taxGrid()->setRowCells(1, {QStringLiteral("Руда"), QStringLiteral("1")});
    program.click(QStringLiteral("Button20"));
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("Руда|1")}));
}

void TaxTabTest::collectionNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");    // empty when nothing may be written
    QTest::addColumn<QString>("refusal"); // how the refusal begins
    // Said before anything is written, naming what the name may not hold.
    const QString nameRule = QStringLiteral("Название сбора становится именем файла и поэтому ");
    const QString forbidden =
        nameRule + QStringLiteral("не может содержать символы \\ / : * ? \" < > |. Сбор не сохранён.");
    const QString noName = QStringLiteral("Введите название сбора в поле \"Название файла\"");
    QTest::newRow("a date") << "22.12.2026"
                            << "22.12.2026.txt" << QString();
    QTest::newRow("empty name box") << ""
                                    << "" << noName;
    QTest::newRow("blanks only") << "   "
                                 << "" << noName;
    QTest::newRow("parent folder") << "../outside"
                                   << "" << forbidden;
    QTest::newRow("subfolder") << "sub/inner"
                               << "" << forbidden;
    QTest::newRow("backslash") << "..\\outside"
                               << "" << forbidden;
    // Device names reserved on Windows are refused on every platform, in either letter case, so a
    // collection saved on one can be copied to another.
    QTest::newRow("reserved device name") << "CON"
                                          << "" << nameRule;
    QTest::newRow("reserved, lower case") << "lpt3"
                                          << "" << nameRule;
    QTest::newRow("colon") << "12:00"
                           << "" << forbidden;
    QTest::newRow("outside 1251") << "сбор 中"
                                  << "" << nameRule;
    // The extension is added after the dot that was typed, which gives two dots. In the last row
    // the name already ends in ".txt" and nothing is added.
    QTest::newRow("dot before the extension") << "сбор."
                                              << "сбор..txt" << QString();
    QTest::newRow("typed with its extension") << "сбор.txt"
                                              << "сбор.txt" << QString();
}

// Saves a collection without members under the given name. An accepted name gives a file of just
// the header, and a refused one gives a single error box and an unchanged folder.
void TaxTabTest::collectionNames()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(QString, refusal);
    TaxTestProgram program;
    program.startShown();
    program.makeCollection(name, {});
    program.dialogs.clear();
    program.click(QStringLiteral("Button17"));
    if (!file.isEmpty()) {
        QCOMPARE(program.readFile(QStringLiteral("\\nalogi\\") + file).size(), 256);
        // The message repeats the name as typed, while the list of collections shows the file's
        // name with its extension.
        QCOMPARE(program.dialogs.last().text, QStringLiteral("Файл ") + name + QStringLiteral(" был успешно сохранён"));
        QCOMPARE(program.tab()->collectionBox->findText(file) >= 0, true);
    } else {
        QCOMPARE(program.dialogs.boxes.size(), 1);
        QCOMPARE(program.dialogs.last().icon, BoxIcon::Error);
        QVERIFY2(program.dialogs.last().text.startsWith(refusal), qPrintable(program.dialogs.last().text));
        // Folders are listed as well as files, so a subfolder made for "sub/inner" would be
        // noticed.
        QCOMPARE(QDir(program.path(QStringLiteral("\\nalogi"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList());
        // "../outside" would lead out of the collection folder into the one above it, so that
        // place is checked too.
        QVERIFY(!program.exists(QStringLiteral("\\outside.txt")));
    }
}

// The first save holds one member and the second none, so the drop to 256 bytes shows that the old
// file was replaced and no old block was left behind it.
void TaxTabTest::savingAgainReplacesWithoutQuestion()
{
    TaxTestProgram program;
    program.startShown();
    program.makeCollection(QStringLiteral("same"),
        {{QStringLiteral("Алиса"), {{QStringLiteral("Руда"), QStringLiteral("1")}}}});
    program.click(QStringLiteral("Button17"));
    program.makeCollection(QStringLiteral("same"), {});
    program.dialogs.clear();
    program.click(QStringLiteral("Button17"));
    QCOMPARE(program.readFile(QStringLiteral("\\nalogi\\same.txt")).size(), 256);
    QCOMPARE(program.dialogs.boxes.size(), 1);
    QCOMPARE(program.dialogs.last().kind, RecordingDialogs::Kind::Message);
}

// Filling with Button23 replaces the list, so "Старый" disappears. The result is sorted before
// comparing because the order of the profiles is not fixed.
void TaxTabTest::fillMemberList()
{
    TaxTestProgram program;
    program.writeProfiles({QStringLiteral("Алиса"), QStringLiteral("Боб")});
    program.startShown();
    program.memberList()->addItem(QStringLiteral("Старый"));
    program.click(QStringLiteral("Button23"));
    QStringList members = program.members();
    members.sort();
    QCOMPARE(members, QStringList({QStringLiteral("Алиса"), QStringLiteral("Боб")}));
}

void TaxTabTest::fillRefusesBeyondTheListLimit()
{
    TaxTestProgram program;
    QStringList nicks;
    // The loop includes the limit itself, so it makes one profile more than the list may hold.
    for (int i = 0; i <= TaxLimits::ListedMembers; ++i)
        nicks.append(QStringLiteral("m%1").arg(i));
    program.writeProfiles(nicks);
    program.startShown();
    program.memberList()->addItem(QStringLiteral("Старый"));
    program.click(QStringLiteral("Button23"));
    // The refusal comes before the list is touched: the old member is still there and none of the
    // profiles was added.
    QCOMPARE(program.members(), QStringList({QStringLiteral("Старый")}));
    QCOMPARE(program.dialogs.last().caption, QStringLiteral("Ошибка"));
    QVERIFY(program.dialogs.last().text.contains(QString::number(TaxLimits::ListedMembers + 1)));
}

// Names and quantities are two text files paired line by line, and both kinds of line ending are
// accepted. The expected rows include the blank row at the end of the grid.
void TaxTabTest::importHandIns_data()
{
    QTest::addColumn<QByteArray>("names");
    QTest::addColumn<QByteArray>("quantities"); // "missing" for no file
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("error");
    QTest::newRow("pairs") << cp(QStringLiteral("Руда\r\nКожа\r\n")) << QByteArray("5\r\n-2\r\n")
                           << QStringList({"Руда|5", "Кожа|-2", "|"}) << QString();
    // Exactly one leading blank is removed. Of the two before "Кожа" one remains, and the blank
    // after "Нить" is kept.
    QTest::newRow("one leading blank dropped") << cp(QStringLiteral(" Руда\n  Кожа\nНить ")) << QByteArray("1\n2\n3")
                                               << QStringList({"Руда|1", " Кожа|2", "Нить |3", "|"}) << QString();
    // The names decide how many rows there are. Those without a partner get an empty quantity.
    QTest::newRow("quantities shorter") << cp(QStringLiteral("Руда\r\nКожа\r\nНить\r\n")) << QByteArray("7\r\n")
                                        << QStringList({"Руда|7", "Кожа|", "Нить|", "|"}) << QString();
    // A missing quantities file stops the import before any name reaches the grid, so no
    // half-filled rows are left.
    QTest::newRow("quantities missing") << cp(QStringLiteral("Руда\r\n")) << QByteArray("missing") << QStringList({"|"})
                                        << QStringLiteral("File not found.");
    // Without names nothing is added, and the quantity left over causes no error.
    QTest::newRow("names empty") << QByteArray() << QByteArray("1\r\n") << QStringList({"|"}) << QString();
}

void TaxTabTest::importHandIns()
{
    QFETCH(QByteArray, names);
    QFETCH(QByteArray, quantities);
    QFETCH(QStringList, rows);
    QFETCH(QString, error);
    TaxTestProgram program;
    QDir(program.folder.path()).mkpath(QStringLiteral("import"));
    program.writeFile(QStringLiteral("\\import\\names.txt"), names);
    // The quantities are looked for as resi2.txt in the folder of the chosen names file, so both
    // are written side by side.
    if (quantities != "missing")
        program.writeFile(QStringLiteral("\\import\\resi2.txt"), quantities);
    program.startShown();
    program.dialogs.fileAnswers.enqueue(program.path(QStringLiteral("\\import\\names.txt")));
    program.click(QStringLiteral("Button22"));
    // The file dialog is the first box recorded, and it comes before any message about the files
    // themselves.
    QCOMPARE(program.dialogs.boxes.first().text, QStringLiteral("OpenDialog1"));
    QCOMPARE(program.dialogs.boxes.first().ownerName, QStringLiteral("TForm1"));
    QCOMPARE(program.taxRows(), rows);
    QCOMPARE(program.dialogs.messageTexts(), error.isEmpty() ? QStringList() : QStringList({error}));
}

// No file answer is queued, so the dialog comes back as cancelled. The typed row stays and no
// message is shown.
void TaxTabTest::importCancelled()
{
    TaxTestProgram program;
    program.startShown();
    program.typeRows({{QStringLiteral("Руда"), QStringLiteral("1")}});
    program.click(QStringLiteral("Button22"));
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("Руда|1"), QStringLiteral("|")}));
    QCOMPARE(program.dialogs.messageTexts(), QStringList());
}

TEVRIN_TEST_MAIN(TaxTabTest)
#include "test_tax_tab.moc"
