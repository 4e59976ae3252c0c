/*
 * Holds a member's profile as the exact bytes of its file, with accessors that read and write
 * fields in place at fixed offsets. Because the whole image is kept, bytes that no setter touches
 * survive reading and writing back. The path helpers turn a nick into a file name and throw when
 * that name cannot be used.
 */
#include "members/MemberProfile.h"

#include "core/FileErrors.h"
#include "core/LittleEndian.h"
#include "core/RecordFile.h"
#include "core/SafeWrite.h"
#include "core/ShortText.h"

#include <QtGlobal>

namespace {

int equipmentOffset(int slot)
{
    Q_ASSERT(slot >= 0 && slot < MemberProfile::EquipmentSlots);
    // Each slot takes one count byte plus its capacity, so slot 2 starts two such strides after
    // EquipmentOffset. The assertion only guards debug builds.
    return MemberProfile::EquipmentOffset + (MemberProfile::EquipmentCapacity + 1) * slot;
}

int textOffset(int index)
{
    Q_ASSERT(index >= 0 && index < MemberProfile::TextCount);
    return MemberProfile::TextsOffset + (MemberProfile::TextCapacity + 1) * index;
}

QString profilePath(const ProgramFolder& folder, const QString& nick, bool forWriting)
{
    const QString fileName = nick + QStringLiteral(".txt");
    if (const auto path = folder.fileIn(u"\\soklan", fileName))
        return *path;
    // This path is only for the error text; no file is touched through it. forWriting chooses
    // between the create and the open message.
    const QString shown = folder.path(u"\\soklan") + u'/' + fileName;
    throw forWriting ? cannotCreateFile(shown, invalidNameError()) : cannotOpenFile(shown, invalidNameError());
}

} // namespace

MemberProfile::MemberProfile() : m_bytes(Size, '\0') {}

MemberProfile MemberProfile::fromBytes(const QByteArray& bytes)
{
    MemberProfile profile;
    profile.m_bytes = bytes.left(Size);
    // Longer input was cut above and shorter input is filled with zeros here, so the image is
    // exactly Size bytes and the field offsets stay inside it. A missing text at the end then
    // reads as empty.
    profile.m_bytes.resize(Size, '\0');
    return profile;
}

QString MemberProfile::nick() const
{
    return readShortText(m_bytes, NickOffset, NickCapacity);
}

void MemberProfile::setNick(const QString& nick)
{
    writeShortText(m_bytes, NickOffset, NickCapacity, nick);
}

QString MemberProfile::equipment(int slot) const
{
    return readShortText(m_bytes, equipmentOffset(slot), EquipmentCapacity);
}

void MemberProfile::setEquipment(int slot, const QString& text)
{
    writeShortText(m_bytes, equipmentOffset(slot), EquipmentCapacity, text);
}

qint64 MemberProfile::passwordNumber() const
{
    return readLittleEndian<qint64>(m_bytes, PasswordOffset);
}

void MemberProfile::setPasswordNumber(qint64 number)
{
    writeLittleEndian<qint64>(m_bytes, PasswordOffset, number);
}

quint32 MemberProfile::reserved(int word) const
{
    // Words are 4 bytes apart, so word 3 lies 12 bytes after ReservedOffset. The caller keeps word
    // between 0 and ReservedWords - 1.
    return readLittleEndian<quint32>(m_bytes, ReservedOffset + 4 * word);
}

QString MemberProfile::text(int index) const
{
    return readShortText(m_bytes, textOffset(index), TextCapacity);
}

void MemberProfile::setText(int index, const QString& text)
{
    writeShortText(m_bytes, textOffset(index), TextCapacity, text);
}

// Empties equipment and texts by zeroing only their count bytes; the characters behind them stay
// in the image but no longer count as text. The nick and the password number are kept.
void MemberProfile::clearContents()
{
    for (int slot = 0; slot < EquipmentSlots; ++slot)
        m_bytes[equipmentOffset(slot)] = 0;
    for (int index = 0; index < TextCount; ++index)
        m_bytes[textOffset(index)] = 0;
    for (int word = 0; word < ReservedWords; ++word)
        writeLittleEndian<quint32>(m_bytes, ReservedOffset + 4 * word, 0);
}

QString memberProfilePathForReading(const ProgramFolder& folder, const QString& nick)
{
    return profilePath(folder, nick, false);
}

QString memberProfilePathForWriting(const ProgramFolder& folder, const QString& nick)
{
    return profilePath(folder, nick, true);
}

MemberProfile readMemberProfile(const QString& path)
{
    RecordFileReader reader(path);
    return MemberProfile::fromBytes(reader.read(MemberProfile::Size));
}

void writeMemberProfile(const QString& path, const MemberProfile& profile)
{
    replaceFile(path, profile.bytes());
}
