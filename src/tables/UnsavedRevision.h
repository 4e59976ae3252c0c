#pragma once

#include <QObject>

#include <functional>

// Whether a document holds work its file does not: the revision it has reached against the
// revision it was last loaded or saved at. Only edits move a document's revision, so marks and
// selections never count as work.
class UnsavedRevision : public QObject {
    Q_OBJECT
public:
    explicit UnsavedRevision(QObject* parent = nullptr);

    // Follows any document with revision() and a changed() signal; as it is now, it is taken
    // for what its file holds.
    template <typename Document>
    void follow(const Document* document)
    {
        m_current = [document] { return document->revision(); };
        connect(document, &Document::changed, this, &UnsavedRevision::revisionMoved);
        recordSaved();
    }

    bool unsaved() const { return m_current() != m_saved; }
    quint64 savedRevision() const { return m_saved; }
    quint64 currentRevision() const { return m_current(); }

    // A load or a save: the document as it is now is what its file holds.
    void recordSaved();
    // A step taken back leaves the document as it was at `revision`: when its file held that,
    // it holds the document again.
    void returnedTo(quint64 revision);

signals:
    // unsaved() may read differently now.
    void unsavedChanged();

private:
    void revisionMoved();

    std::function<quint64()> m_current = [] { return quint64(0); };
    quint64 m_saved = 0;
    bool m_wasUnsaved = false;
};
