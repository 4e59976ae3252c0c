#pragma once

#include "core/CredentialStore.h"

// The platform's credential store: the Credential Manager on Windows, QtKeychain elsewhere
// (Keychain, Secret Service).
class KeychainCredentialStore : public CredentialStore {
public:
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& secret) override;
    bool remove(const QString& key) override;
};
