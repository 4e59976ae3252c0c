#pragma once

#include "core/Failure.h"

#include <QDate>
#include <QString>

// General format, up to 15 significant digits, the regional decimal separator.
QString realToText(double value);

// Strict conversions; a failure throws the conversion's own message.
double textToReal(const QString& text);
qint32 textToInt32(const QString& text);
qint64 textToInt64(const QString& text);

// A number typed into a field: a failure says `refusal` (the field and what it takes) and never
// repeats the text, which may be a masked one.
template <typename Number>
Number fieldNumber(Number (*convert)(const QString&), const QString& text, const QString& refusal)
{
    try {
        return convert(text);
    } catch (const Failure&) {
        throw Failure(refusal);
    }
}

// The day in the user's short date format.
QString dateToText(QDate date);
