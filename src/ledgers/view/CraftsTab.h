#pragma once

#include "ui/DeferredPage.h"

#include <memory>

class AppContext;
class LineTable;
class DatePicker;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StringGrid;
class UnsavedChanges;

// The completed crafts tab "Выполненный крафт".
class CraftsTab : public DeferredPage {
    Q_OBJECT
public:
    explicit CraftsTab(AppContext& context, QWidget* parent = nullptr);
    ~CraftsTab() override;

    void Button27Click(); // add
    void Button28Click(); // delete
    void Button29Click(); // open
    void Button30Click(); // save

    UnsavedChanges* unsavedChanges() const;

    StringGrid* craftsGrid = nullptr;
    DatePicker* datePicker = nullptr;
    QComboBox* memberBox = nullptr;        // member
    QLineEdit* orderEdit = nullptr;        // order
    QLineEdit* quantityEdit = nullptr;     // quantity
    QPushButton* addButton = nullptr;      // add
    QPushButton* deleteButton = nullptr;   // delete
    QPushButton* openButton = nullptr;     // open
    QPushButton* saveButton = nullptr;     // save
    QPushButton* downloadButton = nullptr; // download
    QPushButton* uploadButton = nullptr;   // upload
    QLabel* statusLabel = nullptr;         // FTP status

private:
    void makeControls() override;
    // The member list, the first day and the rights, now and at every change.
    void followState();

    AppContext& m_context;
    std::unique_ptr<LineTable> m_table; // zakaz.txt, four lines per entry
};
