/*
 * Sets up a date field that starts at today in the regional format and can follow the program's
 * first day.
 */
#include "ui/DatePicker.h"

#include "core/ProgramState.h"
#include "core/Regional.h"

DatePicker::DatePicker(const QString& name, QWidget* parent) : QDateEdit(parent)
{
    setObjectName(name);
    setCalendarPopup(true);
    setDisplayFormat(Regional::current().shortDateFormat());
    setDate(Regional::current().today());
}

bool DatePicker::focusNextPrevChild(bool next)
{
    // Past QDateTimeEdit's own, which keeps Tab inside the date's sections.
    return QWidget::focusNextPrevChild(next); // NOLINT(bugprone-parent-virtual-call)
}

void startAtFirstDay(DatePicker* picker, const ProgramState& state)
{
    // The signal reports only later changes, so a day already known is set here; without one the
    // picker keeps its date.
    if (const std::optional<QDate> day = state.firstDay())
        picker->setDate(*day);
    QObject::connect(&state, &ProgramState::firstDayChanged, picker, &QDateEdit::setDate);
}
