#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// What one answer to a conflict makes of its cell, row or entry.
struct MergeChoice {
    QString label;     // as the user is offered it: "моё", "с сервера", ...
    QStringList value; // a cell: its one text; a row or an entry: its cells or lines
    bool removes = false;
};

struct MergeConflict {
    enum class Kind {
        Cell,                 // one cell changed differently on both sides
        Entry,                // one entry of a line table edited differently on both sides
        ChangeAgainstDeletion // changed on one side, deleted on the other
    };
    Kind kind = Kind::Cell;
    // Where: a keyed row (nick or resource name, 1 for its first row of that name) or an entry
    // of a line table (its index among the base copy's entries, from 0).
    QString key;
    int occurrence = 0;
    int entry = -1;
    int column = -1;              // -1: the whole row or entry
    bool deletedOnServer = false; // which side deleted, for ChangeAgainstDeletion
    // The cell's texts, or the row's cells or entry's lines joined by line breaks; a deleted side is empty.
    QString base;
    QString mine;
    QString theirs;
    std::vector<MergeChoice> choices;
    size_t draftIndex = 0; // the row or entry of the draft it decides
};

// The merged rows or entries, each conflict showing its first choice; final when there is no
// conflict. The counts are of rows or entries changed on one side only that the merge took:
// from the server copy, and the user's own; conflicts are counted by their list.
struct MergeResult {
    std::vector<QStringList> draft;
    std::vector<MergeConflict> conflicts;
    int fromServer = 0;
    int own = 0;

    bool isFinal() const { return conflicts.empty(); }
};

// `picks[i]` is the index of the choice taken for conflicts[i]; out of range throws.
std::vector<QStringList> applyChoices(const MergeResult& result, const std::vector<int>& picks);
