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
