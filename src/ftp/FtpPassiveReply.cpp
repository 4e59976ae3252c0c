/*
 * Finds the data port in the server's answer to a passive-mode command, in the extended and the
 * older form. Each parser checks the reply code, joins the text lines so the match may sit on any
 * of them, and passes the number through one range check.
 */
#include "ftp/FtpPassiveReply.h"

#include <QRegularExpression>

namespace {

std::optional<quint16> portOf(uint value)
{
    // Five digits can spell up to 99999, and a bare cast would wrap 65537 to port 1.
    if (value == 0 || value > 65535)
        return std::nullopt;
    return quint16(value);
}

} // namespace

std::optional<quint16> extendedPassivePort(const FtpReply& reply)
{
    if (reply.code != 229)
        return std::nullopt;
    // The delimiter is any printable character, the same four times around the port.
    static const QRegularExpression pattern(QStringLiteral("\\(([!-~])\\1\\1(\\d{1,5})\\1\\)"));
    const QRegularExpressionMatch match = pattern.match(reply.lines.join(u' '));
    if (!match.hasMatch())
        return std::nullopt;
    return portOf(match.captured(2).toUInt());
}

std::optional<quint16> passivePort(const FtpReply& reply)
{
    if (reply.code != 227)
        return std::nullopt;
    static const QRegularExpression pattern(
        QStringLiteral("(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3})"));
    const QRegularExpressionMatch match = pattern.match(reply.lines.join(u' '));
    if (!match.hasMatch())
        return std::nullopt;
    const uint high = match.captured(5).toUInt();
    const uint low = match.captured(6).toUInt();
    if (high > 255 || low > 255)
        return std::nullopt;
    // The port comes as two bytes, high one first: "25,46" gives 25 * 256 + 46 = 6446.
    return portOf(high * 256 + low);
}
