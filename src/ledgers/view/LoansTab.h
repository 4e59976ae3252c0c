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

    StringGrid* StringGrid4 = nullptr;
    QComboBox* ComboBox3 = nullptr; // member
    DatePicker* DateTimePicker2 = nullptr;
    QLineEdit* Edit22 = nullptr;     // amount
    QLineEdit* Edit23 = nullptr;     // unit
    QLineEdit* Edit24 = nullptr;     // comment
    QPushButton* Button33 = nullptr; // add
    QPushButton* Button34 = nullptr; // delete
    QPushButton* Button35 = nullptr; // open
    QPushButton* Button36 = nullptr; // save
    QPushButton* Button37 = nullptr; // download
    QPushButton* Button38 = nullptr; // upload
    QLabel* Label39 = nullptr;       // FTP status

private:
    void makeControls() override;
    // The member list, the first day and the rights, now and at every change.
    void followState();

    AppContext& m_context;
    std::unique_ptr<LineTable> m_table; // zaym.txt, five lines per entry
    QString m_typedBeforeRefresh;
};
