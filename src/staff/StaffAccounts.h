#pragma once

#include <QByteArray>
#include <QString>

enum class StaffRole { Moderator, Administrator };

// The staff accounts of one installation, in "staff.ini" in the program folder: the two user
// names and, for each password, only a salted PBKDF2-HMAC-SHA256 hash. There is no built-in
// account: without the file no staff sign-in matches.
class StaffAccounts {
public:
    static QString fileIn(const QString& folder);

    // A missing file holds no accounts; one that cannot be read is "Cannot open file ...";
    // one with a password hash of another form than ours is refused as broken.
    static StaffAccounts load(const QString& path);
    static StaffAccounts parse(const QByteArray& bytes);
    QByteArray format() const;

    // The user name compares exactly, letter case counting; the password by its hash.
    bool matches(StaffRole role, const QString& user, const QString& password) const;
    void set(StaffRole role, const QString& user, const QString& password); // hashes it
    QString user(StaffRole role) const;

    // Replaces the file whole.
    void save(const QString& path) const;

private:
    struct Account {
        QString user;
        QString passwordHash;
    };
    Account& account(StaffRole role);
    const Account& account(StaffRole role) const;

    Account m_moderator;
    Account m_administrator;
};

// "pbkdf2-sha256$<iterations>$<salt>$<hash>", salt and hash in base64, a fresh random salt each time.
QString hashStaffPassword(const QString& password);
bool staffPasswordMatches(const QString& password, const QString& storedHash);
// The form above with exactly HashBytes of hash and rounds within the accepted range.
bool isStandardStaffHash(const QString& storedHash);

namespace StaffHashing {
constexpr int Iterations = 200000;
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;
}
