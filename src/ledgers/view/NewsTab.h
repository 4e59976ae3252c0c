#pragma once

#include "ledgers/NewsText.h"
#include "ui/DeferredPage.h"

class AppContext;
class DocumentRevision;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class UnsavedChanges;

// The news tab "Новости".
class NewsTab : public DeferredPage {
    Q_OBJECT
public:
    explicit NewsTab(AppContext& context, QWidget* parent = nullptr);

    void Button47Click(); // open
    void Button48Click(); // save

    UnsavedChanges* unsavedChanges() const { return m_changes; }

    QPlainTextEdit* newsMemo = nullptr;
    QPushButton* openButton = nullptr;     // open
    QPushButton* saveButton = nullptr;     // save
    QPushButton* downloadButton = nullptr; // download
    QPushButton* uploadButton = nullptr;   // upload
    QLabel* statusLabel = nullptr;         // FTP status

private:
    void makeControls() override;

    QString filePath() const;
    QString boxText() const;

    AppContext& m_context;
    DocumentRevision* m_text; // moved on by every change of the box's text
    UnsavedChanges* m_changes;
    bool m_shown = false; // the box holds the file as last opened or saved
};
