#pragma once

#include <QDateEdit>

// A date field with a drop-down calendar, shown in the user's short date format.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    DatePicker(const QString& name, QWidget* parent = nullptr);
};
