#pragma once

#include "ui/DeferredPage.h"

class AppContext;
class QLabel;
class QLineEdit;
class QPushButton;
class StringGrid;
class UnsavedChanges;

// The merit-point table tab "Таблица КП". Its controls are made right after the first frame,
// with the table they show, or when first asked for.
class LedgerTab : public DeferredPage {
    Q_OBJECT
public:
    explicit LedgerTab(AppContext& context, QWidget* parent = nullptr);

    void Button5Click();  // add an empty row
    void Button6Click();  // delete the selected row
    void Button10Click(); // open the table; does nothing while its file is missing
    // Whether opening the table now would end in a failure, found without opening it.
    bool openingFailsAtStart() const;
    void Button12Click(); // save the table
    void findNick();      // the next row whose nick holds the text of the find field

    // A download of the table was asked for; the next transfer's end tells how it went.
    void watchDownload();
    void transferEnded(bool ok);

    UnsavedChanges* unsavedChanges() const { return m_changes; }

    // The nick of the selected row, empty when it has none.
    QString selectedNick() const;

    StringGrid* meritGrid = nullptr;
    QPushButton* addRowButton = nullptr;
    QPushButton* deleteRowButton = nullptr;
    QPushButton* openButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* downloadButton = nullptr;
    QPushButton* uploadButton = nullptr;
    QPushButton* creditHistoryButton = nullptr; // the selected member's credit history
    QLabel* statusLabel = nullptr;              // FTP status
    QLineEdit* findEdit = nullptr;              // find a nick, Ctrl+F
    QLabel* downloadedHint = nullptr;           // over the grid: a downloaded file waits to be opened

signals:
    void tableSaved();

protected:
    void makeControls() override;

private:
    AppContext& m_context;
    UnsavedChanges* m_changes;
    bool m_downloadWatched = false;
};
