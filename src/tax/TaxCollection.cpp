/*
 * Keeps a tax collection as the raw bytes of its file and turns them into names and quantities and
 * back. A block decodes its entries on the first request and keeps that list until an entry
 * changes; the collection holds blocks by list position and gathers their entries by nick. Reading
 * goes header first, then block after block to the end of the file, while saving joins a header
 * and the chosen blocks into one byte array.
 */
#include "tax/TaxCollection.h"

#include "core/Failure.h"
#include "core/LittleEndian.h"
#include "core/ShortText.h"

#include <QHash>

#include <algorithm>
#include <stdexcept>


TaxMemberBlock::TaxMemberBlock(QByteArray bytes) : m_bytes(std::move(bytes))
{
    // The fixed offsets count on the full length: entry 299 starts at 104 + 76 * 299 = 22828 and
    // ends exactly with the block.
    Q_ASSERT(m_bytes.size() == Size);
}

QString TaxMemberBlock::nick() const
{
    return readShortText(m_bytes, 0, TaxLimits::NickLength);
}

// The decoded entries stay valid here, since that list holds no nick.
void TaxMemberBlock::setNick(QStringView nick)
{
    writeShortText(m_bytes, 0, TaxLimits::NickLength, nick);
}

QString TaxMemberBlock::entryName(int entry) const
{
    return readShortText(m_bytes, entryOffset(entry), TaxLimits::ResourceNameLength);
}

// The view points into the block's own bytes, so it must not be used once they change or the block
// is gone.
QByteArrayView TaxMemberBlock::entryNameBytes(int entry) const
{
    const int offset = entryOffset(entry);
    // Without the unsigned cast a length above 127 could turn negative. A stored 200 gives 70,
    // which keeps the view inside the name field.
    const int length = std::min<int>(static_cast<unsigned char>(m_bytes.at(offset)), TaxLimits::ResourceNameLength);
    return QByteArrayView(m_bytes.constData() + offset + 1, length);
}

qint32 TaxMemberBlock::entryQuantity(int entry) const
{
    return readLittleEndian<qint32>(m_bytes, entryOffset(entry) + QuantityOffset);
}

void TaxMemberBlock::setEntry(int entry, QStringView name, qint32 quantity)
{
    // Only this block lets go of the decoded list; a copy made earlier keeps it, and it still
    // matches the copy's bytes.
    m_entries.reset();
    writeShortText(m_bytes, entryOffset(entry), TaxLimits::ResourceNameLength, name);
    writeLittleEndian<qint32>(m_bytes, entryOffset(entry) + QuantityOffset, quantity);
}

void TaxMemberBlock::emptyEntries()
{
    m_entries.reset();
    for (int entry = 0; entry < TaxLimits::EntriesPerMember; ++entry) {
        // A zero length byte is enough to make the entry free; the characters after it stay in the
        // block.
        m_bytes[entryOffset(entry)] = '\0';
        writeLittleEndian<qint32>(m_bytes, entryOffset(entry) + QuantityOffset, 0);
    }
}

void TaxMemberBlock::empty()
{
    m_bytes[0] = '\0';
    emptyEntries();
}

TaxMemberBlock& TaxCollection::slot(int position)
{
    if (position < 0 || position >= TaxLimits::ListedMembers)
        throw std::out_of_range("tax slot");
    // Asking for position 5 while two slots are held grows the list to six, with 2 to 4 still
    // lacking a block. Growing can move the blocks, so a reference from an earlier call must not
    // be used afterwards.
    if (static_cast<size_t>(position) >= m_slots.size())
        m_slots.resize(static_cast<size_t>(position) + 1);
    std::optional<TaxMemberBlock>& slot = m_slots[static_cast<size_t>(position)];
    if (!slot)
        slot.emplace();
    return *slot;
}

const TaxMemberBlock& TaxCollection::slot(int position) const
{
    // One shared zero block stands in for positions without their own, so reading neither grows
    // the list nor throws. Its inUse() is false, which keeps such members out of
    // OpenCollection::fileBytes().
    static const TaxMemberBlock freeSlot;
    if (position < 0 || static_cast<size_t>(position) >= m_slots.size() || !m_slots[static_cast<size_t>(position)])
        return freeSlot;
    return *m_slots[static_cast<size_t>(position)];
}

void TaxCollection::emptySlots()
{
    m_slots.clear();
}

void TaxCollection::removeSlot(int position)
{
    // Slots are made on writing, so the member list can be longer than this one; removing a member
    // past the last slot has nothing to move.
    if (position < 0 || static_cast<size_t>(position) >= m_slots.size())
        return;
    m_slots.erase(m_slots.begin() + position);
}

const std::vector<TaxEntry>& TaxMemberBlock::entries() const
{
    if (!m_entries) {
        // A few dozen quantities come again and again: each text is built once and shared.
        QHash<qint32, QString> quantityTexts;
        auto entries = std::make_shared<std::vector<TaxEntry>>();
        for (int entry = 0; entry < TaxLimits::EntriesPerMember; ++entry) {
            // Skipped entries leave no gap: with 0 and 2 in use, entry 2 becomes element 1, so an
            // index into the list is not an entry number.
            if (!entryInUse(entry))
                continue;
            const qint32 quantity = entryQuantity(entry);
            auto text = quantityTexts.constFind(quantity);
            if (text == quantityTexts.constEnd())
                text = quantityTexts.insert(quantity, QString::number(quantity));
            entries->push_back({entryName(entry), *text});
        }
        m_entries = std::move(entries);
    }
    return *m_entries;
}

namespace {

void appendEntries(const TaxMemberBlock& block, std::vector<TaxEntry>& entries)
{
    const std::vector<TaxEntry>& blockEntries = block.entries();
    entries.insert(entries.end(), blockEntries.begin(), blockEntries.end());
}

} // namespace

// Slots that share a nick give one joined list, in slot order.
std::vector<TaxEntry> TaxCollection::entriesOf(const QString& nick) const
{
    std::vector<TaxEntry> entries;
    for (const std::optional<TaxMemberBlock>& slot : m_slots) {
        if (slot && slot->nick() == nick)
            appendEntries(*slot, entries);
    }
    return entries;
}

std::vector<std::vector<TaxEntry>> TaxCollection::entriesOfEach(const QStringList& nicks) const
{
    // Each slot's nick read once, not once per member asked for.
    std::vector<std::optional<QString>> slotNicks(m_slots.size());
    for (size_t slot = 0; slot < m_slots.size(); ++slot) {
        if (m_slots[slot])
            slotNicks[slot] = m_slots[slot]->nick();
    }
    // Results follow the order of `nicks`: one without a slot gets an empty list, and one asked
    // for twice gets its entries both times.
    std::vector<std::vector<TaxEntry>> each(static_cast<size_t>(nicks.size()));
    for (qsizetype n = 0; n < nicks.size(); ++n) {
        for (size_t slot = 0; slot < m_slots.size(); ++slot) {
            if (slotNicks[slot] && *slotNicks[slot] == nicks[n])
                appendEntries(*m_slots[slot], each[static_cast<size_t>(n)]);
        }
    }
    return each;
}

void TaxCollection::readAllEntries() const
{
    for (const std::optional<TaxMemberBlock>& slot : m_slots) {
        // The returned list is ignored; the call is there to fill the block's cache.
        if (slot)
            slot->entries();
    }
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
    // The length byte at 1 and up to 254 characters take bytes 1 to 255, exactly the rest of the
    // header.
    return readShortText(header, CommentOffset, TaxLimits::CommentLength);
}

QByteArray format(QByteArray header, quint8 marker, const QString& commentText,
    const std::vector<const TaxMemberBlock*>& blocks)
{
    // Pads a short header and cuts a long one, so the first block starts at byte 256. The header
    // came by value, so the caller's stays as it was.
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
    // Rounds up: 22905 bytes after the header count as 2 blocks. A file shorter than the header
    // counts as 0.
    return (body + TaxMemberBlock::Size - 1) / TaxMemberBlock::Size;
}

// Looks at the file size alone, so it can run before anything is read; exactly 100 blocks still
// pass.
void TaxCollectionReader::checkBlockCount(const QString& name) const
{
    if (blockCount() > TaxLimits::Members)
        throw Failure(QStringLiteral("Файл сбора \"%1\" содержит больше %2 соклановцев, столько в одном сборе не бывает. "
                                     "Файл не загружен.")
                          .arg(name)
                          .arg(TaxLimits::Members));
}

bool TaxCollectionReader::wholeBlocks() const
{
    const qint64 size = m_file.size();
    // A bare header of 256 bytes passes as a collection without members, while an empty file does
    // not.
    return size >= TaxCollectionFile::HeaderSize && (size - TaxCollectionFile::HeaderSize) % TaxMemberBlock::Size == 0;
}

namespace {
qint64 blockOffset(qint64 index)
{
    return TaxCollectionFile::HeaderSize + index * TaxMemberBlock::Size;
}
} // namespace

QString TaxCollectionReader::nickAt(qint64 index)
{
    // Reads 101 bytes, the length byte and the longest nick, instead of the whole block.
    return readShortText(m_file.readAt(blockOffset(index), TaxLimits::NickLength + 1), 0, TaxLimits::NickLength);
}

TaxMemberBlock TaxCollectionReader::blockAt(qint64 index)
{
    return TaxMemberBlock(m_file.readAt(blockOffset(index), TaxMemberBlock::Size));
}

QByteArray TaxCollectionReader::readHeader()
{
    return m_file.read(TaxCollectionFile::HeaderSize);
}

TaxMemberBlock TaxCollectionReader::readBlock()
{
    // Takes the bytes at the current position, so readHeader() has to come first, or the header
    // would be read as the start of a member.
    return TaxMemberBlock(m_file.read(TaxMemberBlock::Size));
}
