/*
 * Checks the conversion between text and code page 1251 in both directions. A table of cases pins
 * the rules: one byte for each code point, and a question mark for what the code page cannot hold.
 * Sweeps then compare all 256 bytes, and the characters up to U+FFFF except surrogates, with two
 * outside references, Qt's own codec and the Windows functions. Where a reference is not available
 * its tests skip themselves, so the table and the round trip are what runs everywhere.
 */
#include "support/TestMain.h"

#include "core/Cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

class Cp1251Test : public QObject {
    Q_OBJECT
private slots:
    void everyByteSurvivesReadAndWrite();
    void encodesOneBytePerCodePoint_data();
    void encodesOneBytePerCodePoint();
    void decodesEveryByteAsTheCodec();
    void encodesEveryCharacterAsTheCodec();
    void decodesEveryByteAsWindows();
    void encodesEveryCharacterAsWindows();
};

namespace {

QByteArray everyByte()
{
    QByteArray bytes(256, '\0');
    // The counter is an int because an 8-bit one would wrap before reaching 256.
    for (int byte = 0; byte < 256; ++byte)
        bytes[byte] = static_cast<char>(byte);
    return bytes;
}

bool isSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

} // namespace

void Cp1251Test::everyByteSurvivesReadAndWrite()
{
    const QString text = fromCp1251(everyByte());
    QCOMPARE(text.size(), 256);
    // Windows-1251 assigns no character to byte 0x98, yet it must not decode to the replacement
    // character, or the way back would lose it.
    QVERIFY(!text.contains(QChar(QChar::ReplacementCharacter)));
    QCOMPARE(toCp1251(text), everyByte());
}

void Cp1251Test::encodesOneBytePerCodePoint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // Builds text from raw UTF-16 units, so that lone surrogates and invisible characters can be
    // written down plainly.
    const auto units = [](std::initializer_list<char16_t> list) {
        QString text;
        for (char16_t unit : list)
            text += QChar(unit);
        return text;
    };
    // The bytes are split into two literals because a hex escape takes every hex digit that
    // follows: "\xB95" would be read as one escape.
    QTest::newRow("Cyrillic, no. sign, euro") << QStringLiteral("Ёжик №5 €")
                                              << QByteArray("\xA8\xE6\xE8\xEA \xB9"
                                                            "5 \x88");
    QTest::newRow("zero width space, CJK, byte 26") << units({0x200B, 0x4E00, 0x1A}) << QByteArray("??\x1A");
    QTest::newRow("byte order mark and word joiner") << units({u'a', 0xFEFF, 0x2060, u'b'}) << QByteArray("a??b");
    QTest::newRow("soft hyphen is in the code page") << units({u'a', 0x00AD, u'b'})
                                                     << QByteArray("a\xAD"
                                                                   "b");
    QTest::newRow("combining accent") << units({0x0435, 0x0301}) << QByteArray("\xE5?");
    // The length is given because the text starts with a NUL, where a plain literal would end.
    QTest::newRow("controls kept") << units({0x00, 0x09, 0x1A, 0x7F, 0x98}) << QByteArray("\0\t\x1A\x7F\x98", 5);
    QTest::newRow("C1 control other than 0x98") << units({0x0081}) << QByteArray("?");
    QTest::newRow("surrogate pair is one code point") << QStringLiteral("a😀b") << QByteArray("a?b");
    QTest::newRow("lone high surrogate") << units({u'a', 0xD83D, u'b'}) << QByteArray("a?b");
    QTest::newRow("lone low surrogate") << units({u'a', 0xDE00}) << QByteArray("a?");
    QTest::newRow("high surrogate at the end") << units({0xD83D}) << QByteArray("?");
    QTest::newRow("low before high is two") << units({0xDE00, 0xD83D}) << QByteArray("??");
    // The first high surrogate has no partner and gives one "?"; the second forms a pair with the
    // low one and gives the other. Three units make two bytes.
    QTest::newRow("two highs then a low") << units({0xD83D, 0xD83D, 0xDE00}) << QByteArray("??");
    QTest::newRow("Latin letters with marks") << QStringLiteral("äéß") << QByteArray("???");
    QTest::newRow("last character below the table's end") << units({0x2122, 0x2199, 0x2200}) << QByteArray("\x99??");
}

void Cp1251Test::encodesOneBytePerCodePoint()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(toCp1251(text), bytes);
}

void Cp1251Test::decodesEveryByteAsTheCodec()
{
    QStringDecoder codec("windows-1251");
    if (!codec.isValid())
        QSKIP("this Qt has no windows-1251 codec (no ICU)");
    const QByteArray bytes = everyByte();
    QCOMPARE(fromCp1251(bytes), codec.decode(bytes));
}

// The codec writes byte 26 for what it cannot hold and drops ignorable characters; apart from
// that it must agree on every character.
void Cp1251Test::encodesEveryCharacterAsTheCodec()
{
    if (!QStringEncoder("windows-1251").isValid())
        QSKIP("this Qt has no windows-1251 codec (no ICU)");
    // A 16-bit counter would wrap at 0xFFFF and never end the loop.
    for (char32_t codePoint = 0; codePoint <= 0xFFFF; ++codePoint) {
        // A lone surrogate is no character; the table of cases covers those.
        if (isSurrogate(char16_t(codePoint)))
            continue;
        const QChar character(codePoint);
        // An encoder keeps state between calls, so each character gets a new one.
        QStringEncoder codec("windows-1251");
        QByteArray expected = codec.encode(QStringView(&character, 1));
        // A dropped character gives no bytes and an unknown one gives 0x1A; both become "?" here.
        // U+001A is left out because 0x1A is its true byte.
        if (expected.size() != 1 || (expected[0] == 0x1A && codePoint != 0x1A))
            expected = "?";
        // Compared by hand so that the failure names the character, such as U+0401.
        if (toCp1251(QStringView(&character, 1)) != expected)
            QFAIL(qPrintable(QStringLiteral("U+%1").arg(uint(codePoint), 4, 16, QChar(u'0'))));
    }
}

void Cp1251Test::decodesEveryByteAsWindows()
{
#ifdef Q_OS_WIN
    const QByteArray bytes = everyByte();
    std::wstring wide(256, L'\0');
    // The result counts the units written, so 256 means one unit for each byte. The length is
    // passed, so the zero byte does not end the input.
    QCOMPARE(MultiByteToWideChar(1251, 0, bytes.constData(), 256, wide.data(), 256), 256);
    QCOMPARE(fromCp1251(bytes), QString::fromStdWString(wide));
#else
    QSKIP("Windows' own conversion exists only on Windows");
#endif
}

void Cp1251Test::encodesEveryCharacterAsWindows()
{
#ifdef Q_OS_WIN
    for (char32_t codePoint = 0; codePoint <= 0xFFFF; ++codePoint) {
        if (isSurrogate(char16_t(codePoint)))
            continue;
        const wchar_t wide = wchar_t(codePoint);
        char byte = 0;
        // Without best fit Windows stores what it cannot hold as the default "?" too.
        QCOMPARE(WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, &wide, 1, &byte, 1, "?", nullptr), 1);
        const QChar character(codePoint);
        // Built with a count so that the zero byte expected for U+0000 is kept.
        if (toCp1251(QStringView(&character, 1)) != QByteArray(1, byte))
            QFAIL(qPrintable(QStringLiteral("U+%1").arg(uint(codePoint), 4, 16, QChar(u'0'))));
    }
#else
    QSKIP("Windows' own conversion exists only on Windows");
#endif
}

TEVRIN_TEST_MAIN(Cp1251Test)
#include "test_cp1251.moc"
