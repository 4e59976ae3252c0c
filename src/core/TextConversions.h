#pragma once

#include <QDate>
#include <QString>

// General format, up to 15 significant digits, the regional decimal separator.
QString realToText(double value);

// Strict conversions; a failure throws the conversion's own message.
double textToReal(const QString& text);
qint32 textToInt32(const QString& text);
qint64 textToInt64(const QString& text);

// The day in the user's short date format.
QString dateToText(QDate date);
