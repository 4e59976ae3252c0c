#pragma once

#include "ui/DeferredPage.h"

#include <QtGlobal>

class AppContext;
class DocumentRevision;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class UnsavedChanges;

// The most characters the news box takes. Far beyond any clan notice; a text beyond it would
// make the box sluggish, so it is refused whole, when opened and when saved alike, rather than
// stored where no one could open it.
constexpr qsizetype NewsCapacity = 1'000'000;
// The largest file such a text makes: every character a line break, stored as CR LF.
constexpr qint64 NewsFileBound = 2 * NewsCapacity;

// The news tab "Новости".
class NewsTab : public DeferredPage {
    Q_OBJECT
public:
    explicit NewsTab(AppContext& context, QWidget* parent = nullptr);

    void Button47Click(); // open
    void Button48Click(); // save

    UnsavedChanges* unsavedChanges() const { return m_changes; }

    QPlainTextEdit* Memo4 = nullptr;
    QPushButton* Button47 = nullptr; // open
    QPushButton* Button48 = nullptr; // save
    QPushButton* Button45 = nullptr; // download
    QPushButton* Button46 = nullptr; // upload
    QLabel* Label49 = nullptr;       // FTP status

private:
    void makeControls() override;

    QString filePath() const;
    QString boxText() const;

    AppContext& m_context;
    DocumentRevision* m_text; // moved on by every change of the box's text
    UnsavedChanges* m_changes;
};
