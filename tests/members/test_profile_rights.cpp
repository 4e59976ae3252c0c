#include "support/TestMain.h"

#include "MembersFixture.h"

// Who may change whose profile: every level, with and without a member sign-in, on one's own
// and on another member's profile, for each of the three operations.
class ProfileRightsTest : public QObject {
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
};

void ProfileRightsTest::rule_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("own");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("allowed");
    for (int level : {3, 2, 1}) {
        for (bool signedIn : {false, true}) {
            for (bool own : {true, false}) {
                for (const char* operation : {"nick", "password", "save"}) {
                    const bool allowed = level == 1 || (signedIn && own);
                    QTest::addRow("level %d, %s, %s, %s", level, signedIn ? "signed in" : "no sign-in",
                        own ? "own" : "another", operation)
                        << level << signedIn << own << QString::fromLatin1(operation) << allowed;
                }
            }
        }
    }
}

void ProfileRightsTest::rule()
{
    QFETCH(int, level);
    QFETCH(bool, signedIn);
    QFETCH(bool, own);
    QFETCH(QString, operation);
    QFETCH(bool, allowed);

    MembersFixture f;
    f.addMember(QStringLiteral("Ёжик"), 1);
    f.addMember(QStringLiteral("Лиса"), 2);
    f.start();
    f.program.windows->context.state.accessLevel = static_cast<quint8>(level);
    if (signedIn)
        f.signIn(QStringLiteral("Ёжик"), QStringLiteral("1"));
    const QString selected = own ? QStringLiteral("Ёжик") : QStringLiteral("Лиса");
    f.select(selected);
    const QByteArray before = f.storedBytes(selected);
    // Drops what the sign-in showed, so the count of boxes below covers the press alone.
    f.program.dialogs.clear();

    QString button;
    QString refusalCaption = QStringLiteral("Ошибка");
    QString refusalText;
    // The answer is queued before the press because the input dialog takes it while the click is
    // being handled. In a refused row it stays unused.
    if (operation == u"nick") {
        button = QStringLiteral("Button4");
        refusalText = QStringLiteral("У вас нет прав для изменения этого соклановца!");
        f.program.dialogs.inputAnswers.enqueue(QStringLiteral("Новый"));
    } else if (operation == u"password") {
        button = QStringLiteral("Button15");
        refusalText = QStringLiteral("У вас нет прав для изменения данных этого соклановца!");
        f.program.dialogs.inputAnswers.enqueue(QStringLiteral("5"));
    } else {
        button = QStringLiteral("Button11");
        refusalCaption = QStringLiteral("Ошибка!");
        refusalText = QStringLiteral("Вы не можете сохранять данные, возможно вы не зашли под своим ником, либо у вас "
                                     "нет прав.");
        MembersFixture::type(f.control("Edit4"), QStringLiteral("Капитан")); // the rank always takes typing
    }
    f.press(button);

    QCOMPARE(f.program.dialogs.boxes.size(), 1);
    const auto& box = f.program.dialogs.last();
    if (!allowed) {
        QCOMPARE(box.kind, RecordingDialogs::Kind::Message);
        QCOMPARE(box.caption, refusalCaption);
        QCOMPARE(box.text, refusalText);
        QCOMPARE(box.icon, BoxIcon::Error);
        QCOMPARE(f.storedBytes(selected), before);
        QCOMPARE(f.tab()->currentProfile().nick(), selected);
        // The numbers are those given to addMember(): 1 for Ёжик, 2 for Лиса. A refused 5 must not
        // show up here.
        QCOMPARE(f.tab()->currentProfile().passwordNumber(), own ? 1 : 2);
        return;
    }
    if (operation == u"save") {
        QCOMPARE(box.caption, QStringLiteral("Сохранение инфы"));
        QCOMPARE(f.stored(selected).text(MemberProfile::Rank), QStringLiteral("Капитан"));
        QCOMPARE(f.stored(selected).nick(), selected);
    } else {
        QCOMPARE(box.kind, RecordingDialogs::Kind::Input);
        if (operation == u"nick")
            QCOMPARE(f.tab()->currentProfile().nick(), QStringLiteral("Новый"));
        else
            QCOMPARE(f.tab()->currentProfile().passwordNumber(), 5);
        // A new nick or password is in the profile on the tab, while the stored file still has its
        // old bytes.
        QCOMPARE(f.storedBytes(selected), before);
    }
}

TEVRIN_TEST_MAIN(ProfileRightsTest)
#include "test_profile_rights.moc"
