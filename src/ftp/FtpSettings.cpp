#include "ftp/FtpSettings.h"

#include "core/CredentialStore.h"
#include "core/LineFile.h"
#include "core/ProgramFolder.h"

#include <QFileInfo>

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
    if (settings.password.isEmpty())
        settings.password = m_credentials.read(passwordKey()).value_or(QString());
    return settings;
}

bool FtpSettingsFile::save(const FtpSettings& settings) const
{
    writeLineFile(filePath(), {settings.host, settings.login, QString()});
    return m_credentials.write(passwordKey(), settings.password);
}
