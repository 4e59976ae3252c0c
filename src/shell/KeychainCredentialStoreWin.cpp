/*
 * Keeps each secret as a credential of the signed-in Windows user. The text is stored as raw
 * UTF-16 and rebuilt from its size in bytes, so read and write must agree on that form as well as
 * on targetName.
 */
#include "shell/KeychainCredentialStore.h"

#include <windows.h>
#include <wincred.h>

#include <string>

// Windows keeps the secrets in its Credential Manager, one generic credential per key.
namespace {

std::wstring targetName(const QString& key)
{
    return (QStringLiteral("Tevrin/") + key).toStdWString();
}

} // namespace

std::optional<QString> KeychainCredentialStore::read(const QString& key)
{
    const std::wstring target = targetName(key);
    PCREDENTIALW credential = nullptr;
    if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &credential))
        return std::nullopt;
    // The size is in bytes, so 16 bytes give 8 characters. fromUtf16 copies them, which allows the
    // buffer to be wiped and freed afterwards.
    const QString secret = QString::fromUtf16(reinterpret_cast<const char16_t*>(credential->CredentialBlob),
        credential->CredentialBlobSize / sizeof(char16_t));
    SecureZeroMemory(credential->CredentialBlob, credential->CredentialBlobSize);
    CredFree(credential);
    return secret;
}

bool KeychainCredentialStore::write(const QString& key, const QString& secret)
{
    // Named, writable strings, because the structure only points into them; they must live until
    // CredWriteW returns.
    std::wstring target = targetName(key);
    std::wstring user = QStringLiteral("Tevrin").toStdWString();
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = target.data();
    credential.UserName = user.data();
    // UTF-16 without a terminating zero.
    credential.CredentialBlobSize = DWORD(secret.size() * sizeof(char16_t));
    credential.CredentialBlob = reinterpret_cast<LPBYTE>(const_cast<QChar*>(secret.constData()));
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    return CredWriteW(&credential, 0);
}

bool KeychainCredentialStore::remove(const QString& key)
{
    const std::wstring target = targetName(key);
    // A key without a credential counts as removed; the error code is read only after the delete
    // has failed.
    return CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0) || GetLastError() == ERROR_NOT_FOUND;
}
