/*
 * Builds the words a conflict is shown in: its place, the text of each copy and the text of each
 * choice. The functions keep no state, and empty text is replaced by a visible mark throughout, so
 * a blank cell is not taken for a missing one.
 */
#include "merge/view/ConflictTexts.h"

#include "merge/MergeResult.h"

namespace {

const QString Deleted = QStringLiteral("(удалено)");
const QString Empty = QStringLiteral("(пусто)");

QString shownCell(const QString& text)
{
    return text.isEmpty() ? Empty : text;
}

QString columnName(const ConflictTexts& texts, int column)
{
    // Past the named columns the number stands in, counted from 1: with three names, column 3
    // reads "столбец 4".
    if (column < texts.columnNames.size())
        return texts.columnNames[column];
    return QStringLiteral("столбец %1").arg(column + 1);
}

} // namespace

QString conflictPlace(const MergeConflict& conflict, const ConflictTexts& texts)
{
    // An entry is named by its number alone, so index 2 gives "запись 3" and the key, occurrence
    // and column are not looked at.
    if (conflict.entry >= 0)
        return QStringLiteral("%1 %2").arg(texts.unit).arg(conflict.entry + 1);
    QString place = shownCell(conflict.key);
    // The first occurrence of a key goes without a number; only later ones need telling apart.
    if (conflict.occurrence > 1)
        place += QStringLiteral(" (%1-я %2)").arg(conflict.occurrence).arg(texts.unit);
    if (conflict.column >= 0)
        place += QStringLiteral(", ") + columnName(texts, conflict.column);
    return place;
}

QString baseText(const MergeConflict& conflict)
{
    return shownCell(conflict.base);
}

QString mineText(const MergeConflict& conflict)
{
    // One flag tells which side deleted, so for a given conflict either this text or serverText's
    // reads as deleted, not both.
    const bool deletedHere = conflict.kind == MergeConflict::Kind::ChangeAgainstDeletion && !conflict.deletedOnServer;
    return deletedHere ? Deleted : shownCell(conflict.mine);
}

QString serverText(const MergeConflict& conflict)
{
    const bool deletedThere = conflict.kind == MergeConflict::Kind::ChangeAgainstDeletion && conflict.deletedOnServer;
    return deletedThere ? Deleted : shownCell(conflict.theirs);
}

QString choiceText(const MergeChoice& choice)
{
    if (choice.removes)
        return choice.label;
    QStringList shown;
    shown.reserve(choice.value.size());
    for (const QString& part : choice.value)
        shown.append(shownCell(part));
    return choice.label + QStringLiteral(": ") + shown.join(QStringLiteral(" | "));
}
