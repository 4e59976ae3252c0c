#pragma once

#include <QObject>
#include <QStringList>

#include <vector>

class AvailabilityButton;
class OpenCollection;
class StringGrid;
class UnsavedRevision;

// Takes the last counting back, once: the merit grid exactly as it was, while it has been
// neither edited nor saved since; the unmatched table while nothing else has replaced it; and
// the counted marker while the same collection is on show. Work that was saved before the
// counting is saved again once it is back. Keeps the button's state and hint.
class CountingUndo : public QObject {
    Q_OBJECT
public:
    enum class State { Nothing, Ready, Undone, Edited, Saved };

    // What a counting is about to change, taken just before it changes it.
    struct Before {
        std::vector<QStringList> meritRows;     // every row, the heading first
        std::vector<QStringList> unmatchedRows; // the same
        quint64 meritRevision = 0;
        quint8 marker = 0;
        quint64 collection = 0; // which collection was on show
        quint64 collectionRevision = 0;
    };

    struct Documents {
        StringGrid& meritGrid;
        UnsavedRevision& meritUnsaved;
        StringGrid& unmatchedGrid;
        OpenCollection& collection;
        UnsavedRevision& collectionUnsaved;
    };

    CountingUndo(Documents documents, AvailabilityButton& button, QObject* parent = nullptr);

    Before capture() const;
    // The counting is applied: from now on any change to the merit grid ends the chance to undo.
    void counted(Before before);
    void tableSaved();

    State state() const { return m_state; }
    QString reason() const; // why there is nothing to undo; the action's hint when there is

    // Puts the grids and, while its collection is on show, the marker back.
    void undo();

private:
    void meritGridChanged();
    void setState(State state);

    Documents m_documents;
    AvailabilityButton& m_button;
    State m_state = State::Nothing;
    Before m_before;
    quint64 m_meritRevision = 0;
    quint64 m_unmatchedRevision = 0;
    quint64 m_collectionRevision = 0;
};
