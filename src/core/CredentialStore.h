#pragma once

#include <QHash>
#include <QString>

#include <optional>

// Where remembered passwords live. The program uses the platform's store; unit tests an
// in-memory one. Keys carry the program folder, so two installations keep their own secrets.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // Nothing when the store holds no secret under the key or cannot be reached.
    virtual std::optional<QString> read(const QString& key) = 0;
    // False when the store is unavailable; the caller tells the user.
    virtual bool write(const QString& key, const QString& secret) = 0;
    virtual bool remove(const QString& key) = 0;
};

class MemoryCredentialStore : public CredentialStore {
public:
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& secret) override;
    bool remove(const QString& key) override;

    bool available = true; // tests switch the store off
    QHash<QString, QString> secrets;
};

// The store's key of one secret of one installation.
QString credentialKey(const QString& programFolder, const QString& secretName);
