#pragma once

#include <QWidget>

class AppContext;
class DatePicker;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StringGrid;

// The completed crafts tab "Выполненный крафт".
class CraftsTab : public QWidget {
    Q_OBJECT
public:
    explicit CraftsTab(AppContext& context, QWidget* parent = nullptr);

    StringGrid* StringGrid3;
    DatePicker* DateTimePicker1;
    QComboBox* ComboBox2; // member
    QLineEdit* Edit3;     // order
    QLineEdit* Edit27;    // quantity
    QPushButton* Button27; // add
    QPushButton* Button28; // delete
    QPushButton* Button29; // open
    QPushButton* Button30; // save
    QPushButton* Button31; // download
    QPushButton* Button32; // upload
    QLabel* Label38;       // FTP status

private:
    AppContext& m_context;
};
