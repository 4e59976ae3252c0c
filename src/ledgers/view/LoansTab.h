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

// The loans tab "Займ".
class LoansTab : public DeferredPage {
    Q_OBJECT
public:
    explicit LoansTab(AppContext& context, QWidget* parent = nullptr);
    ~LoansTab() override;

    void Button33Click(); // add
    void Button34Click(); // delete
    void Button35Click(); // open
    void Button36Click(); // save

    UnsavedChanges* unsavedChanges() const;

    StringGrid* loansGrid = nullptr;
    QComboBox* memberBox = nullptr; // member
    DatePicker* datePicker = nullptr;
    QLineEdit* amountEdit = nullptr;       // amount
    QLineEdit* unitEdit = nullptr;         // unit
    QLineEdit* commentEdit = nullptr;      // comment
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
    std::unique_ptr<LineTable> m_table; // zaym.txt, five lines per entry
    QString m_typedBeforeRefresh;
};
