/*
 * Prepares the TLS settings of the control connection and formats certificate fingerprints, using
 * Qt's SSL classes.
 */
#include "ftp/FtpTls.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslEllipticCurve>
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
    // These options switch features off, so false turns session persistence and tickets on;
    // without them a data connection would have no session to resume.
    configuration.setSslOption(QSsl::SslOptionDisableSessionPersistence, false);
    configuration.setSslOption(QSsl::SslOptionDisableSessionTickets, false);
    // Fast curves first, as OpenSSL orders them: the key exchange runs again on every data connection.
    QList<QSslEllipticCurve> curves;
    // A curve the TLS library does not know comes back invalid and is left out; if none remains,
    // the default list stays.
    for (const char* name : {"X25519", "prime256v1", "X448", "secp521r1", "secp384r1"})
        if (const QSslEllipticCurve curve = QSslEllipticCurve::fromShortName(QString::fromLatin1(name)); curve.isValid())
            curves.append(curve);
    if (!curves.isEmpty())
        configuration.setEllipticCurves(curves);
    return configuration;
}

QString fingerprintOf(const QSslCertificate& certificate)
{
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}

} // namespace FtpTls
