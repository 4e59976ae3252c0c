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

// The completed crafts tab "Выполненный крафт".
class CraftsTab : public QWidget {
    Q_OBJECT
public:
    explicit CraftsTab(AppContext& context, QWidget* parent = nullptr);
    ~CraftsTab() override;

    void Button27Click(); // add
    void Button28Click(); // delete
    void Button29Click(); // open
    void Button30Click(); // save

    UnsavedChanges* unsavedChanges() const;

    StringGrid* StringGrid3;
    DatePicker* DateTimePicker1;
    QComboBox* ComboBox2;  // member
    QLineEdit* Edit3;      // order
    QLineEdit* Edit27;     // quantity
    QPushButton* Button27; // add
    QPushButton* Button28; // delete
    QPushButton* Button29; // open
    QPushButton* Button30; // save
    QPushButton* Button31; // download
    QPushButton* Button32; // upload
    QLabel* Label38;       // FTP status

private:
    AppContext& m_context;
    std::unique_ptr<LineTable> m_table; // zakaz.txt, four lines per entry
};
