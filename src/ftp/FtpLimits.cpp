/*
 * Turns waits and byte limits into the short Russian texts used in messages.
 */
#include "ftp/FtpLimits.h"

QString secondsText(int ms)
{
    QString number = QString::number(ms / 1000.0, 'g', 6);
    number.replace(u'.', u',');
    return number + QStringLiteral(" с");
}

QString sizeText(qint64 bytes)
{
    constexpr qint64 Kilo = 1024;
    // Only exact multiples move up a unit: 1536 bytes stays "1536 байт" and is not rounded.
    if (bytes >= Kilo * Kilo && bytes % (Kilo * Kilo) == 0)
        return QStringLiteral("%1 МБ").arg(bytes / (Kilo * Kilo));
    if (bytes >= Kilo && bytes % Kilo == 0)
        return QStringLiteral("%1 КБ").arg(bytes / Kilo);
    return QStringLiteral("%1 байт").arg(bytes);
}
