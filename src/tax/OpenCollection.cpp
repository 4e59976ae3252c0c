#include "tax/OpenCollection.h"

#include <vector>

void OpenCollection::moveOn()
{
    ++m_revision;
    emit changed();
}

void OpenCollection::replacedOnShow()
{
    ++m_onShow;
    m_locked = false;
}

void OpenCollection::renamed()
{
    replacedOnShow();
    m_countedMarker = 0;
    moveOn();
}

void OpenCollection::cleared()
{
    replacedOnShow();
    m_countedMarker = 0;
    m_members.clear();
    m_slots.emptySlots();
    m_header = TaxCollectionFile::emptyHeader();
    moveOn();
}

// A file that fails to open leaves the header and the marker of the collection before.
void OpenCollection::load(const QString& path, const QString& name)
{
    replacedOnShow();
    m_members.clear();
    m_slots.emptySlots();
    m_locked = true;
    moveOn();
    TaxCollectionReader reader(path);
    reader.checkBlockCount(name);
    m_header = reader.readHeader();
    m_countedMarker = TaxCollectionFile::countedMarker(m_header);
    m_comment = TaxCollectionFile::comment(m_header);
    moveOn();
    for (int position = 0; !reader.atEnd(); ++position) {
        TaxMemberBlock block = reader.readBlock();
        m_members.append(block.nick());
        m_slots.slot(position) = std::move(block);
    }
    moveOn();
    // Read whole as it is opened: the clicks and the counting that follow work on the entries.
    m_slots.readAllEntries();
}

QByteArray OpenCollection::fileBytes() const
{
    std::vector<const TaxMemberBlock*> blocks;
    for (int position = 0; position < m_members.size(); ++position) {
        if (m_slots.slot(position).inUse())
            blocks.push_back(&m_slots.slot(position));
    }
    return TaxCollectionFile::format(m_header, m_countedMarker, m_comment, blocks);
}

void OpenCollection::setComment(const QString& comment)
{
    if (comment == m_comment)
        return;
    m_comment = comment;
    moveOn();
}

void OpenCollection::setMembers(const QStringList& nicks)
{
    if (nicks == m_members)
        return;
    m_members = nicks;
    moveOn();
}

void OpenCollection::addMember(const QString& nick)
{
    // A slot left over from a longer list must not come back with the new member.
    m_slots.slot(static_cast<int>(m_members.size())).empty();
    m_members.append(nick);
    moveOn();
}

void OpenCollection::removeMember(int position)
{
    m_members.removeAt(position);
    m_slots.removeSlot(position);
    moveOn();
}

TaxMemberBlock& OpenCollection::slotToEdit(int position)
{
    moveOn();
    return m_slots.slot(position);
}

void OpenCollection::setCountedMarker(quint8 marker)
{
    if (marker == m_countedMarker)
        return;
    m_countedMarker = marker;
    moveOn();
}
