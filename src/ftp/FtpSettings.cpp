/*
 * Reads and writes the FTP settings as a short text file, with the password kept apart in the
 * credential store. load() takes the first three lines by position and then matches the option
 * lines by their text; save() writes only the options that differ from their defaults. Both reach
 * the password through passwordKey(), which depends on the program folder's root, so settings
 * loaded from another folder look under another key.
 */
#include "ftp/FtpSettings.h"

#include "core/CredentialStore.h"
#include "core/LineFile.h"
#include "core/ProgramFolder.h"

#include <QFileInfo>

namespace {
const QString PassiveLine = QStringLiteral("passive");
const QString ConnectionsWord = QStringLiteral("connections ");
const QString EncryptionRequiredLine = QStringLiteral("encryption required");
const QString EncryptionOffLine = QStringLiteral("encryption off");
constexpr int OptionLines = 8; // more than there are settings, far less than a wrong file could hold

// "connections N" with N from 1 to the most; nothing for any other line.
std::optional<int> connectionsIn(const QString& line)
{
    if (!line.startsWith(ConnectionsWord))
        return std::nullopt;
    bool ok = false;
    // "connections 3" gives 3; "connections 9" and "connections x" give nothing, which leaves the
    // default of 4 in place.
    const int count = line.mid(ConnectionsWord.size()).toInt(&ok);
    if (!ok || count < 1 || count > FtpSettings::MostConnections)
        return std::nullopt;
    return count;
}
}

FtpSettingsFile::FtpSettingsFile(const ProgramFolder& folder, CredentialStore& credentials)
    : m_folder(folder), m_credentials(credentials)
{}

QString FtpSettingsFile::filePath() const
{
    return m_folder.path(u"\\FTP.txt");
}

QString FtpSettingsFile::passwordKey() const
{
    return credentialKey(m_folder.root(), QStringLiteral("ftp-password"));
}

std::optional<FtpSettings> FtpSettingsFile::load() const
{
    if (!QFileInfo::exists(filePath()))
        return std::nullopt;
    LineFileReader reader(filePath());
    FtpSettings settings;
    settings.host = reader.readLine();
    settings.login = reader.readLine();
    settings.password = reader.readLine();
    // The options may stand in whatever order. An unknown line is skipped, and of two lines for
    // the same setting the later one wins.
    for (int i = 0; i < OptionLines; ++i) {
        const QString line = reader.readLine();
        if (line == PassiveLine)
            settings.passive = true;
        else if (const std::optional<int> connections = connectionsIn(line))
            settings.connections = *connections;
        else if (line == EncryptionRequiredLine)
            settings.encryption = FtpEncryption::Required;
        else if (line == EncryptionOffLine)
            settings.encryption = FtpEncryption::Off;
    }
    // A password found in the file goes before the stored one; when neither exists it stays empty
    // and the load still succeeds.
    if (settings.password.isEmpty())
        settings.password = m_credentials.read(passwordKey()).value_or(QString());
    return settings;
}

bool FtpSettingsFile::save(const FtpSettings& settings) const
{
    // The empty third line has to be written, because load() counts lines: without it the first
    // option would be read as the password.
    QStringList lines{settings.host, settings.login, QString()};
    if (settings.passive)
        lines.append(PassiveLine);
    if (settings.connections != FtpSettings::MostConnections)
        lines.append(ConnectionsWord + QString::number(settings.connections));
    if (settings.encryption == FtpEncryption::Required)
        lines.append(EncryptionRequiredLine);
    else if (settings.encryption == FtpEncryption::Off)
        lines.append(EncryptionOffLine);
    // The file goes first: a Failure thrown here leaves the stored password untouched as well.
    writeLineFile(filePath(), lines);
    return m_credentials.write(passwordKey(), settings.password);
}
