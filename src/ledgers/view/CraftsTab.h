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

    StringGrid* StringGrid3 = nullptr;
    DatePicker* DateTimePicker1 = nullptr;
    QComboBox* ComboBox2 = nullptr;  // member
    QLineEdit* Edit3 = nullptr;      // order
    QLineEdit* Edit27 = nullptr;     // quantity
    QPushButton* Button27 = nullptr; // add
    QPushButton* Button28 = nullptr; // delete
    QPushButton* Button29 = nullptr; // open
    QPushButton* Button30 = nullptr; // save
    QPushButton* Button31 = nullptr; // download
    QPushButton* Button32 = nullptr; // upload
    QLabel* Label38 = nullptr;       // FTP status

private:
    void makeControls() override;
    // The member list, the first day and the rights, now and at every change.
    void followState();

    AppContext& m_context;
    std::unique_ptr<LineTable> m_table; // zakaz.txt, four lines per entry
};
