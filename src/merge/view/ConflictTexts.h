#pragma once

#include <QString>
#include <QStringList>

struct MergeChoice;
struct MergeConflict;

// What the caller calls the table and its parts, so that every conflict reads in its words.
struct ConflictTexts {
    QString table;           // in the title: "таблица КП"
    QStringList columnNames; // a keyed table's columns, by index: "ник", "КП", "описание"
    QString unit;            // a row or an entry, a feminine noun as "2-я" needs: "строка", "запись"
};

// Where the conflict is: "Вася, КП", "Вася (2-я строка), описание", "запись 3".
QString conflictPlace(const MergeConflict& conflict, const ConflictTexts& texts);

// One copy's side as shown: an empty cell and a deleted row or entry each say so.
QString baseText(const MergeConflict& conflict);
QString mineText(const MergeConflict& conflict);
QString serverText(const MergeConflict& conflict);

// A choice with what it leaves: "сложить оба изменения: 15"; a removal is its label alone.
QString choiceText(const MergeChoice& choice);
