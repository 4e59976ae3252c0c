/*
 * Checks the conversions between text and reals, integers and dates, using fixed rows and sweeps
 * of pseudo-random doubles. Qt Test runs a slot once per row of the slot with the same name plus
 * _data, and a row carries the input and the expected outcome. Apart from the integer slot, the
 * slots first put a FixedRegional in force through a ScopedRegional, since the decimal separator
 * and the date format come from there. The sweeps have no rows: one compares the output with a
 * reference implementation, the other feeds the written text back into the reader.
 */
#include "support/ReferenceRealText.h"
#include "support/TestMain.h"

#include "core/Failure.h"
#include "core/Regional.h"
#include "core/TextConversions.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <limits>

class TextConversionsTest : public QObject {
    Q_OBJECT
private slots:
    void realToText_data();
    void realToText();
    void realToTextAgreesWithPrintedDigits();
    void realToTextReadsBack();
    void textToReal_data();
    void textToReal();
    void textToRealFailure_data();
    void textToRealFailure();
    void textToInteger_data();
    void textToInteger();
    void dateToText();
};

// The rows fix a form of at most 15 significant digits without trailing zeros. 0.0001 is still
// written out while 1.5E-5 takes an exponent; at the upper end the change comes at 1E15.
void TextConversionsTest::realToText_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    const QChar comma = u',';
    QTest::newRow("zero") << comma << 0.0 << "0";
    QTest::newRow("negative zero") << comma << -0.0 << "0";
    QTest::newRow("1E15") << comma << 1e15 << "1E15";
    QTest::newRow("just below 1E15") << comma << 999999999999999.0 << "999999999999999";
    QTest::newRow("1.5E-5") << comma << 1.5e-5 << "1,5E-5";
    QTest::newRow("0.0001 stays fixed") << comma << 0.0001 << "0,0001";
    // The sum is stored as 0.30000000000000004; rounding to 15 digits removes the stray end.
    QTest::newRow("0.1 + 0.2") << comma << 0.1 + 0.2 << "0,3";
    QTest::newRow("-2.5") << comma << -2.5 << "-2,5";
    QTest::newRow("18 digits") << comma << 123456789012345678.0 << "1,23456789012346E17";
    QTest::newRow("three tenths") << comma << 0.1 * 3 << "0,3";
    QTest::newRow("integer") << comma << 7.0 << "7";
    QTest::newRow("1.5") << comma << 1.5 << "1,5";
    // Rounding to 15 digits carries into a sixteenth, so the choice between fixed and exponent
    // form must follow the rounded value, not the input.
    QTest::newRow("rounds up to 1E15") << comma << 999999999999999.9 << "1E15";
    QTest::newRow("big negative exponent") << comma << -2.5e-300 << "-2,5E-300";
    QTest::newRow("one digit exponent form") << comma << 3e20 << "3E20";
    QTest::newRow("point separator") << QChar(u'.') << 1.5 << "1.5";
    QTest::newRow("point, small") << QChar(u'.') << 1.5e-5 << "1.5E-5";
    QTest::newRow("not a number") << comma << std::numeric_limits<double>::quiet_NaN() << "NAN";
    QTest::newRow("infinity") << comma << -std::numeric_limits<double>::infinity() << "-INF";
    // 15 digits would round above the largest double
    QTest::newRow("largest double") << comma << std::numeric_limits<double>::max() << "1,79769313486231E308";
    // The largest double is 1.7976931348623157E308. Rounded to 15 digits it would end in 232 and
    // overflow when read, so the text ends in 231 for either sign.
    QTest::newRow("-largest double") << comma << -std::numeric_limits<double>::max() << "-1,79769313486231E308";
    QTest::newRow("rounds to the largest text") << comma << 1.79769313486231e308 << "1,79769313486231E308";
    QTest::newRow("smallest subnormal") << comma << std::numeric_limits<double>::denorm_min() << "4,94065645841247E-324";
}

void TextConversionsTest::realToText()
{
    QFETCH(QChar, separator);
    QFETCH(double, value);
    QFETCH(QString, text);
    // Declared before the scope that uses it, so it is destroyed after it.
    const FixedRegional regional(separator, QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22));
    const ScopedRegional scope(regional);
    // The leading :: is needed: inside the class the plain name means the slot, which takes no
    // arguments.
    QCOMPARE(::realToText(value), text);
}

void TextConversionsTest::realToTextAgreesWithPrintedDigits()
{
    const FixedRegional regional(u',', QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22));
    const ScopedRegional scope(regional);
    std::mt19937_64 random(2212);
    for (int i = 0; i < 200000; ++i) {
        double value;
        // Even rounds take any bit pattern, which spreads the values over the whole exponent
        // range. Odd rounds divide a whole number from -1000000000 to 1000000000 by 10^0 to 10^11:
        // 123456 with 2 places gives 1234.56.
        if (i % 2 == 0) {
            const quint64 bits = random();
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value))
                continue;
        } else {
            // sums as a ledger holds them: decimals of a few places, small and large
            value = double(std::int64_t(random() % 2000000001) - 1000000000) / std::pow(10.0, double(random() % 12));
        }
        // The reference gets its separator as an argument, which has to match the one in the
        // regional above.
        QCOMPARE(::realToText(value), referenceRealToText(value, u','));
    }
}

// Every finite double, written and read again, is a finite double within one unit of the
// text's 15th significant digit.
void TextConversionsTest::realToTextReadsBack()
{
    const FixedRegional regional(u',', QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22));
    const ScopedRegional scope(regional);
    using Limits = std::numeric_limits<double>;
    std::vector<double> values = {Limits::max(), Limits::min(), Limits::denorm_min(), Limits::epsilon(),
        1.797693134862315e308, 9.999999999999995e307, 1e308, 1e-308, 2.5e-320};
    // Both loop variables are doubles, as one declaration covers them; i still counts exactly at
    // this size.
    for (double below = Limits::max(), i = 0; i < 200; ++i) // the doubles just below the largest
        values.push_back(below = std::nextafter(below, 0.0));
    std::mt19937_64 random(1608);
    for (int i = 0; i < 100000; ++i) {
        quint64 bits = random();
        // The mask keeps the sign and the 52 mantissa bits and clears the exponent. Random
        // patterns alone would have a zero exponent only about once in 2048.
        if (i % 4 == 0)
            bits &= 0x800FFFFFFFFFFFFFull; // a subnormal
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value))
            values.push_back(value);
    }
    // The count is taken before the loop, which makes the vector grow. Some of the random values
    // are negative already, so their mirror images are positive.
    const std::size_t positive = values.size();
    for (std::size_t i = 0; i < positive; ++i)
        values.push_back(-values[i]);

    for (const double value : values) {
        const QString text = ::realToText(value);
        double readBack = 0.0;
        try {
            readBack = ::textToReal(text);
        } catch (const Failure& failure) {
            QFAIL(qPrintable(failure.message()));
        }
        QVERIFY2(std::isfinite(readBack), qPrintable(text));
        // Equal values need no tolerance, and this also keeps zeros away from the logarithm below.
        if (readBack == value)
            continue;
        // For 1234.5 the logarithm rounds down to 3, so the unit is 10^(3-14) = 1E-11. Below about
        // 1E-309 the unit itself underflows to 0, and only an exact match, caught above, can pass.
        const double unit = std::pow(10.0, std::floor(std::log10(std::abs(value))) - 14);
        QVERIFY2(std::abs(readBack - value) < unit, qPrintable(text));
    }
}

void TextConversionsTest::textToReal_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    const QChar comma = u',';
    QTest::newRow("comma") << comma << "1,50" << 1.5;
    QTest::newRow("leading zeros") << comma << "007" << 7.0;
    QTest::newRow("blanks around") << comma << "  -2,5  " << -2.5;
    QTest::newRow("plus sign") << comma << "+3" << 3.0;
    QTest::newRow("exponent") << comma << "1,5E-5" << 1.5e-5;
    QTest::newRow("lower exponent") << comma << "2e3" << 2000.0;
    // Either side of the separator may be empty, but not both: a lone separator is among the
    // failures.
    QTest::newRow("separator first") << comma << ",5" << 0.5;
    QTest::newRow("separator last") << comma << "5," << 5.0;
    QTest::newRow("point") << QChar(u'.') << "0.1" << 0.1;
    QTest::newRow("tiny is zero") << comma << "1E-400" << 0.0;
    // one number too small for a double, every spelling zero
    QTest::newRow("tiny without exponent") << comma << "0," + QString(400, u'0') + "1" << 0.0;
    QTest::newRow("tiny, negative, blanks") << comma << " -0," + QString(400, u'0') + "25 " << 0.0;
    // The size of the whole number counts, not the exponent alone: this is 1E-327, nearer to zero
    // than to the smallest subnormal.
    QTest::newRow("tiny with a large mantissa") << comma << "1000E-330" << 0.0;
    QTest::newRow("tiny below a subnormal") << comma << "2E-324" << 0.0;
    // The exponent has 20 digits and does not fit a 64-bit integer, yet the outcome is still zero
    // and not a failure.
    QTest::newRow("tiny, exponent beyond any") << comma << "5E-99999999999999999999" << 0.0;
    QTest::newRow("tiny, digits and exponent") << comma << "0,0001E-400" << 0.0;
    QTest::newRow("a subnormal is kept") << comma << "4,94065645841247E-324" << std::numeric_limits<double>::denorm_min();
    QTest::newRow("largest text") << comma << "1,79769313486231E308" << 1.79769313486231e308;
    // The 1 stands in decimal place 301, so the value is 1E-301 times 1E310, or 1E9. An exponent
    // above 308 alone is no overflow.
    QTest::newRow("leading zeros, big exponent") << comma << "0," + QString(300, u'0') + "1E310" << 1e9;
}

void TextConversionsTest::textToReal()
{
    QFETCH(QChar, separator);
    QFETCH(QString, text);
    QFETCH(double, value);
    const FixedRegional regional(separator, QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22));
    const ScopedRegional scope(regional);
    // For doubles QCOMPARE allows a relative error of about 1E-12. Where zero is expected, only
    // zero passes.
    QCOMPARE(::textToReal(text), value);
}

void TextConversionsTest::textToRealFailure_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");
    const QChar comma = u',';
    QTest::newRow("empty") << comma << "";
    QTest::newRow("blanks only") << comma << "   ";
    QTest::newRow("point under comma") << comma << "1.5";
    QTest::newRow("comma under point") << QChar(u'.') << "1,5";
    QTest::newRow("two separators") << comma << "1,2,3";
    QTest::newRow("letters after") << comma << "12abc";
    QTest::newRow("exponent without digits") << comma << "1E";
    QTest::newRow("sign only") << comma << "-";
    QTest::newRow("overflow") << comma << "1E400";
    QTest::newRow("overflow without exponent") << comma << "1" + QString(400, u'0');
    QTest::newRow("overflow with a small mantissa") << comma << "0,001E312";
    // This is the text plain rounding would give for the largest double. It lies beyond the range,
    // which is why realToText() must not write it.
    QTest::newRow("15 digits above the largest") << comma << "1,79769313486232E308";
    QTest::newRow("overflow, exponent beyond any") << comma << "1E99999999999999999999";
    QTest::newRow("separator only") << comma << ",";
}

void TextConversionsTest::textToRealFailure()
{
    QFETCH(QChar, separator);
    QFETCH(QString, text);
    const FixedRegional regional(separator, QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22));
    const ScopedRegional scope(regional);
    try {
        ::textToReal(text);
        // Reached only if the call above did not throw. QFAIL records the failure and returns; it
        // throws nothing the handler below could catch.
        QFAIL("no failure");
    } catch (const Failure& failure) {
        // The message quotes the text as it was passed in, with its blanks.
        QCOMPARE(failure.message(), QStringLiteral("'%1' is not a valid floating point value").arg(text));
    }
}

// Where an ok column is false, the value beside it is a filler that the test does not compare.
void TextConversionsTest::textToInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok32");
    QTest::addColumn<qint64>("value32");
    QTest::addColumn<bool>("ok64");
    QTest::addColumn<qint64>("value64");
    QTest::newRow("leading blank") << " 12" << true << 12LL << true << 12LL;
    // Unlike the reals, integers accept blanks in front only.
    QTest::newRow("trailing blank") << "12 " << false << 0LL << false << 0LL;
    QTest::newRow("dollar hex") << "$1F" << true << 31LL << true << 31LL;
    QTest::newRow("0x hex") << "0x1f" << true << 31LL << true << 31LL;
    QTest::newRow("x hex") << "X1f" << true << 31LL << true << 31LL;
    QTest::newRow("negative hex") << "-$10" << true << -16LL << true << -16LL;
    QTest::newRow("2^31") << "2147483648" << false << 0LL << true << 2147483648LL;
    QTest::newRow("-2^31") << "-2147483648" << true << -2147483648LL << true << -2147483648LL;
    // Eight hex digits fill 32 bits, so the narrow conversion takes them as a bit pattern and
    // gives -1, while the wide one has room for 4294967295.
    QTest::newRow("32-bit hex pattern") << "$FFFFFFFF" << true << -1LL << true << 4294967295LL;
    QTest::newRow("2^63") << "9223372036854775808" << false << 0LL << false << 0LL;
    QTest::newRow("-2^63") << "-9223372036854775808" << false << 0LL << true << std::numeric_limits<qint64>::min();
    QTest::newRow("leading zeros") << "000123" << true << 123LL << true << 123LL;
    QTest::newRow("empty") << "" << false << 0LL << false << 0LL;
    QTest::newRow("sign only") << "-" << false << 0LL << false << 0LL;
    QTest::newRow("prefix only") << "$" << false << 0LL << false << 0LL;
    QTest::newRow("decimal point") << "1.0" << false << 0LL << false << 0LL;
    QTest::newRow("plus") << "+5" << true << 5LL << true << 5LL;
    QTest::newRow("letter") << "12a" << false << 0LL << false << 0LL;
}

void TextConversionsTest::textToInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, ok32);
    QFETCH(qint64, value32);
    QFETCH(bool, ok64);
    QFETCH(qint64, value64);
    const QString failureText = QStringLiteral("'%1' is not a valid integer value").arg(text);
    try {
        const qint32 value = textToInt32(text);
        // Getting here means nothing was thrown, which is wrong for a row that expects a failure.
        QVERIFY2(ok32, "32-bit conversion should fail");
        QCOMPARE(qint64(value), value32);
    } catch (const Failure& failure) {
        QVERIFY2(!ok32, qPrintable(failure.message()));
        QCOMPARE(failure.message(), failureText);
    }
    try {
        const qint64 value = textToInt64(text);
        QVERIFY2(ok64, "64-bit conversion should fail");
        QCOMPARE(value, value64);
    } catch (const Failure& failure) {
        QVERIFY2(!ok64, qPrintable(failure.message()));
        QCOMPARE(failure.message(), failureText);
    }
}

void TextConversionsTest::dateToText()
{
    const FixedRegional dotted(u',', QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22));
    {
        // The inner block ends this scope before the next regional is put in force. The converted
        // date differs from the one in the regional, so a mix-up of the two would show.
        const ScopedRegional scope(dotted);
        QCOMPARE(::dateToText(QDate(2026, 3, 7)), QStringLiteral("07.03.2026"));
    }
    const FixedRegional slashed(u'.', QStringLiteral("M/d/yyyy"), QDate(2026, 12, 22));
    const ScopedRegional scope(slashed);
    QCOMPARE(::dateToText(QDate(2026, 3, 7)), QStringLiteral("3/7/2026"));
}

TEVRIN_TEST_MAIN(TextConversionsTest)
#include "test_text_conversions.moc"
