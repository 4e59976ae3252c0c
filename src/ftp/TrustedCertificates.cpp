/*
 * Decides whether a connection may go on with the certificate the server showed, and remembers the
 * user's consent by fingerprint. judge() is the entry point: it accepts a verified certificate,
 * otherwise looks for a remembered fingerprint and puts the question only when there is none. The
 * remembered pairs live in a map that is read from the file once, on first use, and written back
 * whole after each new consent that can be stored.
 */
#include "ftp/TrustedCertificates.h"

#include "core/Failure.h"
#include "core/FileReading.h"
#include "core/SafeWrite.h"
#include "ftp/ServerFileMemory.h"

#include <QDir>

namespace {

const QString FileName = QStringLiteral("\\FTP-certificates.txt");
constexpr qint64 Bound = FileBounds::MiB;

} // namespace

TrustedCertificates::TrustedCertificates(ProgramFolder folder) : m_folder(std::move(folder)) {}

QString TrustedCertificates::path() const
{
    return m_folder.path(FileName);
}

void TrustedCertificates::load()
{
    if (m_loaded)
        return;
    // Set before reading, so a file that gives nothing isn't read again on every lookup.
    m_loaded = true;
    // Unreadable, every server is asked about again and the next answer writes it anew.
    for (const QList<QByteArray>& fields : fieldsOfOwnFile(path(), Bound)) {
        // A line counts only as exactly two fields, server key and fingerprint, the second not
        // empty. Other lines are ignored, and the next rewrite drops them.
        if (fields.size() == 2 && !fields[1].isEmpty())
            m_fingerprints.insert(QString::fromUtf8(fields[0]), QString::fromLatin1(fields[1]));
    }
}

std::optional<QString> TrustedCertificates::fingerprintFor(const QString& server)
{
    load();
    const auto found = m_fingerprints.constFind(server);
    return found == m_fingerprints.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

void TrustedCertificates::trust(const QString& server, const QString& fingerprint)
{
    // The file is rewritten from the map, so the earlier entries must be in it first; otherwise
    // one new consent would erase the rest.
    load();
    m_fingerprints.insert(server, fingerprint);
    if (!isStorableField(server))
        return; // trusted for this run only
    QByteArray bytes;
    for (auto it = m_fingerprints.constBegin(); it != m_fingerprints.constEnd(); ++it)
        if (isStorableField(it.key()))
            bytes += it.key().toUtf8() + '\t' + it->toLatin1() + "\r\n";
    replaceFile(path(), bytes);
}

CertificateVerdict TrustedCertificates::judge(const ServerCertificate& certificate, const Ask& ask)
{
    // Returns before the map is consulted, so a verified certificate passes even where another
    // fingerprint is remembered.
    if (certificate.verified)
        return {true, QString()};
    const QString server = ServerFileMemory::serverKey(certificate.host, certificate.login);
    if (const std::optional<QString> trusted = fingerprintFor(server)) {
        if (*trusted == certificate.fingerprint)
            return {true, QString()};
        return {false,
            QStringLiteral("Сертификат сервера FTP «%1» не тот, которому вы доверились раньше. Соединение прервано, "
                           "серверу ничего не отправлено.\n\nЗапомненный отпечаток SHA-256:\n%2\n\nНовый отпечаток "
                           "SHA-256:\n%3\n\nЕсли администратор сервера не менял сертификат, соединение, возможно, "
                           "перехватывают: не подключайтесь из этой сети и сообщите администратору. Если он сменил "
                           "сертификат и подтвердил вам новый отпечаток, удалите файл «%4» и подключитесь снова: "
                           "программа спросит о новом сертификате.")
                .arg(certificate.host, *trusted, certificate.fingerprint, QDir::toNativeSeparators(path()))};
    }
    // A missing `ask` counts as a no.
    if (!ask || !ask(certificate))
        return {false, QStringLiteral("Сертификату сервера FTP «%1» нет доверия; соединение прервано, серверу "
                                      "ничего не отправлено.")
                           .arg(certificate.host)};
    try {
        // The map is filled before the file is written, so even when the write throws, the consent
        // holds for this run and the verdict stays positive.
        trust(server, certificate.fingerprint);
    } catch (const Failure&) {
        // Not kept on disk: the next run asks again.
    }
    return {true, QString()};
}
