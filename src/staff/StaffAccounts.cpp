#include "staff/StaffAccounts.h"

#include "core/Failure.h"
#include "core/FileReading.h"
#include "core/SafeWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <optional>

namespace {

const QString Scheme = QStringLiteral("pbkdf2-sha256");
const QString Section = QStringLiteral("[Staff]");
// A hash that asks for fewer rounds is weaker than any this program writes, and one that
// asks for very many would freeze the sign-in.
constexpr int MinimumIterations = 100000;
constexpr int MaximumIterations = 10000000;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations, int length)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
        static_cast<quint64>(length));
}

bool equalInConstantTime(const QByteArray& first, const QByteArray& second)
{
    if (first.size() != second.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < first.size(); ++i)
        difference |= static_cast<unsigned char>(first[i] ^ second[i]);
    return difference == 0;
}

QString keyOf(StaffRole role, bool password)
{
    const QString prefix = role == StaffRole::Moderator ? QStringLiteral("Moderator") : QStringLiteral("Administrator");
    return prefix + (password ? QStringLiteral("Password") : QStringLiteral("User"));
}

} // namespace

QString hashStaffPassword(const QString& password)
{
    QByteArray salt(StaffHashing::SaltBytes, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    const QByteArray hash = derive(password, salt, StaffHashing::Iterations, StaffHashing::HashBytes);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(Scheme)
        .arg(StaffHashing::Iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

namespace {

struct StoredHash {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

// Only the form hashStaffPassword writes: the length of the hash drives the work of checking
// it, so a longer one would hold the sign-in for as long as its writer liked.
std::optional<StoredHash> standardHash(const QString& stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != Scheme)
        return std::nullopt;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < MinimumIterations || iterations > MaximumIterations)
        return std::nullopt;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != StaffHashing::HashBytes)
        return std::nullopt;
    return StoredHash{iterations, salt.decoded, hash.decoded};
}

} // namespace

bool isStandardStaffHash(const QString& storedHash)
{
    return standardHash(storedHash).has_value();
}

bool staffPasswordMatches(const QString& password, const QString& storedHash)
{
    const std::optional<StoredHash> stored = standardHash(storedHash);
    if (!stored)
        return false;
    const QByteArray derived = derive(password, stored->salt, stored->iterations, StaffHashing::HashBytes);
    return equalInConstantTime(derived, stored->hash);
}

QString StaffAccounts::fileIn(const QString& folder)
{
    return folder + QStringLiteral("/staff.ini");
}

StaffAccounts StaffAccounts::load(const QString& path)
{
    if (!QFileInfo::exists(path))
        return StaffAccounts();
    const StaffAccounts accounts = parse(readWholeFile(path, OpenErrors::Stream, FileBounds::StaffSettings));
    for (StaffRole role : {StaffRole::Moderator, StaffRole::Administrator}) {
        const QString& hash = accounts.account(role).passwordHash;
        if (!hash.isEmpty() && !isStandardStaffHash(hash))
            throw Failure(QStringLiteral("Файл учётных записей администрации \"%1\" повреждён. "
                                         "Задайте учётные записи заново программой tevrin-staff.")
                              .arg(QDir::toNativeSeparators(path)));
    }
    return accounts;
}

StaffAccounts StaffAccounts::parse(const QByteArray& bytes)
{
    StaffAccounts accounts;
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        // The value is taken as it stands: a user name compares exactly, spaces included.
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1);
        for (StaffRole role : {StaffRole::Moderator, StaffRole::Administrator}) {
            if (key == keyOf(role, false))
                accounts.account(role).user = value;
            else if (key == keyOf(role, true))
                accounts.account(role).passwordHash = value;
        }
    }
    return accounts;
}

QByteArray StaffAccounts::format() const
{
    QString text = Section + QStringLiteral("\r\n");
    for (StaffRole role : {StaffRole::Moderator, StaffRole::Administrator}) {
        const Account& entry = account(role);
        if (entry.user.isEmpty() && entry.passwordHash.isEmpty())
            continue;
        text += keyOf(role, false) + u'=' + entry.user + QStringLiteral("\r\n");
        text += keyOf(role, true) + u'=' + entry.passwordHash + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

bool StaffAccounts::matches(StaffRole role, const QString& user, const QString& password) const
{
    const Account& entry = account(role);
    if (entry.user.isEmpty() || entry.passwordHash.isEmpty() || user != entry.user)
        return false;
    return staffPasswordMatches(password, entry.passwordHash);
}

void StaffAccounts::set(StaffRole role, const QString& user, const QString& password)
{
    account(role) = {user, hashStaffPassword(password)};
}

QString StaffAccounts::user(StaffRole role) const
{
    return account(role).user;
}

void StaffAccounts::save(const QString& path) const
{
    replaceFile(path, format());
}

StaffAccounts::Account& StaffAccounts::account(StaffRole role)
{
    return role == StaffRole::Moderator ? m_moderator : m_administrator;
}

const StaffAccounts::Account& StaffAccounts::account(StaffRole role) const
{
    return role == StaffRole::Moderator ? m_moderator : m_administrator;
}
