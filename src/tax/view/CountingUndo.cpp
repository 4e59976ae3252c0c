/*
 * Keeps one snapshot of what a counting changes and puts it back on request. The caller takes
 * capture() before changing anything, applies the counting, and then passes the snapshot to
 * counted(), which notes the revisions the counting left behind. Those revisions later tell the
 * counting's own result from work done since. A changed merit grid ends the chance to undo, while
 * a replaced unmatched table or another collection only narrows what undo() restores.
 */
#include "tax/view/CountingUndo.h"

#include "tables/UnsavedRevision.h"
#include "tax/OpenCollection.h"
#include "ui/AvailabilityButton.h"
#include "ui/StringGrid.h"

CountingUndo::CountingUndo(Documents documents, AvailabilityButton& button, QObject* parent)
    : QObject(parent), m_documents(documents), m_button(button)
{
    connect(&m_documents.meritGrid, &StringGrid::changed, this, &CountingUndo::meritGridChanged);
    setState(State::Nothing);
}

CountingUndo::Before CountingUndo::capture() const
{
    // The values follow the field order of Before. The last two both fill quint64 fields, so
    // exchanging them could go unnoticed by the compiler.
    const OpenCollection& collection = m_documents.collection;
    return {m_documents.meritGrid.allRows(), m_documents.unmatchedGrid.allRows(), m_documents.meritGrid.revision(),
        collection.countedMarker(), collection.onShow(), collection.revision()};
}

void CountingUndo::counted(Before before)
{
    // The revisions are read here, so every change of the counting, the marker included, must
    // already be made; one made later would pass for the user's edit.
    m_before = std::move(before);
    m_meritRevision = m_documents.meritGrid.revision();
    m_unmatchedRevision = m_documents.unmatchedGrid.revision();
    m_collectionRevision = m_documents.collection.revision();
    setState(State::Ready);
}

void CountingUndo::meritGridChanged()
{
    // A signal alone is not enough. If the counting left revision 12, a signal at 12 is ignored
    // and one at 13 ends the undo, until the next counted().
    if (m_state == State::Ready && m_documents.meritGrid.revision() != m_meritRevision)
        setState(State::Edited);
}

void CountingUndo::tableSaved()
{
    // Only a ready undo is ended by a save; in the other states the reason already given stays.
    if (m_state == State::Ready)
        setState(State::Saved);
}

void CountingUndo::undo()
{
    if (m_state != State::Ready)
        return;
    setState(State::Undone); // first, so putting the rows back is not taken for an edit
    m_documents.meritGrid.setAllRows(std::move(m_before.meritRows));
    // Follows setAllRows, because putting the rows back is itself a change to the grid that the
    // unsaved tracking has to see past.
    m_documents.meritUnsaved.returnedTo(m_before.meritRevision);
    // Rows opened from a file since are the user's, not the counting's.
    if (m_documents.unmatchedGrid.revision() == m_unmatchedRevision)
        m_documents.unmatchedGrid.setAllRows(std::move(m_before.unmatchedRows));
    OpenCollection& collection = m_documents.collection;
    if (collection.onShow() == m_before.collection) {
        // Compared before the marker is set, as setting it may move the revision too. With edits
        // since the counting, the marker still goes back but the collection is not declared
        // returned to its earlier revision.
        const bool editedSince = collection.revision() != m_collectionRevision;
        collection.setCountedMarker(m_before.marker);
        if (!editedSince)
            m_documents.collectionUnsaved.returnedTo(m_before.collectionRevision);
    }
    m_before = {};
}

QString CountingUndo::reason() const
{
    switch (m_state) {
    case State::Nothing:
        return QStringLiteral("Отменять нечего: с запуска программы КП ещё не подсчитывались");
    case State::Ready:
        return QStringLiteral("Возвращает таблицу КП к виду до последнего подсчёта: убирает добавленные КП и новые "
                              "строки. Можно, пока таблица КП не сохранена и не изменена");
    case State::Undone:
        return QStringLiteral("Последний подсчёт уже отменён; отменить можно только один, последний подсчёт");
    case State::Edited:
        return QStringLiteral("Отменить подсчёт уже нельзя: таблица КП изменена после подсчёта");
    case State::Saved:
        return QStringLiteral("Отменить подсчёт уже нельзя: таблица КП сохранена после подсчёта");
    }
    return QString();
}

void CountingUndo::setState(State state)
{
    // Stored first, since reason() reads m_state to choose the button's hint.
    m_state = state;
    if (m_state == State::Ready)
        m_button.setAvailable(reason());
    else
        m_button.setUnavailable(reason());
}
