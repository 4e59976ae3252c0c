#pragma once

#include <QDateEdit>

class ProgramState;

// A date field with a drop-down calendar, shown in the user's short date format.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    DatePicker(const QString& name, QWidget* parent = nullptr);

protected:
    // Tab leaves the field, as it does everywhere else; the arrow keys move between day,
    // month and year.
    bool focusNextPrevChild(bool next) override;
};

// The picker shows the program's first day, now if it is known and whenever it is set.
void startAtFirstDay(DatePicker* picker, const ProgramState& state);
