#pragma once

// Generated countings with duplicates, missing values, bad numbers and empty names, small or at
// the model's limits, for holding the counting and what is built on it to the plain loops.

#include "tables/StringGridModel.h"
#include "tax/MeritCounting.h"

#include <QStringList>

#include <random>
#include <span>
#include <vector>

// What every refused counting's message ends with.
inline const QString Unchanged = QStringLiteral(" КП не подсчитаны, ничего не изменено.");

// The grid's heading, then `entries`, then one empty row: a merit table as it is opened.
inline void fillEntries(StringGridModel& grid, const std::vector<QStringList>& entries)
{
    std::vector<QStringList> rows{grid.allRows().front()};
    rows.insert(rows.end(), entries.begin(), entries.end());
    rows.emplace_back(grid.columns(), QString());
    grid.setAll(std::move(rows));
}

// The rows below the heading, as the counting reads them.
inline std::span<const QStringList> bodyRowsOf(const StringGridModel& grid)
{
    return std::span<const QStringList>(grid.allRows()).subspan(1);
}

struct CountingCase {
    QStringList names;
    QStringList values;
    std::vector<QStringList> meritRows; // the table's entries
    bool emptyLastRowDeleted = false;   // by hand, before the counting
    QStringList members;
    std::vector<CountingMember> counted; // each member's rows with the tax grid's empty last row
    bool refused = false;                // a nick named twice, or empty with entries

    void fillGrid(StringGridModel& grid) const
    {
        fillEntries(grid, meritRows);
        if (emptyLastRowDeleted)
            grid.setGridRows(grid.gridRows() - 1);
    }
    std::vector<TaxEntry> shown(int position) const { return counted[static_cast<size_t>(position)].rows; }
};

// The largest a case may be; a case at the limits has exactly these sizes.
struct CaseSize {
    int catalogue;
    int tableRows;
    int members;
    int entries;
};
constexpr CaseSize SmallCases{8, 6, 5, 6};
constexpr CaseSize ModelLimits{5000, 2000, 100, 300};

class CountingCases {
public:
    explicit CountingCases(unsigned seed) : m_random(seed) {}

    // With `faults`, names and numbers that make the counting fail now and then.
    CountingCase next(bool faults, const CaseSize& size = SmallCases, bool atLimits = false)
    {
        const bool large = size.catalogue > SmallCases.catalogue;
        QStringList nicks = {"Алиса", "Боб", "Вера", "алиса", "", "Gleb"};
        QStringList resources = {"Руда", "Кожа", "Нить", "руда", "", "Мех", "Шёлк"};
        if (large) {
            // Enough names for every slot, few enough that they meet each other.
            for (int i = 0; i < size.tableRows; ++i)
                nicks.append(QStringLiteral("Игрок %1").arg(i));
            for (int i = 0; i < size.catalogue; ++i)
                resources.append(QStringLiteral("Ресурс %1").arg(i));
        }
        const QStringList cleanNicks = withoutTricks(nicks, 4);
        const QStringList cleanResources = withoutTricks(resources, 4);
        const QStringList goodNumbers = {"0", "1", "2,5", "0,1", "-3", "1E3", "10"};
        const QStringList anyNumbers = {"0", "1", "2,5", "0,1", "-3", "1E3", "", "abc", "1.5"};
        const QStringList quantities = {"1", "5", "-5", "3", "0", "7"};
        auto upTo = [&](int most) { return atLimits ? most : count(0, most); };

        CountingCase made;
        const int catalogue = upTo(size.catalogue);
        for (int j = 0; j < catalogue; ++j) {
            made.names.append(faults ? pick(resources) : pick(cleanResources));
            made.values.append(pick(faults ? anyNumbers : goodNumbers));
        }
        if (faults && count(0, 3) == 0 && !made.values.isEmpty())
            made.values.removeLast();

        const int tableRows = upTo(size.tableRows);
        for (int t = 0; t < tableRows; ++t)
            made.meritRows.push_back({faults ? pick(nicks) : pick(cleanNicks), pick(faults ? anyNumbers : goodNumbers),
                QStringLiteral("d%1").arg(t)});
        made.emptyLastRowDeleted = count(0, 4) == 0;

        const int memberCount = upTo(size.members);
        for (int m = 0; m < memberCount; ++m) {
            QString nick = faults ? pick(nicks) : pick(cleanNicks);
            while (atLimits && !faults && made.members.contains(nick))
                nick = pick(cleanNicks);
            if (!faults && made.members.contains(nick))
                continue;
            std::vector<TaxEntry> entries;
            const int entryCount = upTo(size.entries);
            for (int e = 0; e < entryCount; ++e)
                entries.push_back({pick(cleanResources), pick(quantities)});
            made.refused = made.refused || made.members.contains(nick) || (nick.isEmpty() && !entries.empty());
            entries.push_back({QString(), QString()});
            made.members.append(nick);
            made.counted.push_back({nick, std::move(entries)});
        }
        return made;
    }

private:
    // The pool without the empty name that stands at `emptyAt`.
    static QStringList withoutTricks(const QStringList& pool, int emptyAt)
    {
        QStringList clean = pool;
        clean.removeAt(emptyAt);
        return clean;
    }
    int count(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    const QString& pick(const QStringList& pool) { return pool[count(0, static_cast<int>(pool.size()) - 1)]; }

    std::mt19937 m_random;
};
