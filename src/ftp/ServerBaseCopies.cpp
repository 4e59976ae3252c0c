/*
 * Keeps the server's bytes of a few shared tables in files of their own and gives them back only
 * when they check out. A file is one header line of tab-separated fields followed by the raw
 * bytes: encode() writes it, decode() verifies it. store() replaces a group of files together,
 * while baseFor() and forget() work on one. Each of the three runs recoverOnce() before it touches
 * a base file, so an interrupted group save is settled first.
 */
#include "ftp/ServerBaseCopies.h"

#include "core/Failure.h"
#include "core/FileReading.h"
#include "core/SafeWrite.h"
#include "core/SafeWriteJournal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <vector>

namespace {

const QString Folder = QStringLiteral("\\FTP-base");
const QString SharedFolder = QStringLiteral("/tevrin/database/");
const QByteArray Mark = "tevrin-base 1";
// The first line names the server and the path; far less than this for any real one.
constexpr qint64 HeaderBound = 64 * FileBounds::KiB;

QByteArray digestOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray hexOf(const QString& text)
{
    return text.toUtf8().toHex();
}

QString textOf(const QByteArray& hex)
{
    return QString::fromUtf8(QByteArray::fromHex(hex));
}

// Names and times go in hex, so no tab or line break a server sent can break the line.
QByteArray encode(const QString& server, const ServerBaseCopies::Base& base)
{
    // decode() relies on this order of six fields: mark, server, path, time, size, digest. A
    // change to the layout needs a new mark, or files already on disk would be misread.
    return Mark + '\t' + hexOf(server) + '\t' + hexOf(base.remotePath) + '\t' + hexOf(base.state.modified) + '\t'
           + QByteArray::number(base.state.size) + '\t' + digestOf(base.bytes) + "\r\n" + base.bytes;
}

std::optional<ServerBaseCopies::Base> decode(const QByteArray& file, const QString& server, const QString& remotePath)
{
    // The first line break ends the header, since no header field can contain one; the table's own
    // line breaks come later and do no harm.
    const qsizetype end = file.indexOf("\r\n");
    if (end < 0)
        return std::nullopt;
    const QList<QByteArray> fields = file.left(end).split('\t');
    // The server and path are compared in full, so a file whose shortened hash name happens to
    // match another pair is not taken for this one.
    if (fields.size() != 6 || fields[0] != Mark || textOf(fields[1]) != server || textOf(fields[2]) != remotePath)
        return std::nullopt;
    bool ok = false;
    const qint64 size = fields[4].toLongLong(&ok);
    ServerBaseCopies::Base base{remotePath, {textOf(fields[3]), ok ? size : -1}, file.mid(end + 2)};
    // A header size of 12 over 11 bytes, an unreadable size, an unknown state or a differing
    // digest each make the whole base count as absent.
    if (!base.state.isKnown() || base.bytes.size() != size || digestOf(base.bytes) != fields[5])
        return std::nullopt;
    return base;
}

} // namespace

ServerBaseCopies::ServerBaseCopies(ProgramFolder folder) : m_folder(std::move(folder)) {}

std::optional<qint64> ServerBaseCopies::boundFor(const QString& remotePath)
{
    static const QHash<QString, qint64> bounds = {
        {QStringLiteral("tableKP.txt"), FileBounds::MeritTable},
        {QStringLiteral("zakaz.txt"), FileBounds::LineFile},
        {QStringLiteral("zaym.txt"), FileBounds::LineFile},
        {QStringLiteral("news.txt"), FileBounds::LineFile},
        {QStringLiteral("resi.txt"), FileBounds::LineList},
        {QStringLiteral("kp.txt"), FileBounds::LineList},
    };
    if (!remotePath.startsWith(SharedFolder))
        return std::nullopt;
    // The rest of the path must equal a listed name exactly, case included:
    // "/tevrin/database/news.txt" has a bound, "/tevrin/database/old/news.txt" has none.
    const auto found = bounds.constFind(remotePath.mid(SharedFolder.size()));
    return found == bounds.constEnd() ? std::nullopt : std::optional<qint64>(*found);
}

QString ServerBaseCopies::folderPath() const
{
    return m_folder.path(Folder);
}

QString ServerBaseCopies::pathFor(const QString& server, const QString& remotePath) const
{
    // The line break keeps the two parts apart: without it server "ab" with path "c" would hash
    // the same as "a" with "bc".
    const QByteArray key = server.toUtf8() + '\n' + remotePath.toUtf8();
    const QString name = QString::fromLatin1(digestOf(key).left(32)) + QStringLiteral(".base");
    return *m_folder.fileIn(Folder, name); // hex digits and a dot always make a plain name
}

void ServerBaseCopies::recoverOnce()
{
    if (m_recovered)
        return;
    // Set before the folder is looked for, so a missing folder also counts as done and the check
    // runs once per object.
    m_recovered = true;
    if (!QFileInfo(folderPath()).isDir())
        return;
    FolderListings unused;
    recoverInterruptedSaves({folderPath()}, unused);
}

bool ServerBaseCopies::store(const QString& server, const QList<Base>& bases)
{
    recoverOnce();
    for (const Base& base : bases)
        forget(server, base.remotePath);
    std::vector<FileReplacement> files;
    // Every base is checked before the first file is written, so one without a bound, too large or
    // of unknown state fails the whole group. The old bases are gone by then.
    for (const Base& base : bases) {
        const std::optional<qint64> bound = boundFor(base.remotePath);
        if (!bound || base.bytes.size() > *bound || !base.state.isKnown())
            return false;
        files.push_back({pathFor(server, base.remotePath), encode(server, base)});
    }
    // An empty list is reported as false too, before the folder is created.
    if (files.empty() || !QDir().mkpath(folderPath()))
        return false;
    try {
        replaceFiles(files);
    } catch (const Failure&) {
        return false;
    }
    return true;
}

std::optional<ServerBaseCopies::Base> ServerBaseCopies::baseFor(const QString& server, const QString& remotePath)
{
    recoverOnce();
    const std::optional<qint64> bound = boundFor(remotePath);
    const QString path = pathFor(server, remotePath);
    if (!bound || !QFileInfo(path).isFile())
        return std::nullopt;
    try {
        // The header's allowance is added to the table's bound, so a table of exactly the largest
        // size can still be read back.
        return decode(readWholeFile(path, OpenErrors::Stream, HeaderBound + *bound), server, remotePath);
    } catch (const Failure&) {
        return std::nullopt;
    }
}

void ServerBaseCopies::forget(const QString& server, const QString& remotePath)
{
    // A path without a bound never gets a base file, so there is nothing to remove.
    if (!boundFor(remotePath))
        return;
    recoverOnce(); // else a group put back later could bring the old base back
    QFile::remove(pathFor(server, remotePath));
}
