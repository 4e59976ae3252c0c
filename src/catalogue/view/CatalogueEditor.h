#pragma once

#include <QStringList>
#include <QWidget>

#include <array>
#include <utility>

class AppContext;
class DocumentRevision;
class ModelListBox;
class QLabel;
class QLineEdit;
class QStringListModel;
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
    ModelListBox* nameList;
    ModelListBox* valueList; // values, never shown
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
    std::array<std::pair<ModelListBox*, QLineEdit*>, 2> listsWithEdits() const;
    QStringList names() const;
    QStringList values() const;
    bool showsSharedCatalogue() const;
    void showLists(QStringListModel* names, QStringListModel* values);
    void takeOwnLists();

    AppContext& m_context;
    DocumentRevision* m_lists; // moved on by every add, delete and change
    UnsavedChanges* m_changes;
    // The lists once they are no longer the catalogue as read: edited, padded or kept.
    QStringListModel* m_ownNames;
    QStringListModel* m_ownValues;
};
