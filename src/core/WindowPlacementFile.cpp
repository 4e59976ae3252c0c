#include "core/WindowPlacementFile.h"

#include <QDataStream>
#include <QRect>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace {

// The INI dialect is QSettings' own, read as QSettings reads it, so that every file an
// earlier release wrote (and every hand edit it accepted) gives the same geometry.

bool isIniSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

bool isHexDigit(char ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

int digitValue(char ch, int base)
{
    const int value = ch >= '0' && ch <= '9'   ? ch - '0'
                      : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                      : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                               : base;
    return value < base ? value : -1;
}

// The next logical line from `pos`: a quoted part and a backslash carry a line over its
// break, a ';' ends it outside quotes, and a line that starts with ';' is a comment.
// `equals` is the first '=' outside quotes within the line, or -1.
bool nextIniLine(QByteArrayView data, qsizetype& pos, QByteArrayView& line, qsizetype& equals)
{
    const qsizetype size = data.size();
    bool inQuotes = false;
    equals = -1;
    qsizetype start = pos;
    while (start < size && isIniSpace(data[start]))
        ++start;
    qsizetype i = start;
    while (i < size) {
        const char ch = data[i++];
        if (ch == '=') {
            if (!inQuotes && equals == -1)
                equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (ch == '\\') {
            if (i < size) {
                const char escaped = data[i++];
                if (i < size && ((escaped == '\n' && data[i] == '\r') || (escaped == '\r' && data[i] == '\n')))
                    ++i;
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (ch == ';') {
            if (i == start + 1) {
                while (i < size && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < size && isIniSpace(data[i]))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line = data.sliced(start, i - start);
    if (equals >= 0)
        equals -= start;
    return !line.isEmpty();
}

// A section or key name: '\' stands for '/', "%XX" and "%UXXXX" for a character.
QString unescapedIniKey(QByteArrayView key)
{
    const QString decoded = QString::fromUtf8(key);
    QString result;
    qsizetype i = 0;
    while (i < decoded.size()) {
        const QChar ch = decoded[i];
        if (ch == u'\\') {
            result += u'/';
            ++i;
            continue;
        }
        if (ch != u'%' || i == decoded.size() - 1) {
            result += ch;
            ++i;
            continue;
        }
        const bool wide = decoded[i + 1] == u'U';
        const qsizetype first = i + (wide ? 2 : 1);
        const qsizetype digits = wide ? 4 : 2;
        bool ok = false;
        const ushort code =
            first + digits <= decoded.size() ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            result += u'%';
            ++i;
            continue;
        }
        result += QChar(code);
        i = first + digits;
    }
    return result;
}

// The escapes of one letter each, as QSettings writes them; a reader also takes "\?" and "\'".
constexpr char LetterEscapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
    {'v', '\v'}, {'"', '"'}, {'\\', '\\'}, {'?', '?'}, {'\'', '\''}};
constexpr int WrittenLetterEscapes = 9;

char escapedCharacter(char letter)
{
    for (const auto& [code, meaning] : LetterEscapes) {
        if (code == letter)
            return meaning;
    }
    return 0;
}

// A value's text: quotes, the C escapes, "\x" with any number of hex digits and "\" with
// octal ones; spaces around it dropped unless quoted. A comma outside quotes makes the value
// a list, which no geometry is.
std::optional<QString> unescapedIniValue(QByteArrayView text)
{
    QString result;
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    const qsizetype size = text.size();
    qsizetype i = 0;
    bool inQuotes = false;
    bool quoted = false;
    qsizetype kept = 0; // trailing spaces before this length are the value's own
    const auto skipSpaces = [&] {
        while (i < size && (text[i] == ' ' || text[i] == '\t'))
            ++i;
    };
    skipSpaces();
    while (i < size) {
        const char ch = text[i];
        if (ch == '\\') {
            if (++i >= size)
                return result;
            const char code = text[i++];
            if (const char named = escapedCharacter(code)) {
                result += QLatin1Char(named);
                kept = result.size();
                continue;
            }
            int base = 0;
            int value = 0;
            if (code == 'x') {
                if (i >= size)
                    return result;
                if (isHexDigit(text[i]))
                    base = 16;
            } else if (code >= '0' && code <= '7') {
                base = 8;
                value = code - '0';
            } else if (code == '\n' || code == '\r') {
                if (i < size && (text[i] == '\n' || text[i] == '\r') && text[i] != code)
                    ++i;
            } // any other escaped character is dropped
            if (base) {
                for (int digit; i < size && (digit = digitValue(text[i], base)) >= 0; ++i)
                    value = (value * base + digit) & 0xFFFF;
                result += QChar(char16_t(value));
                if (i >= size)
                    return result;
            }
            kept = result.size();
        } else if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipSpaces();
                kept = result.size();
            }
        } else if (ch == ',' && !inQuotes) {
            return std::nullopt;
        } else {
            qsizetype end = i + 1;
            while (end < size && text[end] != '\\' && text[end] != '"' && text[end] != ',')
                ++end;
            result += fromUtf8(text.sliced(i, end - i));
            i = end;
        }
    }
    if (!quoted) {
        qsizetype end = result.size();
        while (end > kept && (result[end - 1] == u' ' || result[end - 1] == u'\t'))
            --end;
        result.truncate(end);
    }
    return result;
}

// Every control byte and every byte from 0x7F up escaped; a hex digit right after a numeric
// escape is escaped too, or a reader would take it as part of that escape.
QByteArray escapedIniValue(const QByteArray& text)
{
    QByteArray result;
    bool needsQuotes = false;
    bool escapeHexDigit = false;
    for (const char c : text) {
        const uchar ch = uchar(c);
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        if (escapeHexDigit && isHexDigit(c)) {
            result += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeHexDigit = false;
        const auto* letter = std::find_if(LetterEscapes, LetterEscapes + WrittenLetterEscapes,
            [c](const char(&escape)[2]) { return escape[1] == c; });
        if (letter != LetterEscapes + WrittenLetterEscapes) {
            result += '\\';
            result += (*letter)[0];
        } else if (ch <= 0x1F || ch >= 0x7F) {
            result += ch == 0 ? QByteArray("\\0") : QByteArray("\\x") + QByteArray::number(ch, 16);
            escapeHexDigit = true;
        } else {
            result += c;
        }
    }
    if (needsQuotes || result.startsWith(' ') || result.endsWith(' '))
        result = '"' + result + '"';
    return result;
}

// QSettings matches INI names in any case on Windows only.
bool isIniName(const QString& name, QStringView ours)
{
#ifdef Q_OS_WIN
    return name.toLower() == ours.toString().toLower();
#else
    return name == ours;
#endif
}

} // namespace

QByteArray geometryInIni(QByteArrayView text)
{
    qsizetype pos = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    bool inOurSection = false;
    std::optional<QByteArrayView> value;
    QByteArrayView line;
    qsizetype equals;
    // The last of the key counts.
    while (nextIniLine(text, pos, line, equals)) {
        if (line.startsWith('[')) {
            qsizetype end = line.indexOf(']');
            if (end < 0)
                end = line.size();
            inOurSection = isIniName(unescapedIniKey(line.first(end).sliced(1).trimmed()), u"MainWindow");
        } else if (inOurSection && equals >= 0 && isIniName(unescapedIniKey(line.first(equals).trimmed()), u"geometry")) {
            value = line.sliced(equals + 1);
        }
    }
    if (!value)
        return QByteArray();
    const std::optional<QString> unescaped = unescapedIniValue(*value);
    // Only "@ByteArray(...)" can hold a geometry: any other value is a text, whose UTF-8 can
    // never start as a geometry does.
    if (!unescaped || !unescaped->startsWith(QLatin1String("@ByteArray(")) || !unescaped->endsWith(u')'))
        return QByteArray();
    return QStringView(*unescaped).sliced(11).chopped(1).toLatin1();
}

QByteArray iniWithGeometry(const QByteArray& geometry)
{
#ifdef Q_OS_WIN
    const QByteArray lineEnd = "\r\n";
#else
    const QByteArray lineEnd = "\n";
#endif
    return "[MainWindow]" + lineEnd + "geometry=" + escapedIniValue("@ByteArray(" + geometry + ')') + lineEnd;
}

// Qt takes a geometry cut short as zeros, a window of one pixel: such bytes are left alone.
bool isWholeGeometry(const QByteArray& geometry)
{
    QDataStream stream(geometry);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    QRect frame;
    QRect normal;
    qint32 screen = 0;
    quint8 maximized = 0;
    quint8 fullScreen = 0;
    stream >> magic >> major >> minor >> frame >> normal >> screen >> maximized >> fullScreen;
    qint32 screenWidth = 0;
    QRect placed;
    if (major > 1)
        stream >> screenWidth;
    if (major > 2)
        stream >> placed;
    return stream.status() == QDataStream::Ok;
}
