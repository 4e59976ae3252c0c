/*
 * Tests a typed nick against the rules one after another and returns the message for the first one
 * it breaks, or nullopt if it breaks none.
 */
#include "members/NickRule.h"

#include "core/Cp1251.h"
#include "core/Cp1251Coverage.h"
#include "core/FileNames.h"

#include <QStringList>

std::optional<QString> nickRefusal(const QString& nick)
{
    if (nick.isEmpty())
        return QStringLiteral("Ник не может быть пустым.");
    const QStringList outside = charactersOutsideCp1251(nick);
    if (!outside.isEmpty())
        return QStringLiteral("В нике есть символы, которых нет в кодировке Windows-1251: «%1». С таким ником "
                              "войти не получится: уберите их.")
            .arg(outside.join(QStringLiteral("», «")));
    // Counted after the character check, when each character is known to take one byte in
    // Windows-1251: 100 characters pass and 101 are refused.
    const qsizetype bytes = toCp1251(nick).size();
    if (bytes > NickRule::MaxBytes)
        return QStringLiteral("Ник длиннее %1 символов (в нём %2): в профиле хранятся только первые %1, и войти "
                              "с таким ником не получится.")
            .arg(NickRule::MaxBytes)
            .arg(bytes);
    // Tested on the bare nick, without the ".txt" that the profile path adds.
    const FileNameFault fault = fileNameFault(nick);
    if (fault != FileNameFault::None)
        return QStringLiteral("Ник становится именем файла профиля и поэтому %1.").arg(fileNameRuleText(fault));
    return std::nullopt;
}
