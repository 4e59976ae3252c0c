#include "shell/KeychainCredentialStore.h"

std::optional<QString> KeychainCredentialStore::read(const QString& key)
{
    Q_UNUSED(key);
    return std::nullopt;
}

bool KeychainCredentialStore::write(const QString& key, const QString& secret)
{
    Q_UNUSED(key);
    Q_UNUSED(secret);
    return false;
}

bool KeychainCredentialStore::remove(const QString& key)
{
    Q_UNUSED(key);
    return false;
}
