#pragma once

#include "core/CredentialStore.h"
#include "core/ProgramFolder.h"
#include "core/SafeWrite.h"

#include <QString>

#include <optional>

// The sign-in remembered between runs: the nick in "\log", the password in the platform's
// credential store. Files of older copies may still carry the password on line 2; it is
// used, and moves to the store the next time the file is written.
class RememberedSignIn {
public:
    struct Fields {
        QString nick;
        QString password;
    };

    RememberedSignIn(const ProgramFolder& folder, CredentialStore& store);

    bool exists() const;
    Fields read() const; // line-file errors

    // Line 1 the nick, line 2 empty, the password into the store.
    // False when the store did not take the password; the nick is remembered all the same.
    bool remember(const QString& nick, const QString& password);
    // Removes "\log" and the stored password.
    void forget();
    // What a rename of the remembered nick changes: "\log" names the new nick, and a password
    // that an older file carried moves to the store. Nothing when another nick is remembered.
    struct RenameFollowUp {
        FileReplacement log;
        QString olderPassword;
    };
    std::optional<RenameFollowUp> renameFollowUp(const QString& oldNick, const QString& newNick) const;
    // Once the rename is saved (the "\log" of the follow-up written with it).
    void completeRename(const RenameFollowUp& followUp);

    QString filePath() const;
    QString storeKey() const;

private:
    const ProgramFolder& m_folder;
    CredentialStore& m_store;
};
