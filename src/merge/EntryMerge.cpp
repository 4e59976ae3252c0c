/*
 * Merges two copies of an entry list against their common base. Entries become ids, alignEntries
 * pairs each copy with the base, and SideChanges turns the pairs into a fate for every base entry
 * plus the additions around it. EntryMerger then goes through the base in order, writing the
 * draft, counting one-sided changes and recording conflicts. The ids, the base ids and both change
 * lists must be ready before run, which the constructor sees to.
 */
#include "merge/EntryMerge.h"

#include "merge/ConflictChoices.h"
#include "merge/EntryAlignment.h"

#include <QHash>

#include <algorithm>

namespace {

// Equal entries get equal ids, so that aligning compares numbers.
class EntryIds {
public:
    // A new entry's id is the count of ids so far, starting at 0. The map persists between calls,
    // so ids of different copies are comparable when they come from the same object.
    std::vector<int> of(const std::vector<QStringList>& entries)
    {
        std::vector<int> ids;
        ids.reserve(entries.size());
        for (const QStringList& entry : entries) {
            auto found = m_ids.find(entry);
            if (found == m_ids.end())
                found = m_ids.insert(entry, int(m_ids.size()));
            ids.push_back(found.value());
        }
        return ids;
    }

private:
    QHash<QStringList, int> m_ids;
};

// What one copy did to each base entry, and what it added before each (and at the end).
struct SideChanges {
    enum class Fate { Kept, Deleted, Edited };
    std::vector<Fate> fate;
    std::vector<qsizetype> editedInto;
    std::vector<std::vector<qsizetype>> addedBefore; // one more than the base entries: the end

    SideChanges(const std::vector<qsizetype>& partners, qsizetype sideLength)
        : fate(partners.size(), Fate::Deleted), editedInto(partners.size(), -1), addedBefore(partners.size() + 1)
    {
        const qsizetype baseLength = qsizetype(partners.size());
        qsizetype baseAt = 0;
        qsizetype sideAt = 0;
        // Each round handles the gap up to the next common entry, then that entry; the round at
        // baseLength handles the gap at the end. Base A B C against side A X C Y has partners {0,
        // -1, 2}: A is kept, B is edited into 1, C is kept, and 3 goes to addedBefore[3].
        while (baseAt <= baseLength) {
            qsizetype nextCommon = baseAt;
            while (nextCommon < baseLength && partners[size_t(nextCommon)] < 0)
                ++nextCommon;
            const qsizetype sideEnd = nextCommon < baseLength ? partners[size_t(nextCommon)] : sideLength;
            // Replaced entries pair by position within the gap. Base entries left over keep the
            // initial Deleted.
            for (; baseAt < nextCommon && sideAt < sideEnd; ++baseAt, ++sideAt) {
                fate[size_t(baseAt)] = Fate::Edited;
                editedInto[size_t(baseAt)] = sideAt;
            }
            // Side entries left over once the gap's base entries are used up are additions, placed
            // before the next common entry.
            for (; sideAt < sideEnd; ++sideAt)
                addedBefore[size_t(nextCommon)].push_back(sideAt);
            if (nextCommon < baseLength)
                fate[size_t(nextCommon)] = Fate::Kept;
            baseAt = nextCommon + 1;
            sideAt = sideEnd + 1;
        }
    }
};

using Fate = SideChanges::Fate;

class EntryMerger {
public:
    EntryMerger(const std::vector<QStringList>& base, const std::vector<QStringList>& mine,
        const std::vector<QStringList>& theirs)
        : m_base(base), m_mine(mine), m_theirs(theirs), m_baseIds(m_ids.of(base)), m_mineChanges(changesOf(mine)),
          m_theirChanges(changesOf(theirs))
    {}

    MergeResult run()
    {
        // The extra round at m_base.size() takes what was added after the last base entry; there
        // is no base entry to take then.
        for (size_t at = 0; at <= m_base.size(); ++at) {
            takeAdded(at);
            if (at < m_base.size())
                takeBaseEntry(at);
        }
        // Moves the result out, so an EntryMerger serves for one run.
        return std::move(m_result);
    }

private:
    SideChanges changesOf(const std::vector<QStringList>& side)
    {
        return SideChanges(alignEntries(m_baseIds, m_ids.of(side)), qsizetype(side.size()));
    }

    // Entries added on both sides are all kept, mine first: two equal loans are two loans.
    void takeAdded(size_t at)
    {
        for (qsizetype index : m_mineChanges.addedBefore[at])
            m_result.draft.push_back(m_mine[size_t(index)]);
        // Equal additions are not matched up: if both copies add X at one place, the draft gets X
        // twice and each count grows by 1.
        m_result.own += int(m_mineChanges.addedBefore[at].size());
        for (qsizetype index : m_theirChanges.addedBefore[at])
            m_result.draft.push_back(m_theirs[size_t(index)]);
        m_result.fromServer += int(m_theirChanges.addedBefore[at].size());
    }

    // The base entry, its edit, or none when the copy deleted it.
    static const QStringList* entryAfter(const SideChanges& changes, const std::vector<QStringList>& side,
        const QStringList& base, size_t at)
    {
        switch (changes.fate[at]) {
        case Fate::Kept:
            return &base;
        case Fate::Edited:
            return &side[size_t(changes.editedInto[at])];
        case Fate::Deleted:
            return nullptr;
        }
        return nullptr;
    }

    // Two deleted entries are the same; a deleted one never equals a present one, even an empty
    // one.
    static bool sameEntry(const QStringList* a, const QStringList* b) { return a && b ? *a == *b : a == b; }

    void takeBaseEntry(size_t at)
    {
        const QStringList& base = m_base[at];
        const QStringList* mine = entryAfter(m_mineChanges, m_mine, base, at);
        const QStringList* theirs = entryAfter(m_theirChanges, m_theirs, base, at);
        // Contents are compared, not fates, so an entry marked Edited whose text equals the base
        // counts as unchanged. This test must come first: past it the copies differ, so at most
        // one of them equals the base. Entries deleted by both, or changed alike, add to neither
        // count.
        if (sameEntry(mine, theirs)) {
            if (mine)
                m_result.draft.push_back(*mine);
        } else if (sameEntry(theirs, &base)) {
            // A null here is the user's deletion: nothing enters the draft, but it still counts as
            // a change.
            if (mine)
                m_result.draft.push_back(*mine);
            ++m_result.own;
        } else if (sameEntry(mine, &base)) {
            if (theirs)
                m_result.draft.push_back(*theirs);
            ++m_result.fromServer;
        } else if (mine && theirs) {
            addConflict(MergeConflict::Kind::Entry, at, *mine, *theirs, mineOrServer(*mine, *theirs));
        } else {
            const QStringList& changed = mine ? *mine : *theirs; // one of them, or they would be the same
            addConflict(MergeConflict::Kind::ChangeAgainstDeletion, at, mine ? *mine : QStringList(),
                theirs ? *theirs : QStringList(), keepOrDelete(changed, QStringLiteral("запись")));
            // Exactly one copy still has the entry here, so mine being present means the server
            // copy deleted it.
            m_result.conflicts.back().deletedOnServer = mine != nullptr;
        }
    }

    void addConflict(MergeConflict::Kind kind, size_t at, const QStringList& mine, const QStringList& theirs,
        std::vector<MergeChoice> choices)
    {
        MergeConflict conflict;
        conflict.kind = kind;
        conflict.entry = int(at);
        conflict.base = m_base[at].join(u'\n');
        conflict.mine = mine.join(u'\n');
        conflict.theirs = theirs.join(u'\n');
        // Taken before the push, so it is the index of the row added next. The first choice must
        // also be copied before choices is moved away.
        conflict.draftIndex = m_result.draft.size();
        m_result.draft.push_back(choices.front().value);
        conflict.choices = std::move(choices);
        m_result.conflicts.push_back(std::move(conflict));
    }

    const std::vector<QStringList>& m_base;
    const std::vector<QStringList>& m_mine;
    const std::vector<QStringList>& m_theirs;
    // Members are built in declaration order, and changesOf reads m_ids and m_baseIds, so both
    // must stay above the change lists.
    EntryIds m_ids;
    std::vector<int> m_baseIds;
    SideChanges m_mineChanges;
    SideChanges m_theirChanges;
    MergeResult m_result;
};

} // namespace

MergeResult mergeEntries(const std::vector<QStringList>& base, const std::vector<QStringList>& mine,
    const std::vector<QStringList>& theirs)
{
    return EntryMerger(base, mine, theirs).run();
}
