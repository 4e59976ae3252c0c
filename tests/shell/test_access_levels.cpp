/*
 * Drives a whole program through showings, staff sign-ins and direct level calls, then checks
 * which controls end up switched on. The table Controls gives each control's created state and the
 * effect of each level; after() folds a row's list of levels over it to get the expected state,
 * and isOn() reads the real one. Each sequence runs twice, with the deferred pages and form4 made
 * before the steps or only after them, and both runs must end with the same states, dialogs and
 * access level.
 */
#include "support/TestMain.h"
#include "support/view/TestProgram.h"

#include "catalogue/view/CatalogueEditor.h"
#include "staff/StaffAccounts.h"
#include "ui/AvailabilityButton.h"
#include "ui/DeferredPage.h"
#include "ui/StringGrid.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Kept belongs in the level columns only: it means the level leaves the control as it was, so the
// result depends on the levels applied before.
enum State { Off, On, Kept };

// Each switched control as the program creates it and what each level makes of it.
struct Expected {
    const char* owner;
    const char* name;
    // The state before any level is applied; after() starts from it.
    State design;
    // Applied for level 3, while the next two columns are for levels 1 and 2, so the columns do
    // not follow the numbers.
    State member;
    State moderator;
    State administrator;
};

// StringGrid1 shows why the order of levels matters: its administrator column is Kept, so levels
// 3, 2 leave it Off, while 3, 1, 2 leave it On from the moderator's turn. Button33 is Off when
// created and Kept for a member, so only level 1 or 2 switches it on, and a later 3 does not take
// that away.
const Expected Controls[] = {
    {"TabSheet2", "Button5", Off, Off, On, On},
    {"TabSheet2", "Button6", Off, Off, On, On},
    {"TabSheet2", "Button12", Off, Off, On, On},
    {"TabSheet2", "Button14", Off, Off, On, On},
    {"TabSheet2", "Button62", Off, Off, On, On},
    {"TabSheet3", "Button16", On, Kept, On, On},
    {"TabSheet3", "Button17", On, Kept, On, On},
    {"TabSheet3", "Button22", On, Kept, On, On},
    {"TabSheet3", "Button23", On, Kept, On, On},
    {"TabSheet3", "Button24", Off, Off, On, On},
    {"TabSheet3", "Button60", Off, Off, On, On},
    {"TabSheet3", "Button61", Off, Off, On, On}, // the rights; whether there is a counting to undo apart
    {"TabSheet3", "Button25", On, Kept, On, On},
    {"TabSheet3", "Button26", Off, Off, On, On},
    {"TabSheet3", "Button49", On, Off, On, On},
    {"TabSheet4", "Button27", On, Kept, On, On},
    {"TabSheet4", "Button28", Off, Off, On, On},
    {"TabSheet4", "Button30", On, Kept, On, On},
    {"TabSheet4", "Button32", On, Kept, On, On},
    {"TabSheet5", "Button33", Off, Kept, On, On},
    {"TabSheet5", "Button34", Off, Kept, On, On},
    {"TabSheet5", "Button36", Off, Kept, On, On},
    {"TabSheet5", "Button38", Off, Off, On, On},
    {"TabSheet6", "Button46", On, Off, On, On},
    {"TabSheet6", "Button48", On, Kept, On, On},
    {"TabSheet8", "Button55", On, Off, On, On},
    {"TForm4", "Button2", Off, Kept, On, On},
    {"TForm4", "Button4", Off, Off, On, On},
    {"TabSheet2", "StringGrid1", Off, Off, On, Kept},
    {"TabSheet3", "StringGrid2", Off, Off, On, On},
    {"TabSheet4", "StringGrid3", On, Off, On, On},
    {"TabSheet5", "StringGrid4", On, Off, On, On},
    {"TabSheet6", "Memo4", On, Off, On, On},
};

State after(const Expected& control, const QList<int>& levels)
{
    State state = control.design;
    for (int level : levels) {
        // A value other than 1, 2 or 3, such as the 0 and 4 in the rows below, counts as Kept for
        // each control and so changes nothing.
        const State wanted = level == 1   ? control.moderator
                             : level == 2 ? control.administrator
                             : level == 3 ? control.member
                                          : Kept;
        if (wanted != Kept)
            state = wanted;
    }
    return state;
}

bool isOn(QWidget* widget)
{
    // Compares the right to use the button, not isEnabled(), because a button can be unavailable
    // for a reason other than the level, as Button61 is with no counting to undo.
    if (auto* button = qobject_cast<AvailabilityButton*>(widget))
        return button->allowed();
    if (auto* grid = qobject_cast<StringGrid*>(widget))
        return grid->editingEnabled();
    // A read-only memo is still enabled in Qt, so the fallback below would report it as on.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        return !memo->isReadOnly();
    return widget->isEnabled();
}

const QString ModeratorCaption = QStringLiteral("Внимание! Все опции разрешены!");
const QString AdministratorCaption = QStringLiteral("Внимание! Некоторые опции разрешены!");

} // namespace

class AccessLevelsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void states_data();
    void states();

private:
    QByteArray m_staffSettings; // hashing is slow on purpose: made once, copied into each folder
};

void AccessLevelsTest::initTestCase()
{
    StaffAccounts accounts;
    // The two accounts differ in both name and password, so the "wrong" step can pair the first
    // name with the second password: each half exists, the pair does not.
    accounts.set(StaffRole::Moderator, QStringLiteral("Хранитель"), QStringLiteral("ключ-1"));
    accounts.set(StaffRole::Administrator, QStringLiteral("Казначей"), QStringLiteral("ключ-2"));
    m_staffSettings = accounts.format();
}

// Each step: "show" (the first showing), "moderator" / "administrator" / "wrong" (a staff
// sign-in with those credentials) or a number (ApplyAccessLevel with that value).
void AccessLevelsTest::states_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<int>("accessLevel");
    QTest::addColumn<bool>("madeFirst");
    struct Row {
        const char* name;
        QStringList steps;
        QList<int> levels;
        QStringList captions;
        // The level the program stores, which is not always the last one applied: after
        // "moderator", "3" the controls follow level 3 but the stored level stays 1, since a
        // direct ApplyAccessLevel call does not change it.
        int accessLevel;
    };
    // In the rows with wrong credentials the level already held is listed again and no caption is
    // added: a failed sign-in must leave the controls alone and open no box.
    const QList<Row> rows = {
        {"as created", {}, {}, {}, 3},
        {"start", {"show"}, {3}, {}, 3},
        {"moderator", {"show", "moderator"}, {3, 1}, {ModeratorCaption}, 1},
        {"administrator", {"show", "administrator"}, {3, 2}, {AdministratorCaption}, 2},
        {"moderator then administrator", {"show", "moderator", "administrator"}, {3, 1, 2},
            {ModeratorCaption, AdministratorCaption}, 2},
        // the member level keeps what the moderator's switched on, and takes away the rest
        {"moderator then member", {"show", "moderator", "3"}, {3, 1, 3}, {ModeratorCaption}, 1},
        {"wrong credentials at level 1", {"show", "moderator", "wrong"}, {3, 1, 1}, {ModeratorCaption}, 1},
        {"wrong credentials at start", {"show", "wrong"}, {3, 3}, {}, 3},
        {"another level value", {"0"}, {0}, {}, 3},
        {"another level value at level 1", {"show", "moderator", "4"}, {3, 1, 4}, {ModeratorCaption}, 1},
    };
    // The pages and the catalogue editor that are made on first use: made before the steps,
    // or only after them, when what the steps did is handed over.
    for (const bool madeFirst : {true, false})
        for (const Row& row : rows)
            QTest::addRow("%s, %s", row.name, madeFirst ? "made first" : "made after")
                << row.steps << row.levels << row.captions << row.accessLevel << madeFirst;
}

void AccessLevelsTest::states()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, levels);
    QFETCH(QStringList, captions);
    QFETCH(int, accessLevel);
    QFETCH(bool, madeFirst);

    TestProgram program;
    // Written before start(), so that the program finds the accounts in its folder from the
    // beginning.
    program.writeFile(QStringLiteral("\\staff.ini"), m_staffSettings);
    program.start();
    const auto parentOf = [&](const QString& owner) {
        return owner == u"TForm4" ? static_cast<QWidget*>(program.windows->form4.get()) : program.find<QWidget>(owner);
    };
    // Asking parentOf() for TForm4 is enough to make the editor, while a deferred page needs
    // build(). Several controls share a page, so build() is called on the same page repeatedly and
    // has to tolerate that.
    const auto make = [&] {
        for (const Expected& control : Controls) {
            QWidget* parent = parentOf(QString::fromLatin1(control.owner));
            if (auto* page = qobject_cast<DeferredPage*>(parent))
                page->build();
        }
    };
    if (madeFirst)
        make();
    auto signIn = [&](const QString& user, const QString& password) {
        program.find<QLineEdit>("Edit20")->setText(user);
        program.find<QLineEdit>("Edit21")->setText(password);
        program.click(QStringLiteral("Button39"));
        // The sign-in finishes after the click returns; without the wait the next step or the
        // checks would see the old level.
        program.waitForStaffSignIn();
    };
    for (const QString& step : steps) {
        bool isNumber = false;
        const int value = step.toInt(&isNumber);
        if (isNumber)
            program.form1()->ApplyAccessLevel(static_cast<quint8>(value));
        else if (step == u"show")
            program.show();
        else if (step == u"moderator")
            signIn(QStringLiteral("Хранитель"), QStringLiteral("ключ-1"));
        else if (step == u"administrator")
            signIn(QStringLiteral("Казначей"), QStringLiteral("ключ-2"));
        else
            signIn(QStringLiteral("Хранитель"), QStringLiteral("ключ-2"));
    }

    // If a step had already made these parts, the "made after" rows would only repeat the "made
    // first" ones.
    if (!madeFirst) {
        QVERIFY(!program.windows->form4.made());
        QVERIFY(!program.form1()->builtPages().crafts);
        make();
    }
    for (const Expected& control : Controls) {
        const QString owner = QString::fromLatin1(control.owner);
        QWidget* parent = parentOf(owner);
        QWidget* widget = parent->findChild<QWidget*>(QString::fromLatin1(control.name));
        QVERIFY2(widget, control.name);
        const bool expected = after(control, levels) == On;
        QVERIFY2(isOn(widget) == expected,
            qPrintable(QStringLiteral("%1 %2 should be %3").arg(owner, control.name, expected ? "on" : "off")));
    }

    QStringList shown;
    for (const auto& box : program.dialogs.boxes) {
        QCOMPARE(box.icon, BoxIcon::Information);
        shown.append(box.caption);
    }
    // Compares the complete list of boxes, so an extra or missing message fails the row as much as
    // a wrong caption.
    QCOMPARE(shown, captions);
    QCOMPARE(int(program.windows->context.state.accessLevel), accessLevel);
    if (!captions.isEmpty())
        QCOMPARE(program.dialogs.boxes.first().text,
            captions.first() == ModeratorCaption
                ? QStringLiteral("Вы вошли как Модератор, теперь вам доступны абсолютно все опции.")
                : QStringLiteral("Вы вошли как Администратор, теперь вам доступны все необходимые вам опции."));
    // The user stays typed; the password goes with every attempt, so the next person at the
    // computer cannot press "Ок" with it.
    QCOMPARE(program.find<QLineEdit>("Edit21")->text(), QString());
}

TEVRIN_TEST_MAIN(AccessLevelsTest)
#include "test_access_levels.moc"
