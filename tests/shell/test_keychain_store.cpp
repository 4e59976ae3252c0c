/*
 * Exercises the credential store against the machine's real keychain: directly through write, read
 * and remove, through RememberedSignIn on top of it, and with the keys of two installations side
 * by side. Each test derives its keys from the path of a fresh temporary folder, so its entries
 * don't mix with those of the user or of another run. The entries live in the keychain and not in
 * that folder, so each test removes what it wrote before it ends.
 */
#include "support/TestMain.h"

#include "core/ProgramFolder.h"
#include "members/RememberedSignIn.h"
#include "shell/KeychainCredentialStore.h"

#include <QTemporaryDir>

#ifdef Q_OS_WIN
#include <windows.h>
#include <wincred.h>
#endif

// Against the platform's real store: ./test runs the tests inside a D-Bus session with an
// unlocked gnome-keyring; on Windows it is the user's Credential Manager.
class KeychainStoreTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void storesReadsAndDeletes();
    void rememberedSignInKeepsItsPasswordThere();
    void installationsKeepTheirOwnSecrets();
};

void KeychainStoreTest::init()
{
#ifndef Q_OS_WIN
    // Qt Test calls init() before each test function, and a skip here skips that function. An
    // unset variable and an empty one count alike.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("no D-Bus session with a credential store; run through ./test or dbus-run-session");
#endif
}

void KeychainStoreTest::storesReadsAndDeletes()
{
    QTemporaryDir folder;
    const QString key = credentialKey(folder.path(), QStringLiteral("RememberedSignIn"));
    KeychainCredentialStore store;
    QCOMPARE(store.read(key), std::nullopt);
    QVERIFY(store.write(key, QStringLiteral("12345")));
    QCOMPARE(store.read(key), std::optional<QString>(QStringLiteral("12345")));
    // The same key is written again, so this value must replace the first; its Cyrillic letters
    // and its space must come back unchanged.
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
    // forget() has to clear the store entry as well, or the password would outlive the sign-in.
    QCOMPARE(store.read(remembered.storeKey()), std::nullopt);
}

void KeychainStoreTest::installationsKeepTheirOwnSecrets()
{
    QTemporaryDir first;
    QTemporaryDir second;
    const QString firstKey = credentialKey(first.path(), QStringLiteral("FTP"));
    const QString secondKey = credentialKey(second.path(), QStringLiteral("FTP"));
    KeychainCredentialStore store;
    QVERIFY(store.write(firstKey, QStringLiteral("первый")));
    // Both keys use the name FTP and differ by folder alone, so a value here would mean that the
    // folder does not count.
    QCOMPARE(store.read(secondKey), std::nullopt);
#ifdef Q_OS_WIN
    // Another program looking in the Credential Manager sees whose secret it is.
    const std::wstring target = (QStringLiteral("Tevrin/") + firstKey).toStdWString();
    PCREDENTIALW credential = nullptr;
    QVERIFY(CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &credential));
    QVERIFY(QString::fromWCharArray(credential->TargetName).contains(first.path()));
    // CredReadW allocates the block, which goes back through CredFree after the last use of
    // TargetName.
    CredFree(credential);
#endif
    QVERIFY(store.remove(firstKey));
    QCOMPARE(store.read(firstKey), std::nullopt);
}

TEVRIN_TEST_MAIN(KeychainStoreTest)
#include "test_keychain_store.moc"
