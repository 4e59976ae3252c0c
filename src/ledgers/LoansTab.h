#pragma once

#include <QWidget>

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
class LoansTab : public QWidget {
    Q_OBJECT
public:
    explicit LoansTab(AppContext& context, QWidget* parent = nullptr);
    ~LoansTab() override;

    void Button33Click(); // add
    void Button34Click(); // delete
    void Button35Click(); // open
    void Button36Click(); // save

    UnsavedChanges* unsavedChanges() const;

    StringGrid* StringGrid4;
    QComboBox* ComboBox3; // member
    DatePicker* DateTimePicker2;
    QLineEdit* Edit22;     // amount
    QLineEdit* Edit23;     // unit
    QLineEdit* Edit24;     // comment
    QPushButton* Button33; // add
    QPushButton* Button34; // delete
    QPushButton* Button35; // open
    QPushButton* Button36; // save
    QPushButton* Button37; // download
    QPushButton* Button38; // upload
    QLabel* Label39;       // FTP status

private:
    AppContext& m_context;
    std::unique_ptr<LineTable> m_table; // zaym.txt, five lines per entry
};
