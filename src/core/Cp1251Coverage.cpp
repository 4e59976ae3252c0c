#include "core/Cp1251Coverage.h"

#include "core/Cp1251.h"

#include <QSet>

namespace {

bool roundTrips(QStringView text)
{
    return fromCp1251(toCp1251(text)) == text;
}

} // namespace

bool fitsCp1251(QStringView text)
{
    return roundTrips(text);
}

QStringList charactersOutsideCp1251(QStringView text)
{
    QStringList outside;
    // Most texts fit whole: one round trip answers for them.
    if (roundTrips(text))
        return outside;
    QSet<QString> checked;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype length = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            length = 2;
        const QString character = text.sliced(i, length).toString();
        i += length - 1;
        if (checked.contains(character))
            continue;
        checked.insert(character);
        // A lone surrogate has no character to store at all.
        if (character.front().isSurrogate() || !roundTrips(character))
            outside.append(character);
    }
    return outside;
}
