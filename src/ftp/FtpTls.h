#pragma once

#include <QString>

#include <functional>

class QSslCertificate;
class QSslConfiguration;

// What a server showed of itself as its connection was secured.
struct ServerCertificate {
    QString host;
    QString login;
    QString fingerprint; // SHA-256, as "AB:CD:…"
    // The system's certificate authorities vouch for it under the server's name.
    bool verified = false;
};

// Whether the connection may go on; when not, the text that says why.
struct CertificateVerdict {
    bool accepted = false;
    QString refusal;
};

// Decides on a certificate the system's authorities do not vouch for (and on those they do).
using CertificateJudge = std::function<CertificateVerdict(const ServerCertificate&)>;

// TLS as explicit FTPS uses it: the control connection's configuration, which every data
// connection takes over to resume its session (servers such as vsftpd insist on that).
namespace FtpTls {
bool available();
QSslConfiguration controlConfiguration();
QString fingerprintOf(const QSslCertificate& certificate);
}
