#pragma once

#include <QWidget>

class AppContext;
class QLabel;
class QLineEdit;
class QPushButton;
class StringGrid;
class UnsavedChanges;

// The merit-point table tab "Таблица КП".
class LedgerTab : public QWidget {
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

    StringGrid* meritGrid;
    QPushButton* addRowButton;
    QPushButton* deleteRowButton;
    QPushButton* openButton;
    QPushButton* saveButton;
    QPushButton* downloadButton;
    QPushButton* uploadButton;
    QPushButton* creditHistoryButton; // the selected member's credit history
    QLabel* statusLabel;              // FTP status
    QLineEdit* findEdit;              // find a nick, Ctrl+F
    QLabel* downloadedHint;           // over the grid: a downloaded file waits to be opened

signals:
    void tableSaved();

private:
    AppContext& m_context;
    UnsavedChanges* m_changes;
    bool m_downloadWatched = false;
};
