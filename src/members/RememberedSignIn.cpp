/*
 * Keeps one sign-in in two places: the nick in a line file of the program folder, the password in
 * the credential store under a key made from that folder's root. A rename takes two steps:
 * renameFollowUp only prepares the new file text, and completeRename writes to the store once the
 * caller has saved that text.
 */
#include "members/RememberedSignIn.h"

#include "core/LineFile.h"

#include <QFile>
#include <QFileInfo>

RememberedSignIn::RememberedSignIn(const ProgramFolder& folder, CredentialStore& store) : m_folder(folder), m_store(store)
{}

QString RememberedSignIn::filePath() const
{
    return m_folder.path(u"\\log");
}

QString RememberedSignIn::storeKey() const
{
    return credentialKey(m_folder.root(), QStringLiteral("RememberedSignIn"));
}

bool RememberedSignIn::exists() const
{
    return QFileInfo::exists(filePath());
}

RememberedSignIn::Fields RememberedSignIn::read() const
{
    LineFileReader reader(filePath());
    Fields fields;
    fields.nick = reader.readLine();
    fields.password = reader.readLine();
    if (fields.password.isEmpty())
        fields.password = m_store.read(storeKey()).value_or(QString());
    return fields;
}

bool RememberedSignIn::remember(const QString& nick, const QString& password)
{
    writeLineFile(filePath(), {nick, QString()});
    return m_store.write(storeKey(), password);
}

void RememberedSignIn::forget()
{
    QFile::remove(filePath());
    m_store.remove(storeKey());
}

std::optional<RememberedSignIn::RenameFollowUp> RememberedSignIn::renameFollowUp(const QString& oldNick,
    const QString& newNick) const
{
    if (!exists())
        return std::nullopt;
    LineFileReader reader(filePath());
    if (reader.readLine() != oldNick)
        return std::nullopt;
    const QString olderPassword = reader.readLine();
    return RenameFollowUp{{filePath(), formatLineFile({newNick, QString()})}, olderPassword};
}

void RememberedSignIn::completeRename(const RenameFollowUp& followUp)
{
    if (!followUp.olderPassword.isEmpty())
        m_store.write(storeKey(), followUp.olderPassword);
}
