/*
 * Gathers the characters that code page 1251 lacks and asks one question about them all before a
 * save.
 */
#include "ui/StorableText.h"

#include "core/Cp1251Coverage.h"
#include "ui/Dialogs.h"

bool agreeToStoreUnstorable(Dialogs& dialogs, QWidget* owner, const QStringList& texts)
{
    QStringList outside;
    for (const QString& text : texts) {
        for (const QString& character : charactersOutsideCp1251(text)) {
            // Each character is listed once, in order of first appearance: "é", "ü", "é" gives
            // "é", "ü".
            if (!outside.contains(character))
                outside.append(character);
        }
    }
    // Nothing would be lost, so the user is not asked.
    if (outside.isEmpty())
        return true;
    return dialogs.question(owner, UnstorableQuestion::Caption,
        QStringLiteral("В тексте есть символы, которых нет в кодировке Windows-1251: «%1». "
                       "Сохранить с заменой на «?»? Если нет, ничего не сохраняется, а текст "
                       "остаётся, как вы его ввели.")
            .arg(outside.join(QStringLiteral("», «"))));
}

// Flattens the rows first, so a table raises one question, not one per row.
bool agreeToStoreUnstorable(Dialogs& dialogs, QWidget* owner, const std::vector<QStringList>& rows)
{
    QStringList texts;
    for (const QStringList& row : rows)
        texts += row;
    return agreeToStoreUnstorable(dialogs, owner, texts);
}
