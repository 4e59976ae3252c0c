/*
 * Checks that a save whose text holds characters code page 1251 lacks asks first, and does what
 * the answer says. Saving starts the program and enters such a text for one kind of save; press()
 * then clicks the button that stores it and fileOf() names the file to compare. Each kind runs
 * with both answers: yes stores the text with "?" in place of the lost characters, no leaves the
 * file as it was. A last test checks that text the code page can hold is stored with no box at
 * all.
 */
#include "support/TestMain.h"
#include "support/view/TestProgram.h"

#include "catalogue/view/CatalogueEditor.h"
#include "core/Cp1251.h"
#include "members/MemberProfile.h"
#include "members/view/CreateAccountWindow.h"
#include "orders/OrderFile.h"
#include "ui/ListBox.h"
#include "ui/StorableText.h"
#include "ui/StringGrid.h"
#include "ui/ModelListBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Lies outside the basic plane, so it takes two UTF-16 units in a QString. It still has to count
// as one character: one entry in the question and one "?" in the file.
const QString Emoji = QStringLiteral("\U0001F600");

// Each save with the text it stores, entered with a character code page 1251 lacks.
enum class Save { News, Crafts, Loans, MeritTable, Order, Profile, NewAccount, CollectionComment, Catalogue };

struct Saving {
    TestProgram program;

    // The profile is written before start() and the text is entered after show(). The boxes are
    // cleared last, so the first one recorded afterwards comes from press().
    explicit Saving(Save save)
    {
        program.makeFolders();
        MemberProfile profile;
        profile.setNick(QStringLiteral("Ёжик"));
        profile.setPasswordNumber(1);
        program.writeFile(QStringLiteral("\\soklan\\Ёжик.txt"), profile.bytes());
        program.start();
        program.show();
        enter(save);
        program.dialogs.clear();
    }

    void enter(Save save)
    {
        // Two characters that cannot be stored, apart from each other, among letters and spaces
        // that can: "Кожа 😀 中" has to become "Кожа ? ?".
        const QString text = QStringLiteral("Кожа ") + Emoji + QStringLiteral(" 中");
        switch (save) {
        case Save::News:
            program.find<QPlainTextEdit>(QStringLiteral("Memo4"))->setPlainText(text);
            break;
        case Save::Crafts:
            program.find<StringGrid>(QStringLiteral("StringGrid3"))->setRowCells(1, {"22.12.2026", "Ёжик", text, "5"});
            break;
        case Save::Loans:
            program.find<StringGrid>(QStringLiteral("StringGrid4"))
                ->setRowCells(1, {"22.12.2026", "Ёжик", "1", "шт", text});
            // A disabled button ignores clicks, so it is enabled by hand here to make sure press()
            // reaches the save.
            program.find<QPushButton>(QStringLiteral("Button36"))->setEnabled(true);
            break;
        case Save::MeritTable:
            program.find<StringGrid>(QStringLiteral("StringGrid1"))->setRowCells(1, {"Ёжик", "5", text});
            program.find<QPushButton>(QStringLiteral("Button12"))->setEnabled(true);
            break;
        case Save::Order:
            program.find<QLineEdit>(QStringLiteral("Edit28"))->setText(QStringLiteral("Ёжик"));
            program.find<QComboBox>(QStringLiteral("ComboBox4"))->setEditText(text);
            break;
        case Save::Profile:
            // Signs in through the state alone, with no password typed. It comes before the row is
            // chosen, so the profile is shown to its owner.
            program.form1()->context().state.signIn(QStringLiteral("Ёжик"));
            program.find<ModelListBox>(QStringLiteral("ListBox1"))->setCurrentRow(0);
            program.find<QLineEdit>(QStringLiteral("Edit6"))->setText(text);
            break;
        case Save::NewAccount:
            // The nick gives the new file its name, \soklan\Новичок.txt, so it must match
            // fileOf().
            program.windows->form2.get()->nickEdit->setText(QStringLiteral("Новичок"));
            program.windows->form2.get()->passwordEdit->setText(QStringLiteral("7"));
            program.windows->form2.get()->aboutMemo->setPlainText(text);
            break;
        case Save::CollectionComment:
            program.find<QComboBox>(QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("сбор"));
            program.find<QLineEdit>(QStringLiteral("Edit19"))->setText(text);
            break;
        case Save::Catalogue:
            // The editor loads first, then the fields are filled and Button5 is clicked, so that
            // the entry is there before press() clicks Button2.
            program.windows->form4.get()->showAndLoad();
            program.windows->form4.get()->nameEdit->setText(text);
            program.windows->form4.get()->valueEdit->setText(QStringLiteral("2"));
            program.clickIn(program.windows->form4.get(), QStringLiteral("Button5"));
            program.windows->form4.get()->saveButton->setEnabled(true);
            break;
        }
    }

    // Clicks the save button that goes with what enter() filled in; the new account and the
    // catalogue have windows of their own, hence clickIn().
    void press(Save save) const
    {
        switch (save) {
        case Save::News:
            return program.click(QStringLiteral("Button48"));
        case Save::Crafts:
            return program.click(QStringLiteral("Button30"));
        case Save::Loans:
            return program.click(QStringLiteral("Button36"));
        case Save::MeritTable:
            return program.click(QStringLiteral("Button12"));
        case Save::Order:
            return program.click(QStringLiteral("Button52"));
        case Save::Profile:
            return program.click(QStringLiteral("Button11"));
        case Save::NewAccount:
            return program.clickIn(program.windows->form2.get(), QStringLiteral("Button1"));
        case Save::CollectionComment:
            return program.click(QStringLiteral("Button17"));
        case Save::Catalogue:
            return program.clickIn(program.windows->form4.get(), QStringLiteral("Button2"));
        }
    }

    static QString fileOf(Save save)
    {
        switch (save) {
        case Save::News:
            return QStringLiteral("\\database\\news.txt");
        case Save::Crafts:
            return QStringLiteral("\\database\\zakaz.txt");
        case Save::Loans:
            return QStringLiteral("\\database\\zaym.txt");
        case Save::MeritTable:
            return QStringLiteral("\\database\\tableKP.txt");
        case Save::Order:
            // The name is built from the date and the nick. The test counts on the order being
            // dated 22 December 2026 and on enter() setting the same nick.
            return QStringLiteral("\\zakazi\\") + OrderFile::fileName(QDate(2026, 12, 22), "Ёжик");
        case Save::Profile:
            return QStringLiteral("\\soklan\\Ёжик.txt");
        case Save::NewAccount:
            return QStringLiteral("\\soklan\\Новичок.txt");
        case Save::CollectionComment:
            return QStringLiteral("\\nalogi\\сбор.txt");
        case Save::Catalogue:
            return QStringLiteral("\\database\\resi.txt");
        }
        return QString();
    }
};

} // namespace

// Lets Save travel through the test data columns. It has to stand at global scope, outside the
// unnamed namespace that holds the enum.
Q_DECLARE_METATYPE(Save)

class UnstorableTextTest : public QObject {
    Q_OBJECT
private slots:
    void everySaveAsksFirst_data();
    void everySaveAsksFirst();
    void textThatFitsIsSavedWithoutAQuestion();
};

// Nine saves with two answers give 18 rows, named like "news, no". A new Save value has to be
// added to this list as well, or it is not tested.
void UnstorableTextTest::everySaveAsksFirst_data()
{
    QTest::addColumn<Save>("save");
    QTest::addColumn<bool>("answer");
    const QList<QPair<const char*, Save>> saves = {{"news", Save::News}, {"crafts", Save::Crafts}, {"loans", Save::Loans},
        {"merit table", Save::MeritTable}, {"order", Save::Order}, {"profile", Save::Profile},
        {"new account", Save::NewAccount}, {"collection comment", Save::CollectionComment},
        {"catalogue", Save::Catalogue}};
    for (const auto& [name, save] : saves) {
        QTest::addRow("%s, no", name) << save << false;
        QTest::addRow("%s, yes", name) << save << true;
    }
}

void UnstorableTextTest::everySaveAsksFirst()
{
    QFETCH(Save, save);
    QFETCH(bool, answer);
    Saving saving(save);
    const QString file = Saving::fileOf(save);
    // Taken before the click, so the "no" rows can compare the whole file, whether it existed
    // before or not.
    const QByteArray before = saving.program.readFile(file);
    saving.program.dialogs.questionAnswers.enqueue(answer);

    saving.press(save);

    QVERIFY(!saving.program.dialogs.boxes.isEmpty());
    // The question must come before any other box. With "yes" more boxes may follow, such as a
    // notice; with "no" it has to be the only one.
    const RecordingDialogs::Box& question = saving.program.dialogs.boxes.first();
    QCOMPARE(question.kind, RecordingDialogs::Kind::Question);
    QCOMPARE(question.caption, UnstorableQuestion::Caption);
    // The question lists the lost characters one by one, in the order they stand in the text.
    QVERIFY2(question.text.contains(QStringLiteral("«") + Emoji + QStringLiteral("», «中»")), qPrintable(question.text));
    QVERIFY(question.text.contains(QStringLiteral("Сохранить с заменой на «?»?")));
    const QByteArray after = saving.program.readFile(file);
    if (answer) {
        // Searched for within the file, because some files hold other fields around the text.
        QVERIFY(after.contains(toCp1251(u"Кожа ? ?")));
    } else {
        QCOMPARE(after, before);
        QCOMPARE(saving.program.dialogs.boxes.size(), 1);
    }
}

void UnstorableTextTest::textThatFitsIsSavedWithoutAQuestion()
{
    TestProgram program;
    program.makeFolders();
    program.start();
    program.show();
    // Code page 1251 has both "№" and "€", and a "?" that the user typed is ordinary text, so none
    // of these may raise the question.
    program.find<QPlainTextEdit>(QStringLiteral("Memo4"))->setPlainText(QStringLiteral("Сбор в 20:00? №5, €"));
    program.click(QStringLiteral("Button48"));
    QVERIFY(program.dialogs.boxes.isEmpty());
    // The whole file is compared, so a line end or any other byte added around the text would
    // fail.
    QCOMPARE(program.readFile(QStringLiteral("\\database\\news.txt")), toCp1251(u"Сбор в 20:00? №5, €"));
}

TEVRIN_TEST_MAIN(UnstorableTextTest)
#include "test_unstorable_text.moc"
