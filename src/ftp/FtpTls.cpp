#include "ftp/FtpTls.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

namespace FtpTls {

bool available()
{
    return QSslSocket::supportsSsl();
}

QSslConfiguration controlConfiguration()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    configuration.setSslOption(QSsl::SslOptionDisableSessionPersistence, false);
    configuration.setSslOption(QSsl::SslOptionDisableSessionTickets, false);
    return configuration;
}

QString fingerprintOf(const QSslCertificate& certificate)
{
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}

} // namespace FtpTls
