/*
 * Remembers the state in which each server file was last seen and ties the kept base bytes to that
 * state. The table is loaded on first use, changes only set m_changed, and save() alone writes
 * them out, so a caller that skips it loses them. base() hands bytes out only while their state
 * equals the remembered one, and forget() drops both. What is known of a server's name keeping
 * stays in memory and is not saved.
 */
#include "ftp/ServerFileMemory.h"

#include "core/Failure.h"
#include "core/FileReading.h"
#include "core/SafeWrite.h"


namespace {

const QString FileName = QStringLiteral("\\FTP-state.txt");
constexpr qint64 Bound = 16 * FileBounds::MiB;

} // namespace

// The copy has to be made before the move, which needs m_folder declared ahead of m_bases.
ServerFileMemory::ServerFileMemory(ProgramFolder folder) : m_folder(folder), m_bases(std::move(folder)) {}

QString ServerFileMemory::path() const
{
    return m_folder.path(FileName);
}

QString ServerFileMemory::serverKey(const QString& host, const QString& login)
{
    // Only the host is trimmed: login "a" with host " b " gives "a@b", the same key as host "b".
    return login + u'@' + host.trimmed();
}

QString ServerFileMemory::keyOf(const QString& server, const QString& remotePath)
{
    return server + u'|' + remotePath;
}

void ServerFileMemory::load()
{
    if (m_loaded)
        return;
    // Set before reading, so a file that gave nothing is not read again and cannot overwrite
    // states remembered since.
    m_loaded = true;
    // Unreadable, the next uploads only warn less; the next save writes it anew.
    for (const QList<QByteArray>& fields : fieldsOfOwnFile(path(), Bound)) {
        // save() writes three fields to a line: key, time, size. A line of another shape, or one
        // whose state is not known, is skipped alone.
        if (fields.size() != 3)
            continue;
        bool ok = false;
        const qint64 size = fields[2].toLongLong(&ok);
        const ServerFileState state{QString::fromUtf8(fields[1]), ok ? size : -1};
        if (state.isKnown())
            m_states.insert(QString::fromUtf8(fields[0]), state);
    }
}

std::optional<ServerFileState> ServerFileMemory::lastSeen(const QString& server, const QString& remotePath)
{
    load();
    const auto found = m_states.constFind(keyOf(server, remotePath));
    if (found == m_states.constEnd())
        return std::nullopt;
    return *found;
}

void ServerFileMemory::remember(const QString& server, const QString& remotePath, const ServerFileState& state)
{
    load();
    const QString key = keyOf(server, remotePath);
    // A state that cannot be kept also removes the earlier one, which no longer describes the
    // file, and its base with it.
    if (!state.isKnown() || !isStorableField(key) || !isStorableField(state.modified))
        return forget(server, remotePath);
    auto found = m_states.find(key);
    // An equal state leaves m_changed alone, so save() does not rewrite the file for nothing.
    if (found != m_states.end() && *found == state)
        return;
    m_states.insert(key, state);
    m_changed = true;
}

void ServerFileMemory::forget(const QString& server, const QString& remotePath)
{
    load();
    if (m_states.remove(keyOf(server, remotePath)))
        m_changed = true;
    // The base goes even when no state was remembered, so none outlives its entry.
    m_bases.forget(server, remotePath);
}

std::optional<QByteArray> ServerFileMemory::base(const QString& server, const QString& remotePath)
{
    const std::optional<ServerFileState> seen = lastSeen(server, remotePath);
    if (!seen)
        return std::nullopt;
    std::optional<ServerBaseCopies::Base> kept = m_bases.baseFor(server, remotePath);
    // A differing state means the bytes belong to another version of the file than the one last
    // seen, so they are no base for it.
    if (!kept || kept->state != *seen)
        return std::nullopt;
    return std::move(kept->bytes);
}

void ServerFileMemory::keepBases(const QString& server, const QList<MovedFile>& moved)
{
    QList<ServerBaseCopies::Base> bases;
    // remember() must have run for each moved file, as the states come from lastSeen(). The first
    // file without a state or bytes ends the loop: with two moved and one gathered the counts
    // differ, and both lose their bases.
    for (const MovedFile& file : moved) {
        const std::optional<ServerFileState> seen = lastSeen(server, file.remotePath);
        if (!seen || !file.bytes)
            break;
        bases.append({file.remotePath, *seen, *file.bytes});
    }
    if (bases.size() == moved.size() && m_bases.store(server, bases))
        return;
    for (const MovedFile& file : moved)
        m_bases.forget(server, file.remotePath);
}

std::optional<NameKeeping> ServerFileMemory::nameKeeping(const QString& server) const
{
    const auto known = m_nameKeeping.constFind(server);
    return known == m_nameKeeping.constEnd() ? std::nullopt : std::optional<NameKeeping>(*known);
}

void ServerFileMemory::rememberNameKeeping(const QString& server, NameKeeping keeping)
{
    // An unknown answer erases an earlier one, so nameKeeping() returns nothing instead of
    // Unknown.
    if (keeping == NameKeeping::Unknown)
        m_nameKeeping.remove(server);
    else
        m_nameKeeping.insert(server, keeping);
}

void ServerFileMemory::save()
{
    if (!m_changed)
        return;
    QByteArray bytes;
    for (auto it = m_states.constBegin(); it != m_states.constEnd(); ++it)
        bytes += it.key().toUtf8() + '\t' + it->modified.toUtf8() + '\t' + QByteArray::number(it->size) + "\r\n";
    replaceFile(path(), bytes);
    // Cleared only after the replacement: if that throws, the changes still count as unsaved and
    // the next save() tries again.
    m_changed = false;
}
