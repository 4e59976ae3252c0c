#pragma once

#include <QWidget>

#include <array>
#include <utility>

class AppContext;
class DocumentRevision;
class ListBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class UnsavedChanges;

// The catalogue editor "Список ресов".
class CatalogueEditor : public QWidget {
    Q_OBJECT
public:
    explicit CatalogueEditor(AppContext& context, QWidget* parent = nullptr);

    // The settings tab's "Редактор ресурсов": show the window, then load both lists.
    void showAndLoad();

    // Edits of the lists since the last open or save; only who may save them is asked about them.
    UnsavedChanges* unsavedChanges() const { return m_changes; }

    QLabel* nameLabel;
    QLabel* valueLabel;
    QLineEdit* nameEdit;
    QLineEdit* valueEdit;
    ListBox* nameList;
    ListBox* valueList; // values, never shown
    QPushButton* openButton;
    QPushButton* saveButton;
    QPushButton* downloadButton;
    QPushButton* uploadButton;
    QPushButton* addButton;
    QPushButton* deleteButton;
    QPushButton* changeButton;
    QLabel* statusLabel; // FTP status

    void ListBox1Click();
    void ListBox2Click();
    void Button1Click(); // open: both lists from the two files
    void Button2Click(); // save: both lists into the two files
    void Button5Click(); // add
    void Button6Click(); // delete
    void Button7Click(); // change

protected:
    // Closing hides the window, but unsaved edits are settled first.
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void connectHandlers();
    // The entry at `row` of both lists into the edits, with both lists selecting it.
    void showEntry(int row);
    void appendEntry();
    // Each list with the edit that shows its item: names with nameEdit, values with valueEdit.
    std::array<std::pair<QListWidget*, QLineEdit*>, 2> listsWithEdits() const;

    AppContext& m_context;
    DocumentRevision* m_lists; // moved on by every add, delete and change
    UnsavedChanges* m_changes;
};
