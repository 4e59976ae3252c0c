/*
 * Converts numbers and dates to text and back, with the decimal separator and date format of
 * Regional::current(). Real numbers pass through std::to_chars and std::from_chars, which know
 * only the point, so realToText() puts the separator in and textToReal() swaps it for a point.
 * Both integer readers share one template that differs only in width. Text that is no number, or
 * is too large for the type, throws a Failure quoting the whole text.
 */
#include "core/TextConversions.h"

#include "core/Failure.h"
#include "core/Regional.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {

// A double holds any decimal of 15 digits faithfully, and rounding to 15 hides binary noise: 0.1 +
// 0.2 prints as 0.3. The same number is the limit for plain notation.
constexpr int significantDigits = 15;

Failure notAReal(const QString& text)
{
    return Failure(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

Failure notAnInteger(const QString& text)
{
    return Failure(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

// Only 0 to 9, unlike QChar::isDigit(), which accepts the digits of other scripts; callers
// subtract u'0' or cast the character to char.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int hexValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Decimal values keep the signed range; hexadecimal ones are a bit pattern of the width.
template <typename Signed>
Signed textToInteger(const QString& text)
{
    using Unsigned = std::make_unsigned_t<Signed>;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';

    bool hex = false;
    // The prefixes $, x and 0x all mean hexadecimal, and a sign may stand before them. A prefix
    // with nothing after it is refused below.
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n)
        throw notAnInteger(text);

    const int base = hex ? 16 : 10;
    // The negative range reaches one further: for 32 bits the limit is 2147483647, or 2147483648
    // after a minus. Hexadecimal may fill all the bits, so $FFFFFFFF is accepted and becomes -1.
    const Unsigned limit = hex ? std::numeric_limits<Unsigned>::max()
                               : static_cast<Unsigned>(std::numeric_limits<Signed>::max()) + (negative ? 1 : 0);
    Unsigned magnitude = 0;
    for (; i < n; ++i) {
        const int digit = hex ? hexValue(text[i]) : (isDigit(text[i]) ? text[i].unicode() - u'0' : -1);
        if (digit < 0)
            throw notAnInteger(text);
        // Tests before multiplying, so the product cannot wrap around. With the limit 2147483647
        // and 214748364 read so far, a digit 7 passes (2147483640 / 10 = 214748364) and an 8 does
        // not (2147483639 / 10 = 214748363).
        if (magnitude > (limit - static_cast<Unsigned>(digit)) / base)
            throw notAnInteger(text);
        magnitude = magnitude * base + static_cast<Unsigned>(digit);
    }
    // Negated as unsigned, because the lowest value has no positive counterpart in the signed
    // type: 2147483648 stays the same bit pattern and becomes -2147483648.
    const Unsigned result = negative ? static_cast<Unsigned>(Unsigned(0) - magnitude) : magnitude;
    return static_cast<Signed>(result);
}

// Near the largest double, 15 digits can round above it, and such a text would never read
// back; the next 15-digit decimal towards zero does.
void keepBelowLargestDouble(const char* printed, const char* printedEnd, char* digits, int digitCount)
{
    double readBack = 0.0;
    if (std::from_chars(printed, printedEnd, readBack).ec != std::errc::result_out_of_range)
        return;
    // Takes one from the last digit and borrows through zeros, so ...20 becomes ...19. The largest
    // double rounds to 1.79769313486232E308, which is out of range, and comes out as
    // 1.79769313486231E308.
    for (int i = digitCount - 1; i >= 0; --i) {
        if (digits[i] != '0') {
            --digits[i];
            return;
        }
        digits[i] = '9';
    }
}

} // namespace

QString realToText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Catches negative zero too, which would otherwise print with a minus sign.
    if (value == 0.0)
        return QStringLiteral("0");

    // Round to 15 significant digits first; the exponent of the rounded value picks the notation.
    // std::to_chars, not printf: printf follows the C locale, which Qt sets from the system on
    // Linux (a comma in Russian), and parses its format at every call; a counting formats a
    // cell per member.
    char printed[64];
    const auto [printedEnd, error] =
        std::to_chars(printed, printed + sizeof printed, value, std::chars_format::scientific, significantDigits - 1);
    Q_ASSERT(error == std::errc());
    const char* p = printed;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[significantDigits] = {};
    int digitCount = 0;
    for (; p < printedEnd && *p != 'e'; ++p)
        if (*p != '.')
            digits[digitCount++] = *p;
    int exponent = 0;
    ++p; // 'e'
    // std::from_chars does not accept a leading plus, and the exponent is printed as "e+03".
    if (p < printedEnd && *p == '+')
        ++p;
    std::from_chars(p, printedEnd, exponent);
    // Only at exponent 308 can out of range mean too large; a tiny value could fail the same way.
    // It runs before the trailing zeros are cut, as the borrow needs all 15 digits.
    if (exponent == std::numeric_limits<double>::max_exponent10)
        keepBelowLargestDouble(printed, printedEnd, digits, digitCount);
    while (digitCount > 1 && digits[digitCount - 1] == '0')
        --digitCount;

    const char16_t separator = Regional::current().decimalSeparator().unicode();
    char16_t text[64];
    int length = 0;
    const auto put = [&](char16_t c) { text[length++] = c; };
    if (negative)
        put(u'-');
    // Plain notation covers exponents -4 to 14. 1234.5 has the digits 12345 and exponent 3, so
    // four digits go before the separator; 1200 keeps only the digits 12 and is filled up with
    // zeros. 999999999999999.9 rounds to exponent 15 and prints as 1E15.
    if (exponent >= -4 && exponent < significantDigits) {
        if (exponent >= 0) {
            const int integerDigits = exponent + 1;
            for (int i = 0; i < integerDigits; ++i)
                put(i < digitCount ? char16_t(digits[i]) : u'0');
            if (digitCount > integerDigits) {
                put(separator);
                for (int i = integerDigits; i < digitCount; ++i)
                    put(char16_t(digits[i]));
            }
        } else {
            put(u'0');
            put(separator);
            // 0.00012 has exponent -4, which gives three zeros after the separator and then 12.
            for (int i = 0; i < -exponent - 1; ++i)
                put(u'0');
            for (int i = 0; i < digitCount; ++i)
                put(char16_t(digits[i]));
        }
    } else {
        put(char16_t(digits[0]));
        if (digitCount > 1) {
            put(separator);
            for (int i = 1; i < digitCount; ++i)
                put(char16_t(digits[i]));
        }
        put(u'E');
        if (exponent < 0)
            put(u'-');
        char exponentText[8] = {};
        const auto written = std::to_chars(exponentText, exponentText + sizeof exponentText, std::abs(exponent));
        for (const char* e = exponentText; e < written.ptr; ++e)
            put(char16_t(*e));
    }
    return QString(reinterpret_cast<const QChar*>(text), length);
}

double textToReal(const QString& text)
{
    const QChar separator = Regional::current().decimalSeparator();
    qsizetype i = 0;
    const qsizetype n = text.size();
    QByteArray plain;
    while (i < n && text[i] == u' ')
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        plain += static_cast<char>(text[i++].unicode());
    int mantissaDigits = 0;
    bool seenSeparator = false;
    // The decimal order of the first non-zero digit, before the exponent; tells a number too
    // small for a double from one too large.
    qint64 integerDigits = 0;
    std::optional<qint64> firstNonZero;
    for (; i < n; ++i) {
        if (isDigit(text[i])) {
            plain += static_cast<char>(text[i].unicode());
            if (!firstNonZero && text[i] != u'0')
                firstNonZero = mantissaDigits;
            ++mantissaDigits;
            if (!seenSeparator)
                ++integerDigits;
        } else if (text[i] == separator && !seenSeparator) {
            plain += '.';
            seenSeparator = true;
        } else {
            // Stops at the first other character, a second separator included; unless an exponent
            // or closing spaces follow, the check for the end of the text refuses it.
            break;
        }
    }
    if (mantissaDigits == 0)
        throw notAReal(text);
    qint64 exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        plain += 'e';
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            negativeExponent = text[i] == u'-';
            plain += static_cast<char>(text[i++].unicode());
        }
        int exponentDigits = 0;
        constexpr qint64 FarBeyondAnyDouble = 1'000'000'000;
        for (; i < n && isDigit(text[i]); ++i, ++exponentDigits) {
            plain += static_cast<char>(text[i].unicode());
            // Capped so that a long row of digits cannot overflow. Only the estimate of the size
            // below uses this value; the conversion itself reads all digits from plain.
            exponent = std::min(exponent * 10 + (text[i].unicode() - u'0'), FarBeyondAnyDouble);
        }
        if (exponentDigits == 0)
            throw notAReal(text);
        if (negativeExponent)
            exponent = -exponent;
    }
    while (i < n && text[i] == u' ')
        ++i;
    if (i != n)
        throw notAReal(text);

    const char* first = plain.constData();
    if (*first == '+')
        ++first;
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, plain.constData() + plain.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Out of range with a non-zero digit: below 1 it is too small for a double, and zero.
        const qint64 order = integerDigits - 1 - firstNonZero.value_or(0) + exponent;
        if (order >= 0)
            throw notAReal(text);
        return 0.0;
    }
    if (error != std::errc() || end != plain.constData() + plain.size())
        throw notAReal(text);
    return value;
}

qint32 textToInt32(const QString& text)
{
    return textToInteger<qint32>(text);
}

qint64 textToInt64(const QString& text)
{
    return textToInteger<qint64>(text);
}

QString dateToText(QDate date)
{
    // An invalid date gives an empty string.
    return date.toString(Regional::current().shortDateFormat());
}
