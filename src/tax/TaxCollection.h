#pragma once

#include "core/RecordFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// The model's limits: what one collection can hold.
namespace TaxLimits {
constexpr int Members = 100; // saved or counted in one collection
// The member list may hold a whole clan while the collector picks who paid.
constexpr int ListedMembers = 1000;
constexpr int EntriesPerMember = 300;
constexpr int NickLength = 100;
constexpr int ResourceNameLength = 70;
constexpr int CommentLength = 254;
}

// One handed-in resource as the tax grid shows it: the name and the quantity as text.
struct TaxEntry {
    QString name;
    QString quantity;

    friend bool operator==(const TaxEntry&, const TaxEntry&) = default;
};

// One member's slot, kept as its 22904 stored bytes so that gaps and the bytes after each
// text travel unchanged from a file to the next save.
class TaxMemberBlock {
public:
    static constexpr int Size = 22904;
    static constexpr int EntriesOffset = 104;
    static constexpr int EntrySize = 76;
    static constexpr int QuantityOffset = 72;

    TaxMemberBlock() : m_bytes(Size, '\0') {}
    explicit TaxMemberBlock(QByteArray bytes); // exactly Size bytes

    const QByteArray& bytes() const { return m_bytes; }

    bool inUse() const { return m_bytes.at(0) != '\0'; }
    QString nick() const;
    void setNick(QStringView nick); // cut to 100 characters

    bool entryInUse(int entry) const { return m_bytes.at(entryOffset(entry)) != '\0'; }
    QString entryName(int entry) const;
    QByteArrayView entryNameBytes(int entry) const; // as stored, in code page 1251
    qint32 entryQuantity(int entry) const;
    void setEntry(int entry, QStringView name, qint32 quantity); // the name cut to 70 characters
    // The entries in use, in order, read from the bytes at the first asking after a change.
    const std::vector<TaxEntry>& entries() const;

    void emptyEntries(); // every entry's name and quantity empty / 0
    void empty();        // the nick too

private:
    static int entryOffset(int entry) { return EntriesOffset + EntrySize * entry; }

    QByteArray m_bytes;
    // Shared by copies, which hold the same bytes; dropped by every change of an entry.
    mutable std::shared_ptr<const std::vector<TaxEntry>> m_entries;
};

// The collection in memory: slot i belongs to list position i, one for every listed member.
// A slot takes memory only once something is written into it.
class TaxCollection {
public:
    TaxMemberBlock& slot(int position);             // up to ListedMembers positions
    const TaxMemberBlock& slot(int position) const; // a free slot where nothing was written

    void emptySlots();
    // The slots after it move up by one; the last slot becomes empty.
    void removeSlot(int position);

    // The entries of every slot whose nick equals `nick`, slot by slot, free entries left out.
    std::vector<TaxEntry> entriesOf(const QString& nick) const;
    // entriesOf for every nick in turn, each slot's nick read once.
    std::vector<std::vector<TaxEntry>> entriesOfEach(const QStringList& nicks) const;
    // Reads every slot's entries now, so that showing and counting them later reads nothing.
    void readAllEntries() const;

private:
    std::vector<std::optional<TaxMemberBlock>> m_slots;
};

// The collection file: a 256-byte header (the counted marker and the comment) followed by one
// block per saved member.
namespace TaxCollectionFile {
constexpr int HeaderSize = 256;
constexpr int CommentOffset = 1;

// A new header: every byte zero.
QByteArray emptyHeader();
quint8 countedMarker(const QByteArray& header);
QString comment(const QByteArray& header); // a length byte above 254 counts as 254

// The header's unshown bytes are kept; the marker and the comment are written over them.
QByteArray format(QByteArray header, quint8 countedMarker, const QString& comment,
    const std::vector<const TaxMemberBlock*>& blocks);
}

// Reads a collection file step by step, so what was read before a failure stays with the caller.
class TaxCollectionReader {
public:
    explicit TaxCollectionReader(const QString& path) : m_file(path) {} // "Cannot open file ..."

    // The number of member blocks the file holds, an incomplete one counted.
    qint64 blockCount() const;
    // Refuses a file with more blocks than a collection has members; `name` is the collection's.
    void checkBlockCount(const QString& name) const;
    // Whether the file ends after a whole block (or its header), so reading it to the end succeeds.
    bool wholeBlocks() const;

    QByteArray readHeader(); // "Stream read error" when the file is shorter
    bool atEnd() const { return m_file.atEnd(); }
    TaxMemberBlock readBlock(); // "Stream read error" when the file ends inside it
    // Block `index` (from 0) read where it lies, for a reader that looks at some blocks only.
    QString nickAt(qint64 index);
    TaxMemberBlock blockAt(qint64 index);

private:
    RecordFileReader m_file;
};
