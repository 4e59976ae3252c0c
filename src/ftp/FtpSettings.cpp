#include "ftp/FtpSettings.h"

#include "core/CredentialStore.h"
#include "core/LineFile.h"
#include "core/ProgramFolder.h"

#include <QFileInfo>

namespace {
const QString PassiveLine = QStringLiteral("passive");
}

FtpSettingsFile::FtpSettingsFile(const ProgramFolder& folder, CredentialStore& credentials)
    : m_folder(folder), m_credentials(credentials)
{
}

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
    settings.passive = reader.readLine() == PassiveLine;
    if (settings.password.isEmpty())
        settings.password = m_credentials.read(passwordKey()).value_or(QString());
    return settings;
}

bool FtpSettingsFile::save(const FtpSettings& settings) const
{
    QStringList lines{settings.host, settings.login, QString()};
    if (settings.passive)
        lines.append(PassiveLine);
    writeLineFile(filePath(), lines);
    return m_credentials.write(passwordKey(), settings.password);
}
