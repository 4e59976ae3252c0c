// "Очистить" or another collection picked over a collection not yet saved asks first, as closing does.
#include "support/TestMain.h"
#include "tax/TaxTestProgram.h"

#include "ui/ErrorBox.h"

#include <QTabWidget>

#include <array>

namespace {

// Puts an unsaved collection on the tax tab and replaces it, by clearing or by picking old.txt,
// while recorded dialogs answer the save question. Each data row pairs an action with an answer,
// and one test checks the question asked, the files on disk and the screen against that row.
// Answers are queued before the action, because the question comes up while the action is still
// running. Two further tests cover a listed name without a file and a pick made with the keyboard.
enum Action { Clear, Pick };
// Unchanged: the collection was saved before the action, so nothing is asked.
enum Answer { Save, Discard, Cancel, Unchanged };
// What is on screen afterwards: the unsaved collection, the tab cleared, or the picked one.
enum Outcome { Kept, Cleared, Picked };

const QString OldFile = QStringLiteral("\\nalogi\\old.txt");

// Starts with profiles and old.txt already on disk, then makes a second collection on screen and
// leaves it unsaved. The two collections have different members, Ворон and Алиса, so the member
// list alone tells which one is showing.
struct Program : TaxTestProgram {
    explicit Program(const QString& name)
    {
        writeProfiles({QStringLiteral("Алиса"), QStringLiteral("Борис")});
        TaxMemberBlock old;
        old.setNick(QStringLiteral("Ворон"));
        old.setEntry(0, QStringLiteral("Кожа"), 7);
        writeCollection(QStringLiteral("old.txt"), {old});
        startShown();
        makeCollection(name, {{QStringLiteral("Алиса"), {{QStringLiteral("Руда"), QStringLiteral("4")}}}});
    }

    // Finds the page by its widget, so the order of the tabs does not matter, and reads the mark
    // from the end of the title.
    bool marked() const
    {
        QTabWidget* pages = form1()->PageControl1;
        return pages->tabText(pages->indexOf(tab())).endsWith(u" *");
    }
    void act(Action action) const
    {
        if (action == Clear)
            click(QStringLiteral("Button16"));
        else
            pickCollection(QStringLiteral("old.txt"));
    }
};

// The bytes "Сохранить сбор" stores for the same collection typed the same way.
QByteArray savedAlone(const QString& name)
{
    // A separate program run gives the expected bytes, so a save made through the question is
    // compared with one made by the button.
    Program program(name);
    program.click(QStringLiteral("Button17"));
    return program.readFile(QStringLiteral("\\nalogi\\") + name + QStringLiteral(".txt"));
}

} // namespace

class CollectionReplacedTest : public QObject {
    Q_OBJECT
private slots:
    void askedBeforeReplacing_data();
    void askedBeforeReplacing();
    void pickedNameWithoutFileAsksNothing();
    void keyboardPickCancelledShowsTheTypedName();
};

void CollectionReplacedTest::askedBeforeReplacing_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("name"); // typed for the new collection
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("stored"); // the new collection's file written
    const QString name = QStringLiteral("сбор");
    QTest::newRow("clear, save") << int(Clear) << int(Save) << name << int(Cleared) << true;
    QTest::newRow("clear, discard") << int(Clear) << int(Discard) << name << int(Cleared) << false;
    QTest::newRow("clear, cancel") << int(Clear) << int(Cancel) << name << int(Kept) << false;
    QTest::newRow("clear, unchanged") << int(Clear) << int(Unchanged) << name << int(Cleared) << true;
    // An empty name makes the save itself fail after "Save" was answered. The replacement must
    // then stop as if cancelled, with nothing written.
    QTest::newRow("clear, save refused") << int(Clear) << int(Save) << QString() << int(Kept) << false;
    QTest::newRow("pick, save") << int(Pick) << int(Save) << name << int(Picked) << true;
    QTest::newRow("pick, discard") << int(Pick) << int(Discard) << name << int(Picked) << false;
    QTest::newRow("pick, cancel") << int(Pick) << int(Cancel) << name << int(Kept) << false;
    QTest::newRow("pick, unchanged") << int(Pick) << int(Unchanged) << name << int(Picked) << true;
    QTest::newRow("pick, save refused") << int(Pick) << int(Save) << QString() << int(Kept) << false;
}

void CollectionReplacedTest::askedBeforeReplacing()
{
    QFETCH(int, action);
    QFETCH(int, answer);
    QFETCH(QString, name);
    QFETCH(int, outcome);
    QFETCH(bool, stored);
    Program program(name);
    const QString newFile = QStringLiteral("\\nalogi\\") + name + QStringLiteral(".txt");
    const QByteArray oldBytes = program.readFile(OldFile);
    // Saving first removes the reason to ask. It is also why the "unchanged" rows expect a stored
    // file.
    if (answer == Unchanged)
        program.click(QStringLiteral("Button17"));
    const QStringList rowsBefore = program.taxRows();
    // Drops whatever the setup or the save above recorded, so the boxes counted below come from
    // the action alone.
    program.dialogs.clear();
    // The answer is used as an index, so the array must keep the order of the first three Answer
    // values. Unchanged is 3, past the end, and the condition keeps it out.
    if (answer != Unchanged)
        program.dialogs.saveAnswers.enqueue(std::array{SaveAnswer::Save, SaveAnswer::Discard, SaveAnswer::Cancel}[answer]);

    program.act(Action(action));

    const QList<RecordingDialogs::Box> asked = program.dialogs.boxesOf(RecordingDialogs::Kind::SaveQuestion);
    QCOMPARE(asked.size(), answer == Unchanged ? 0 : 1);
    if (answer != Unchanged) {
        QCOMPARE(asked.first().caption, applicationTitle());
        QCOMPARE(asked.first().text, QStringLiteral("Сбор налога на вкладке \"Сбор налога и подсчёт КП\" не сохранён. "
                                                    "Сохранить изменения?"));
    }
    if (name.isEmpty())
        QCOMPARE(program.messagesWithCaption(QStringLiteral("Ошибка")).size(), 1);

    // Files: the picked collection untouched; the new one stored under its typed name, or not at all.
    QCOMPARE(program.readFile(OldFile), oldBytes);
    // For the refused save the path ends in "\\.txt", so this also checks that no nameless file
    // appears.
    QCOMPARE(program.exists(newFile), stored);
    if (stored)
        QCOMPARE(program.readFile(newFile), savedAlone(name));
    QStringList files = QDir(program.path(QStringLiteral("\\nalogi"))).entryList(QDir::Files);
    // Counting the files catches one stored under an unexpected name: old.txt alone, or old.txt
    // and the new one.
    QCOMPARE(files.size(), stored ? 2 : 1);

    switch (Outcome(outcome)) {
    case Kept:
        QCOMPARE(program.tab()->collectionBox->currentText(), name);
        // Index -1 means the text is typed, not chosen. After a cancelled pick the box must not
        // stay on old.txt while the other collection is on screen.
        QCOMPARE(program.tab()->collectionBox->currentIndex(), -1);
        QCOMPARE(program.members(), QStringList{QStringLiteral("Алиса")});
        QCOMPARE(program.taxRows(), rowsBefore);
        QVERIFY(!program.tab()->collectionLocked());
        QVERIFY(program.marked());
        break;
    case Cleared:
        QCOMPARE(program.tab()->collectionBox->currentText(), QString());
        QCOMPARE(program.members(), QStringList());
        QVERIFY(!program.tab()->collectionLocked());
        QVERIFY(!program.marked());
        break;
    case Picked:
        QCOMPARE(program.tab()->collectionBox->currentText(), QStringLiteral("old.txt"));
        QCOMPARE(program.members(), QStringList{QStringLiteral("Ворон")});
        // A collection loaded from its file is locked, while the typed one and the cleared tab are
        // not.
        QVERIFY(program.tab()->collectionLocked());
        QVERIFY(!program.marked());
        break;
    }
}

void CollectionReplacedTest::pickedNameWithoutFileAsksNothing()
{
    // A listed name whose file is gone loads nothing: the collection on screen stays, unasked.
    Program program(QStringLiteral("сбор"));
    // Only the list gets this name; no such file is written, so the pick has nothing to load.
    program.tab()->collectionBox->addItem(QStringLiteral("gone.txt"));
    program.dialogs.clear();
    program.pickCollection(QStringLiteral("gone.txt"));
    QCOMPARE(program.dialogs.boxesOf(RecordingDialogs::Kind::SaveQuestion).size(), 0);
    QCOMPARE(program.members(), QStringList{QStringLiteral("Алиса")});
    QVERIFY(!program.tab()->collectionLocked());
    QVERIFY(program.marked());
}

void CollectionReplacedTest::keyboardPickCancelledShowsTheTypedName()
{
    // Typed and picked with keys, as the box itself handles them.
    Program program{QString()};
    // The program started with an empty collection name, so the box holds just what is typed here.
    QComboBox* box = program.tab()->collectionBox;
    QTest::keyClicks(box, QStringLiteral("week"));
    QCOMPARE(box->currentText(), QStringLiteral("week"));
    program.dialogs.saveAnswers.enqueue(SaveAnswer::Cancel);
    // From index -1 the Down key moves to the first item, which sets off the same question as a
    // pick with the mouse.
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(program.dialogs.boxesOf(RecordingDialogs::Kind::SaveQuestion).size(), 1);
    QCOMPARE(box->currentText(), QStringLiteral("week"));
    // Back at -1, the next Down lands on old.txt again. Had the index stayed on the item, the
    // second pick below would not be a change.
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(program.members(), QStringList{QStringLiteral("Алиса")});

    // Picked again and saved: stored under the typed name, then the pick goes on.
    program.dialogs.saveAnswers.enqueue(SaveAnswer::Save);
    QTest::keyClick(box, Qt::Key_Down);
    QVERIFY(program.exists(QStringLiteral("\\nalogi\\week.txt")));
    QCOMPARE(box->currentText(), QStringLiteral("old.txt"));
    QCOMPARE(program.members(), QStringList{QStringLiteral("Ворон")});
}

TEVRIN_TEST_MAIN(CollectionReplacedTest)
#include "test_collection_replaced.moc"
