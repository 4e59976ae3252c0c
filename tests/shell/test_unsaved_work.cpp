/*
 * Changes the program's data through its own widgets, closes the main window and checks what was
 * asked, what reached the disk and which tabs still carry the " *" mark. Each test builds a fresh
 * Program, which lays out the folders and two member profiles and then starts and shows the
 * windows. From there change() makes one unsaved edit, the dialogs answer from a queue and record
 * their boxes, and stored() reads the result back from the files. Answers have to be queued before
 * the step that asks, because close() and the row changes put their questions while the call runs.
 */
#include "support/TestMain.h"
#include "support/view/TestProgram.h"

#include "core/LineList.h"
#include "ledgers/view/CraftsTab.h"
#include "ledgers/view/LedgerTab.h"
#include "ledgers/view/LoansTab.h"
#include "ledgers/view/NewsTab.h"
#include "members/MemberProfile.h"
#include "members/view/MembersTab.h"
#include "shell/AccessLevels.h"
#include "tax/view/TaxTab.h"
#include "ui/ErrorBox.h"
#include "ui/ListBox.h"
#include "ui/StringGrid.h"
#include "ui/ModelListBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

// Work typed or counted on screen is never lost to a closed window: each kind marks its tab,
// and closing asks for each kind.
class UnsavedWorkTest : public QObject {
    Q_OBJECT
private slots:
    void closingAsksForEachKind_data();
    void closingAsksForEachKind();
    void discardCloses();
    void askedInTabOrderAndCancelStops();
    void savesAndOpensLeaveNothingUnsaved();
    void refusedSaveKeepsTheWindowOpen();
    void profileTypingIsSettledBeforeAnotherNickShows();
};

namespace {

// Key by key, as a user types; any letter, not only those on a Latin keyboard.
void typeText(QWidget* field, const QString& text)
{
    // The letter travels as the event's text, so Key_unknown serves for Cyrillic too. Going
    // through key events matters: QLineEdit reports textEdited for typing but not for setText, so
    // setting the text directly would not look like a user's edit.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Unscoped, so a value turns into the int that the test data carries, and Kind(kind) turns it
// back.
enum Kind { Merit, Crafts, Loans, News, Collection, Profile };

struct Program : TestProgram {
    // Both profiles are on disk before start(), so the program finds them as it comes up. The
    // password numbers are what sign-in is checked with: "Ёжик" signs in by typing "1". Neither
    // profile is given any equipment, so a headgear text found later can only come from a test.
    Program()
    {
        makeFolders();
        MemberProfile own;
        own.setNick(QStringLiteral("Ёжик"));
        own.setPasswordNumber(1);
        writeFile(QStringLiteral("\\soklan\\Ёжик.txt"), own.bytes());
        MemberProfile other;
        other.setNick(QStringLiteral("Лиса"));
        other.setPasswordNumber(2);
        writeFile(QStringLiteral("\\soklan\\Лиса.txt"), other.bytes());
        start();
        show();
    }

    // Sets the level in the shared state and also passes it to ApplyAccessLevel, so the two agree.
    // The profile test leaves this out, because it needs a member who may save only the own
    // profile.
    void becomeModerator()
    {
        form1()->context().state.accessLevel = AccessLevels::Moderator;
        form1()->ApplyAccessLevel(AccessLevels::Moderator);
    }

    // Maps a kind to the page that holds its widgets; tabCaption() looks up the tab by this same
    // widget, so the captions stay right if tabs are moved.
    QWidget* page(Kind kind) const
    {
        switch (kind) {
        case Merit:
            return form1()->meritPage;
        case Crafts:
            return form1()->TabSheet4();
        case Loans:
            return form1()->TabSheet5();
        case News:
            return form1()->TabSheet6();
        case Collection:
            return form1()->taxPage;
        case Profile:
            return form1()->membersPage;
        }
        return nullptr;
    }
    QString tabCaption(Kind kind) const
    {
        return form1()->PageControl1->tabText(form1()->PageControl1->indexOf(page(kind)));
    }

    // As the user types into a cell: through the view's model.
    static void typeCell(StringGrid* grid, int viewRow, int column, const QString& text)
    {
        // Rows and columns are the model's own, counted from 0. setData uses the edit role by
        // default, the one a cell editor commits with.
        grid->model()->setData(grid->model()->index(viewRow, column), text);
    }

    // Also called while profile typing is pending, where the click itself raises the save
    // question; an answer must be queued by then.
    void signIn(const QString& nick, const QString& password)
    {
        form1()->membersPage->nickEdit->setText(nick);
        form1()->membersPage->passwordEdit->setText(password);
        click(QStringLiteral("Button1"));
    }

    // Leaves the given kind changed and not saved. The values entered here are the ones stored()
    // looks for, so the two must be changed together.
    void change(Kind kind)
    {
        switch (kind) {
        case Merit:
            typeCell(form1()->meritPage->meritGrid, 0, 0, QStringLiteral("Ёжик"));
            typeCell(form1()->meritPage->meritGrid, 0, 1, QStringLiteral("12,5"));
            break;
        case Crafts:
            form1()->TabSheet4()->orderEdit->setText(QStringLiteral("Лук"));
            click(QStringLiteral("Button27"));
            break;
        case Loans:
            form1()->TabSheet5()->amountEdit->setText(QStringLiteral("3"));
            click(QStringLiteral("Button33"));
            break;
        case News:
            typeText(form1()->TabSheet6()->newsMemo, QStringLiteral("Сбор в субботу"));
            break;
        // A collection needs several steps: Button16, a name, Button23, a member, a hand-in row
        // and Button21. The name "сбор" becomes the file name, so stored() looks in
        // \nalogi\сбор.txt.
        case Collection: {
            TaxTab* tab = form1()->taxPage;
            click(QStringLiteral("Button16"));
            tab->collectionBox->setEditText(QStringLiteral("сбор"));
            click(QStringLiteral("Button23"));
            tab->memberList->setCurrentRow(0);
            tab->handInGrid->setRowCells(1, {QStringLiteral("Руда"), QStringLiteral("4")});
            click(QStringLiteral("Button21"));
            break;
        }
        // Sign-in comes first, because it shows the own profile; the headgear typed afterwards
        // then belongs to "Ёжик".
        case Profile:
            signIn(QStringLiteral("Ёжик"), QStringLiteral("1"));
            typeText(form1()->membersPage->headgearEdit, QStringLiteral("Шлем"));
            break;
        }
    }

    // True once the kind's file holds the change.
    bool stored(Kind kind) const
    {
        switch (kind) {
        case Merit:
            // The size is compared exactly, so a table with another number of bytes counts as not
            // stored.
            return readFile(QStringLiteral("\\database\\tableKP.txt")).size() == 216;
        case Crafts:
            // The file is in code page 1251, one byte a letter, so the word is searched for as
            // bytes; the UTF-8 form of the source text would not match.
            return readFile(QStringLiteral("\\database\\zakaz.txt")).contains("\xCB\xF3\xEA"); // "Лук"
        case Loans:
            // Existence is enough only because the fixture writes no loans file. After a test
            // writes one itself, as savesAndOpensLeaveNothingUnsaved() does, this is true without
            // a save.
            return exists(QStringLiteral("\\database\\zaym.txt"));
        case News:
            return exists(QStringLiteral("\\database\\news.txt"));
        case Collection:
            // The whole file must be 256 + 22904 = 23160 bytes long.
            return readFile(QStringLiteral("\\nalogi\\сбор.txt")).size() == 256 + 22904;
        case Profile:
            // The profile file exists from the start, so its content has to be parsed: slot 0 is
            // the one that the headgear field fills.
            return MemberProfile::fromBytes(readFile(QStringLiteral("\\soklan\\Ёжик.txt"))).equipment(0)
                   == QStringLiteral("Шлем");
        }
        return false;
    }

    // Picks the save questions out of all recorded boxes, counted since the last dialogs.clear().
    QList<RecordingDialogs::Box> saveQuestions() const { return dialogs.boxesOf(RecordingDialogs::Kind::SaveQuestion); }
};

} // namespace

// The question column leaves out the closing words " Сохранить изменения?", which the test
// appends. The label column holds object names, searched for within the kind's own page.
void UnsavedWorkTest::closingAsksForEachKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("statusLabel"); // says the file is stored; empty where a box says it
    QTest::addColumn<QString>("savedText");
    QTest::newRow("merit table") << int(Merit) << "Таблица КП изменена и не сохранена."
                                 << "Label36"
                                 << "Статус: файл tableKP.txt сохранён";
    QTest::newRow("crafts") << int(Crafts) << "Таблица выполненного крафта изменена и не сохранена."
                            << "Label38"
                            << "Статус: файл zakaz.txt сохранён";
    QTest::newRow("loans") << int(Loans) << "Таблица займов изменена и не сохранена."
                           << "Label39"
                           << "Статус: файл zaym.txt сохранён";
    QTest::newRow("news") << int(News) << "Текст новостей изменён и не сохранён."
                          << "Label49"
                          << "Статус: файл news.txt сохранён";
    QTest::newRow("collection") << int(Collection) << "Сбор налога на вкладке \"Сбор налога и подсчёт КП\" не сохранён."
                                << "Label37"
                                << "Статус: файл сбор.txt сохранён";
    QTest::newRow("profile") << int(Profile) << "Профиль на вкладке \"Соклановцы\" изменён и не сохранён."
                             << ""
                             << "";
}

// Closes the same program twice. The Cancel round must leave the change in place, or the Save
// round would have nothing to ask about and nothing to store.
void UnsavedWorkTest::closingAsksForEachKind()
{
    QFETCH(int, kind);
    QFETCH(QString, question);
    QFETCH(QString, statusLabel);
    QFETCH(QString, savedText);
    Program program;
    program.becomeModerator();
    // Read before the change, so the mark can be checked as exactly " *" added to it, and as gone
    // again after the save.
    const QString caption = program.tabCaption(Kind(kind));
    program.change(Kind(kind));
    QCOMPARE(program.tabCaption(Kind(kind)), caption + QStringLiteral(" *"));
    // Drops boxes that making the change may have raised, so the count below is of the closing
    // alone.
    program.dialogs.clear();

    program.dialogs.saveAnswers.enqueue(SaveAnswer::Cancel);
    // QWidget::close() returns false when the close event was ignored, which is how a cancelled
    // question shows here.
    QVERIFY(!program.form1()->close());
    QVERIFY(program.form1()->isVisible());
    QCOMPARE(program.saveQuestions().size(), 1);
    QCOMPARE(program.saveQuestions().first().caption, applicationTitle());
    QCOMPARE(program.saveQuestions().first().text, question + QStringLiteral(" Сохранить изменения?"));
    QVERIFY(!program.stored(Kind(kind)));

    program.dialogs.saveAnswers.enqueue(SaveAnswer::Save);
    QVERIFY(program.form1()->close());
    QVERIFY(program.stored(Kind(kind)));
    QCOMPARE(program.tabCaption(Kind(kind)), caption);
    if (!statusLabel.isEmpty())
        QCOMPARE(program.page(Kind(kind))->findChild<QLabel*>(statusLabel)->text(), savedText);
}

void UnsavedWorkTest::discardCloses()
{
    Program program;
    program.becomeModerator();
    program.change(Merit);
    program.dialogs.saveAnswers.enqueue(SaveAnswer::Discard);
    QVERIFY(program.form1()->close());
    QVERIFY(!program.exists(QStringLiteral("\\database\\tableKP.txt")));
}

// News is edited before the merit table, yet the merit question must come first: this tells tab
// order from the order of editing. The first answer is Discard and the second Cancel.
void UnsavedWorkTest::askedInTabOrderAndCancelStops()
{
    Program program;
    program.becomeModerator();
    program.change(News);
    program.change(Merit);
    program.dialogs.saveAnswers.enqueue(SaveAnswer::Discard);
    program.dialogs.saveAnswers.enqueue(SaveAnswer::Cancel);
    QVERIFY(!program.form1()->close());
    const QList<RecordingDialogs::Box> asked = program.saveQuestions();
    QCOMPARE(asked.size(), 2);
    QVERIFY(asked[0].text.startsWith(QStringLiteral("Таблица КП")));
    QVERIFY(asked[1].text.startsWith(QStringLiteral("Текст новостей")));
    // Nothing was stored and both kinds are still there to save.
    QVERIFY(!program.stored(News));
    QVERIFY(program.tabCaption(News).endsWith(QStringLiteral(" *")));
    // The merit table was answered with Discard, but the later Cancel calls off the whole closing,
    // so its edit must survive too.
    QVERIFY(program.tabCaption(Merit).endsWith(QStringLiteral(" *")));
}

// Each kind is changed and then settled by its own save or open button, so the closing at the end
// has nothing to ask. No answer is queued for that closing.
void UnsavedWorkTest::savesAndOpensLeaveNothingUnsaved()
{
    Program program;
    program.becomeModerator();
    program.change(Merit);
    program.click(QStringLiteral("Button12"));
    program.change(News);
    program.click(QStringLiteral("Button48"));
    program.change(Crafts);
    program.click(QStringLiteral("Button30"));
    // An open replaces the table with the file's, once its edits are let go: nothing is left to save.
    program.change(Loans);
    // Gives Button35 an empty loans file to open. The Discard queued next answers the question
    // about the edits that the open would replace.
    program.writeFile(QStringLiteral("\\database\\zaym.txt"), QByteArray());
    program.dialogs.saveAnswers.enqueue(SaveAnswer::Discard);
    program.click(QStringLiteral("Button35"));
    // A loaded collection is locked: it cannot be saved, so nothing is offered.
    program.change(Collection);
    // Button17 stores the collection first, which puts "сбор" on disk for the box to offer.
    program.click(QStringLiteral("Button17"));
    program.click(QStringLiteral("Button16"));
    program.form1()->taxPage->collectionBox->setCurrentIndex(0);
    // setCurrentIndex() called from code does not emit activated, which Qt keeps for a user's
    // choice, so the signal is sent by hand to load the collection.
    emit program.form1()->taxPage->collectionBox->activated(0);
    QVERIFY(program.form1()->taxPage->collectionLocked());
    program.form1()->taxPage->commentEdit->setText(QString());
    // Real typing into the locked collection: even this must neither mark the tab nor raise a
    // question.
    typeText(program.form1()->taxPage->commentEdit, QStringLiteral("x"));
    // The loans question is still recorded at this point; without the clear the count of 0 below
    // would fail.
    program.dialogs.clear();
    QVERIFY(program.form1()->close());
    QCOMPARE(program.saveQuestions().size(), 0);
    for (int page = 0; page < program.form1()->PageControl1->count(); ++page)
        QVERIFY(!program.form1()->PageControl1->tabText(page).endsWith(QStringLiteral(" *")));
}

// The merit value "много" is not a number. Choosing Save then has to end in a message naming the
// member, with no file written and the window still open.
void UnsavedWorkTest::refusedSaveKeepsTheWindowOpen()
{
    Program program;
    program.becomeModerator();
    Program::typeCell(program.form1()->meritPage->meritGrid, 0, 0, QStringLiteral("Ёжик"));
    Program::typeCell(program.form1()->meritPage->meritGrid, 0, 1, QStringLiteral("много"));
    program.dialogs.saveAnswers.enqueue(SaveAnswer::Save);
    QVERIFY(!program.form1()->close());
    QCOMPARE(program.dialogs.messageTexts(),
        QStringList({QStringLiteral("КП у «Ёжик» — только число, например 12 или 2,5.")}));
    QVERIFY(!program.exists(QStringLiteral("\\database\\tableKP.txt")));
}

// Runs as an ordinary member. Three answers are used in turn: Cancel on a row change, Cancel on a
// new sign-in, Save on a row change.
void UnsavedWorkTest::profileTypingIsSettledBeforeAnotherNickShows()
{
    Program program;
    program.change(Profile);
    MembersTab* tab = program.form1()->membersPage;
    QCOMPARE(tab->memberList->text(tab->memberList->currentRow()), QStringLiteral("Ёжик"));

    // "Отмена": the typing and the selection stay.
    program.dialogs.clear();
    program.dialogs.saveAnswers.enqueue(SaveAnswer::Cancel);
    // Moving the row asks at once. After Cancel the selection has to return to "Ёжик", so that the
    // list and the fields name the same member.
    tab->memberList->setCurrentRow(1);
    QCOMPARE(program.saveQuestions().size(), 1);
    QCOMPARE(tab->headgearEdit->text(), QStringLiteral("Шлем"));
    QCOMPARE(tab->memberList->text(tab->memberList->currentRow()), QStringLiteral("Ёжик"));

    // A sign-in would show the own profile afresh: asked too.
    program.dialogs.saveAnswers.enqueue(SaveAnswer::Cancel);
    program.signIn(QStringLiteral("Ёжик"), QStringLiteral("1"));
    // The count runs on from the earlier question, since nothing was cleared between: one for the
    // row and one for the sign-in.
    QCOMPARE(program.saveQuestions().size(), 2);
    QCOMPARE(tab->headgearEdit->text(), QStringLiteral("Шлем"));

    // "Сохранить": stored under one's own nick, then the other profile shows.
    program.dialogs.saveAnswers.enqueue(SaveAnswer::Save);
    tab->memberList->setCurrentRow(1);
    QVERIFY(program.stored(Profile));
    QCOMPARE(tab->headgearEdit->text(), QString());
    QCOMPARE(tab->memberList->text(tab->memberList->currentRow()), QStringLiteral("Лиса"));
    // The list has already moved to "Лиса" when the save runs, so this checks that "Шлем" was not
    // written into her file.
    QCOMPARE(MemberProfile::fromBytes(program.readFile(QStringLiteral("\\soklan\\Лиса.txt"))).equipment(0), QString());

    // Typing into a profile one may not save is not offered for saving.
    typeText(tab->rankEdit, QStringLiteral("Рыцарь"));
    program.dialogs.clear();
    tab->memberList->setCurrentRow(0);
    QCOMPARE(program.saveQuestions().size(), 0);
}

// The Q_OBJECT class is defined in a .cpp file, so its generated .moc has to be included after it.
TEVRIN_TEST_MAIN(UnsavedWorkTest)
#include "test_unsaved_work.moc"
