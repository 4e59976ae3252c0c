/*
 * Merges tables whose rows are identified by their first cell and their turn among rows of that
 * cell. NamedRows indexes each copy so that a row's counterparts can be looked up. KeyedMerger
 * first goes through mine's rows, merging cell by cell where all three copies have the row, then
 * through the server copy's rows for what mine lacks. Both passes append to one draft, and a
 * conflict refers to its row there by index.
 */
#include "merge/KeyedMerge.h"

#include "core/Failure.h"
#include "core/TextConversions.h"
#include "merge/ConflictChoices.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

// The rows of one copy by name, so that the n-th row of a name is found in the other copies.
class NamedRows {
public:
    explicit NamedRows(const std::vector<QStringList>& rows) : m_rows(rows)
    {
        m_byName.reserve(qsizetype(rows.size()));
        m_occurrence.reserve(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            // Counts rows of a name from 1: names a, b, a get occurrences 1, 1, 2, so find("a", 2)
            // returns the third row.
            std::vector<size_t>& rowsOfName = m_byName[rows[i].value(0)];
            rowsOfName.push_back(i);
            m_occurrence.push_back(int(rowsOfName.size()));
        }
    }

    // Occurrence must be at least 1, since 1 is subtracted to get the index. Null means this copy
    // has fewer rows of that name.
    const QStringList* find(const QString& name, int occurrence) const
    {
        const auto found = m_byName.constFind(name);
        if (found == m_byName.cend() || size_t(occurrence) > found->size())
            return nullptr;
        return &m_rows[(*found)[size_t(occurrence) - 1]];
    }

    const QStringList& row(size_t index) const { return m_rows[index]; }
    int occurrence(size_t index) const { return m_occurrence[index]; }
    size_t size() const { return m_rows.size(); }

private:
    // A reference to the caller's rows, into which find returns pointers; the rows must outlive
    // this object and stay unchanged.
    const std::vector<QStringList>& m_rows;
    QHash<QString, std::vector<size_t>> m_byName;
    std::vector<int> m_occurrence;
};

qsizetype widthOf(const QStringList& a, const QStringList& b, const QStringList& c = {})
{
    return std::max({a.size(), b.size(), c.size()});
}

// Rows of different lengths are the same when the missing cells would be empty.
bool sameRow(const QStringList& a, const QStringList& b)
{
    const qsizetype width = widthOf(a, b);
    for (qsizetype column = 0; column < width; ++column) {
        if (a.value(column) != b.value(column))
            return false;
    }
    return true;
}

// base + (mine − base) + (theirs − base), as the table writes numbers; none when a text is no number.
std::optional<QString> bothChangesAdded(const QString& base, const QString& mine, const QString& theirs)
{
    // Base 10, mine 15 and theirs 12 give 10 + 5 + 2 = 17. A Failure from any of the three
    // conversions ends in no sum rather than a failed merge.
    try {
        const double baseValue = textToReal(base);
        return realToText(baseValue + (textToReal(mine) - baseValue) + (textToReal(theirs) - baseValue));
    } catch (const Failure&) {
        return std::nullopt;
    }
}

class KeyedMerger {
public:
    KeyedMerger(const std::vector<QStringList>& base, const std::vector<QStringList>& mine,
        const std::vector<QStringList>& theirs, const KeyedMergeRules& rules)
        : m_base(base), m_mine(mine), m_theirs(theirs), m_rules(rules)
    {}

    MergeResult run()
    {
        m_result.draft.reserve(m_mine.size());
        // Mine's rows go first, which puts rows held by the server copy alone at the end of the
        // draft. A base row missing from both copies is met in neither pass, so it drops out
        // uncounted.
        for (size_t i = 0; i < m_mine.size(); ++i)
            takeMineRow(i);
        for (size_t i = 0; i < m_theirs.size(); ++i)
            takeServerRow(i);
        return std::move(m_result);
    }

private:
    void takeMineRow(size_t index)
    {
        const QStringList& row = m_mine.row(index);
        const QString name = row.value(0);
        const int occurrence = m_mine.occurrence(index);
        const QStringList* base = m_base.find(name, occurrence);
        const QStringList* theirs = m_theirs.find(name, occurrence);
        // Without a base row there is nothing to merge cells against, so mine's addition is taken
        // whole. If the server copy added a different row under the same name and occurrence,
        // takeServerRow adds that one too, with no conflict.
        if (!base) {
            m_result.draft.push_back(row);
            m_result.own += !(theirs && sameRow(*theirs, row)); // added by both: no one's own
            return;
        }
        if (theirs) {
            mergeCells(*base, row, *theirs, occurrence);
            return;
        }
        // Mine is unchanged, so the server's deletion wins and the row is left out of the draft.
        if (sameRow(row, *base))
            ++m_result.fromServer; // the server copy deleted it
        else
            addDeletionConflict(*base, row, occurrence, true);
    }

    void takeServerRow(size_t index)
    {
        const QStringList& row = m_theirs.row(index);
        const QString name = row.value(0);
        const int occurrence = m_theirs.occurrence(index);
        const QStringList* base = m_base.find(name, occurrence);
        const QStringList* mine = m_mine.find(name, occurrence);
        // A renamed row has no base under its new name. If mine renames a to b and the server copy
        // leaves a alone, b counts as an addition and a as a deletion, so own grows by 2.
        if (!base) {
            if (mine && sameRow(*mine, row))
                return; // both added it: it is there once
            m_result.draft.push_back(row);
            ++m_result.fromServer;
            return;
        }
        if (mine)
            return; // merged with mine's row
        if (sameRow(row, *base))
            ++m_result.own; // the user deleted it
        else
            addDeletionConflict(*base, row, occurrence, false);
    }

    void mergeCells(const QStringList& base, const QStringList& mine, const QStringList& theirs, int occurrence)
    {
        // The widest copy sets the width and missing cells read as empty, so every column a
        // conflict can name exists in the merged row.
        const qsizetype width = widthOf(base, mine, theirs);
        QStringList merged;
        merged.reserve(width);
        bool tookServer = false;
        bool tookOwn = false;
        // Column 0 is equal in all three copies, as it was the lookup key, so it never conflicts.
        // Base (a, 1, x), mine (a, 2, x) and theirs (a, 1, y) merge to (a, 2, y), and the row
        // counts once on each side.
        for (qsizetype column = 0; column < width; ++column) {
            const QString baseCell = base.value(column);
            const QString mineCell = mine.value(column);
            const QString theirsCell = theirs.value(column);
            if (mineCell == theirsCell) {
                merged.append(mineCell);
            } else if (mineCell == baseCell) {
                merged.append(theirsCell);
                tookServer = true;
            } else if (theirsCell == baseCell) {
                merged.append(mineCell);
                tookOwn = true;
            } else {
                // Both sides changed the cell: the draft shows mine until a choice is applied, and
                // the cell adds to neither count.
                merged.append(mineCell);
                addCellConflict(mine.value(0), occurrence, int(column), baseCell, mineCell, theirsCell);
            }
        }
        // Pushed after the cell conflicts are recorded, because each took the draft's size as this
        // row's index. Several conflicts may share that index.
        m_result.draft.push_back(std::move(merged));
        m_result.fromServer += tookServer;
        m_result.own += tookOwn;
    }

    void addCellConflict(const QString& name, int occurrence, int column, const QString& base, const QString& mine,
        const QString& theirs)
    {
        MergeConflict conflict = located(MergeConflict::Kind::Cell, name, occurrence);
        conflict.column = column;
        conflict.base = base;
        conflict.mine = mine;
        conflict.theirs = theirs;
        conflict.choices = mineOrServer({mine}, {theirs});
        // The sum is added last, so mine stays the first choice, the one the draft shows.
        if (column == m_rules.summableColumn) {
            if (const std::optional<QString> sum = bothChangesAdded(base, mine, theirs))
                conflict.choices.push_back({QStringLiteral("сложить оба изменения"), {*sum}});
        }
        m_result.conflicts.push_back(std::move(conflict));
    }

    void addDeletionConflict(const QStringList& base, const QStringList& changed, int occurrence, bool deletedOnServer)
    {
        MergeConflict conflict = located(MergeConflict::Kind::ChangeAgainstDeletion, changed.value(0), occurrence);
        conflict.deletedOnServer = deletedOnServer;
        // The side that deleted the row keeps its text empty; the other gets the changed row.
        conflict.base = base.join(u'\n');
        (deletedOnServer ? conflict.mine : conflict.theirs) = changed.join(u'\n');
        conflict.choices = keepOrDelete(changed, m_rules.unit);
        m_result.draft.push_back(changed);
        m_result.conflicts.push_back(std::move(conflict));
    }

    MergeConflict located(MergeConflict::Kind kind, const QString& name, int occurrence) const
    {
        MergeConflict conflict;
        conflict.kind = kind;
        conflict.key = name;
        conflict.occurrence = occurrence;
        // Correct only while the conflict's row is the next one pushed; callers must push nothing
        // else in between.
        conflict.draftIndex = m_result.draft.size();
        return conflict;
    }

    NamedRows m_base;
    NamedRows m_mine;
    NamedRows m_theirs;
    // Held by reference, so the rules must outlive the merger; mergeKeyedRows builds and runs it
    // within one call.
    const KeyedMergeRules& m_rules;
    MergeResult m_result;
};

} // namespace

MergeResult mergeKeyedRows(const std::vector<QStringList>& base, const std::vector<QStringList>& mine,
    const std::vector<QStringList>& theirs, const KeyedMergeRules& rules)
{
    return KeyedMerger(base, mine, theirs, rules).run();
}
