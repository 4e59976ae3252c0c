#pragma once

#include "core/ProgramFolder.h"
#include "ftp/FtpTls.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

// The certificates the user chose to trust, one per server and login (ServerFileMemory's key),
// by their SHA-256 fingerprints. Kept in "\FTP-certificates.txt" beside the FTP settings,
// local to this copy and never uploaded.
class TrustedCertificates {
public:
    explicit TrustedCertificates(ProgramFolder folder);

    QString path() const;
    std::optional<QString> fingerprintFor(const QString& server);
    // Saves at once; a Failure when the file cannot be written (the trust holds for this run).
    void trust(const QString& server, const QString& fingerprint);

    // Whether the connection may go on: a certificate the system vouches for and one trusted
    // before pass; an unknown one is put to `ask` once and kept when trusted; one that differs
    // from the trusted one is refused, nothing asked.
    using Ask = std::function<bool(const ServerCertificate&)>;
    CertificateVerdict judge(const ServerCertificate& certificate, const Ask& ask);

private:
    void load();

    ProgramFolder m_folder;
    QHash<QString, QString> m_fingerprints;
    bool m_loaded = false;
};
