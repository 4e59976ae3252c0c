#include "tax/TaxCollection.h"

#include "core/LittleEndian.h"
#include "core/ShortText.h"

#include <algorithm>


TaxMemberBlock::TaxMemberBlock(QByteArray bytes) : m_bytes(std::move(bytes))
{
    Q_ASSERT(m_bytes.size() == Size);
}

QString TaxMemberBlock::nick() const
{
    return readShortText(m_bytes, 0, TaxLimits::NickLength);
}

void TaxMemberBlock::setNick(QStringView nick)
{
    writeShortText(m_bytes, 0, TaxLimits::NickLength, nick);
}

QString TaxMemberBlock::entryName(int entry) const
{
    return readShortText(m_bytes, entryOffset(entry), TaxLimits::ResourceNameLength);
}

qint32 TaxMemberBlock::entryQuantity(int entry) const
{
    return readLittleEndian<qint32>(m_bytes, entryOffset(entry) + QuantityOffset);
}

void TaxMemberBlock::setEntry(int entry, QStringView name, qint32 quantity)
{
    writeShortText(m_bytes, entryOffset(entry), TaxLimits::ResourceNameLength, name);
    writeLittleEndian<qint32>(m_bytes, entryOffset(entry) + QuantityOffset, quantity);
}

void TaxMemberBlock::emptyEntries()
{
    for (int entry = 0; entry < TaxLimits::EntriesPerMember; ++entry) {
        m_bytes[entryOffset(entry)] = '\0';
        writeLittleEndian<qint32>(m_bytes, entryOffset(entry) + QuantityOffset, 0);
    }
}

void TaxMemberBlock::empty()
{
    m_bytes[0] = '\0';
    emptyEntries();
}

void TaxCollection::emptySlots()
{
    for (TaxMemberBlock& block : m_slots)
        block.empty();
}

void TaxCollection::removeSlot(int position)
{
    if (position < 0 || position >= TaxLimits::Members)
        return;
    std::move(m_slots.begin() + position + 1, m_slots.end(), m_slots.begin() + position);
    m_slots.back() = TaxMemberBlock();
}

namespace {

void appendEntries(const TaxMemberBlock& block, std::vector<TaxEntry>& entries)
{
    for (int entry = 0; entry < TaxLimits::EntriesPerMember; ++entry) {
        if (block.entryInUse(entry))
            entries.push_back({block.entryName(entry), QString::number(block.entryQuantity(entry))});
    }
}

} // namespace

std::vector<TaxEntry> TaxCollection::entriesOf(const QString& nick) const
{
    std::vector<TaxEntry> entries;
    for (const TaxMemberBlock& block : m_slots) {
        if (block.nick() == nick)
            appendEntries(block, entries);
    }
    return entries;
}

std::vector<std::vector<TaxEntry>> TaxCollection::entriesOfEach(const QStringList& nicks) const
{
    std::array<QString, TaxLimits::Members> slotNicks;
    for (size_t slot = 0; slot < m_slots.size(); ++slot)
        slotNicks[slot] = m_slots[slot].nick();
    std::vector<std::vector<TaxEntry>> each(static_cast<size_t>(nicks.size()));
    for (qsizetype n = 0; n < nicks.size(); ++n) {
        for (size_t slot = 0; slot < m_slots.size(); ++slot) {
            if (slotNicks[slot] == nicks[n])
                appendEntries(m_slots[slot], each[static_cast<size_t>(n)]);
        }
    }
    return each;
}

namespace TaxCollectionFile {

QByteArray emptyHeader()
{
    return QByteArray(HeaderSize, '\0');
}

quint8 countedMarker(const QByteArray& header)
{
    return static_cast<quint8>(header.at(0));
}

QString comment(const QByteArray& header)
{
    return readShortText(header, CommentOffset, TaxLimits::CommentLength);
}

QByteArray format(QByteArray header, quint8 marker, const QString& commentText,
                  const std::vector<const TaxMemberBlock*>& blocks)
{
    header.resize(HeaderSize, '\0');
    header[0] = static_cast<char>(marker);
    writeShortText(header, CommentOffset, TaxLimits::CommentLength, commentText);
    QByteArray bytes = std::move(header);
    bytes.reserve(HeaderSize + TaxMemberBlock::Size * static_cast<qsizetype>(blocks.size()));
    for (const TaxMemberBlock* block : blocks)
        bytes += block->bytes();
    return bytes;
}

} // namespace TaxCollectionFile

qint64 TaxCollectionReader::blockCount() const
{
    const qint64 body = std::max<qint64>(0, m_file.size() - TaxCollectionFile::HeaderSize);
    return (body + TaxMemberBlock::Size - 1) / TaxMemberBlock::Size;
}

QByteArray TaxCollectionReader::readHeader()
{
    return m_file.read(TaxCollectionFile::HeaderSize);
}

TaxMemberBlock TaxCollectionReader::readBlock()
{
    return TaxMemberBlock(m_file.read(TaxMemberBlock::Size));
}
