/*
 * Turns a double into text with up to 15 significant digits, as an independent yardstick for
 * expected results: snprintf does the rounding, and the code then places the separator, zeros and
 * exponent.
 */
#pragma once

#include <QChar>
#include <QString>

#include <cstdio>

// The digits as the C library prints them, laid out by the rules of the general format.
inline QString referenceRealToText(double value, QChar separator)
{
    // Catches negative zero as well, which would otherwise get a minus sign.
    if (value == 0.0)
        return QStringLiteral("0");
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    const QString printed = QString::fromLatin1(buffer);
    const bool negative = printed.startsWith(u'-');
    const qsizetype ePos = printed.indexOf(u'e');
    QString digits = printed.mid(negative ? 1 : 0, ePos - (negative ? 1 : 0)).remove(u'.');
    const int exponent = printed.mid(ePos + 1).toInt();
    // The largest double rounds up to 1.79769313486232E308, which overflows when read. Both
    // strings have 15 digits here, so comparing them as text compares their values.
    if (exponent == 308 && digits > QStringLiteral("179769313486231"))
        digits = QStringLiteral("179769313486231"); // the nearest that reads back
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    QString text = negative ? QStringLiteral("-") : QString();
    // Plain notation for exponents -4 to 14. 1500 has digits "15" and exponent 3, so two zeros
    // follow; 12.5 is split after two digits; 0.00125 has exponent -3 and gets two zeros before
    // "125".
    if (exponent >= -4 && exponent < 15) {
        if (exponent >= 0)
            text += digits.size() <= exponent + 1 ? digits + QString(exponent + 1 - digits.size(), u'0')
                                                  : digits.left(exponent + 1) + separator + digits.mid(exponent + 1);
        else
            text += QStringLiteral("0") + separator + QString(-exponent - 1, u'0') + digits;
        return text;
    }
    text += digits.front();
    if (digits.size() > 1)
        text += separator + digits.mid(1);
    return text + QStringLiteral("E") + QString::number(exponent);
}
