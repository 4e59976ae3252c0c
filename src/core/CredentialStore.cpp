/*
 * Keeps secrets in a hash in memory and builds their keys; read, write and remove each fail while
 * `available` is false, yet the stored secrets stay.
 */
#include "core/CredentialStore.h"

std::optional<QString> MemoryCredentialStore::read(const QString& key)
{
    if (!available || !secrets.contains(key))
        return std::nullopt;
    return secrets.value(key);
}

bool MemoryCredentialStore::write(const QString& key, const QString& secret)
{
    if (!available)
        return false;
    secrets.insert(key, secret);
    return true;
}

bool MemoryCredentialStore::remove(const QString& key)
{
    if (!available)
        return false;
    // Removing a key that is not there succeeds too.
    secrets.remove(key);
    return true;
}

QString credentialKey(const QString& programFolder, const QString& secretName)
{
    return secretName + QStringLiteral("@") + programFolder;
}
