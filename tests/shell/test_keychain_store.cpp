#include "support/TestMain.h"

#include "core/ProgramFolder.h"
#include "members/RememberedSignIn.h"
#include "shell/KeychainCredentialStore.h"

#include <QTemporaryDir>

// Against the platform's real store: ./test runs the tests inside a D-Bus session with an
// unlocked gnome-keyring.
class KeychainStoreTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void storesReadsAndDeletes();
    void rememberedSignInKeepsItsPasswordThere();
};

void KeychainStoreTest::init()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("no D-Bus session with a credential store; run through ./test or dbus-run-session");
}

void KeychainStoreTest::storesReadsAndDeletes()
{
    QTemporaryDir folder;
    const QString key = credentialKey(folder.path(), QStringLiteral("RememberedSignIn"));
    KeychainCredentialStore store;
    QCOMPARE(store.read(key), std::nullopt);
    QVERIFY(store.write(key, QStringLiteral("12345")));
    QCOMPARE(store.read(key), std::optional<QString>(QStringLiteral("12345")));
    QVERIFY(store.write(key, QStringLiteral("пароль 2")));
    QCOMPARE(store.read(key), std::optional<QString>(QStringLiteral("пароль 2")));
    QVERIFY(store.remove(key));
    QCOMPARE(store.read(key), std::nullopt);
    QVERIFY(store.remove(key)); // nothing left to remove is no failure
}

void KeychainStoreTest::rememberedSignInKeepsItsPasswordThere()
{
    QTemporaryDir folder;
    const ProgramFolder programFolder(folder.path());
    KeychainCredentialStore store;
    RememberedSignIn remembered(programFolder, store);
    QVERIFY(remembered.remember(QStringLiteral("Ёжик"), QStringLiteral("42")));
    QCOMPARE(remembered.read().password, QStringLiteral("42"));
    QCOMPARE(store.read(remembered.storeKey()), std::optional<QString>(QStringLiteral("42")));
    remembered.forget();
    QVERIFY(!remembered.exists());
    QCOMPARE(store.read(remembered.storeKey()), std::nullopt);
}

TEVRIN_TEST_MAIN(KeychainStoreTest)
#include "test_keychain_store.moc"
