/*
 * Decides whether a name may become a file name, and words the broken rule for the user.
 * fileNameFault runs its checks in a fixed order and returns the first fault it meets, so a name
 * with several faults reports just one. isPlainFileName reduces that answer to yes or no, and
 * fileNameRuleText turns it into a Russian predicate, to which the caller supplies the subject.
 */
#include "core/FileNames.h"

#include "core/Cp1251Coverage.h"

#include <QStringList>

namespace {

bool isReservedDeviceName(QStringView name)
{
    // Windows takes the part before the first dot, trailing blanks dropped, as the device.
    const qsizetype dot = name.indexOf(u'.');
    // Cut at the first dot, not the last: "com1.tar.gz" gives "com1", and "CON .txt" gives "CON ",
    // which the loop below trims to "CON".
    QStringView base = dot < 0 ? name : name.left(dot);
    while (base.endsWith(u' '))
        base.chop(1);
    static const QStringList plain = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
        QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    for (const QString& device : plain) {
        if (base.compare(device, Qt::CaseInsensitive) == 0)
            return true;
    }
    // What is left to find is a three-letter stem and one digit, so "COM10" passes; the size check
    // also keeps base[3] in range.
    if (base.size() != 4)
        return false;
    // Windows counts the superscript digits ¹ ² ³ as port numbers too.
    const char16_t number = base[3].unicode();
    if (!(number >= u'0' && number <= u'9') && number != u'¹' && number != u'²' && number != u'³')
        return false;
    const QStringView stem = base.left(3);
    return stem.compare(u"COM", Qt::CaseInsensitive) == 0 || stem.compare(u"LPT", Qt::CaseInsensitive) == 0;
}

bool isControlCharacter(QChar c)
{
    // C1 as well: byte 0x98, which code page 1251 leaves without a letter, decodes to U+0098.
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

} // namespace

FileNameFault fileNameFault(QStringView name)
{
    if (name.isEmpty())
        return FileNameFault::Empty;
    // Must come before the trailing-dot check, which would otherwise claim both names.
    if (name == u"." || name == u"..")
        return FileNameFault::DotName;
    // The leftmost bad character decides the fault: a tab ahead of a "?" gives ControlCharacter.
    for (QChar c : name) {
        if (isControlCharacter(c))
            return FileNameFault::ControlCharacter;
        if (QStringView(u"\\/:*?\"<>|").contains(c))
            return FileNameFault::ForbiddenCharacter;
    }
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return FileNameFault::TrailingDotOrSpace;
    // Asked before the code page: 1251 has no superscript digits, so "COM¹" would fail there too,
    // but is reported as reserved.
    if (isReservedDeviceName(name))
        return FileNameFault::ReservedName;
    if (!fitsCp1251(name))
        return FileNameFault::OutsideCp1251;
    return FileNameFault::None;
}

bool isPlainFileName(QStringView name)
{
    return fileNameFault(name) == FileNameFault::None;
}

QString fileNameRuleText(FileNameFault fault)
{
    switch (fault) {
    case FileNameFault::None:
        return QString();
    case FileNameFault::Empty:
        return QStringLiteral("не может быть пустым");
    case FileNameFault::DotName:
        return QStringLiteral("не может быть «.» или «..»");
    case FileNameFault::ForbiddenCharacter:
        return QStringLiteral("не может содержать символы \\ / : * ? \" < > |");
    case FileNameFault::ControlCharacter:
        return QStringLiteral("не может содержать управляющие символы (перевод строки, табуляцию и подобные)");
    case FileNameFault::ReservedName:
        return QStringLiteral("не может быть зарезервированным именем Windows (CON, PRN, AUX, NUL, CONIN$, CONOUT$, "
                              "COM0–COM9, LPT0–LPT9, COM¹–COM³, LPT¹–LPT³), в том числе с расширением");
    case FileNameFault::TrailingDotOrSpace:
        return QStringLiteral("не может заканчиваться точкой или пробелом");
    case FileNameFault::OutsideCp1251:
        return QStringLiteral("может содержать только символы кодировки Windows-1251");
    }
    // Reached only by a value that is no enumerator, as every case above returns.
    return QString();
}
