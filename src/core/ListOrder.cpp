#include "core/ListOrder.h"

#include <QDate>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string_view>
#include <vector>

namespace {

char16_t upperUnit(char16_t unit)
{
    // A surrogate alone has no case; the full upper form could change the length.
    if (QChar::isSurrogate(unit))
        return unit;
    const char32_t upper = QChar::toUpper(char32_t(unit));
    // An upper form beyond one unit is not used, so a name keeps its length.
    return upper <= 0xFFFF ? char16_t(upper) : unit;
}

} // namespace

std::optional<QDate> collectionDate(const QString& name)
{
    // The date has to stand before an extension: "22.12.2026.txt" leaves "22.12.2026", but a bare
    // "22.12.2026" is cut to "22.12" and counts as an ordinary name.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    if (stem.size() != 10)
        return std::nullopt;
    const QDate date = QDate::fromString(stem, QStringLiteral("dd.MM.yyyy"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

bool ntfsNameLess(const QString& a, const QString& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = upperUnit(a[i].unicode());
        const char16_t y = upperUnit(b[i].unicode());
        // Upper case decides where signs between the cases go: "ab" comes before "a_", as B is
        // 0x42 and _ is 0x5F.
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

// Each name upper-cased once, all of them into one buffer, and the sort moves positions rather
// than strings: upper-casing every unit again in each comparison was the largest cost of a
// refresh, and a string of its own for each key the next.
void sortAsNtfs(QStringList& names)
{
    const size_t count = static_cast<size_t>(names.size());
    std::vector<size_t> starts(count + 1);
    for (size_t i = 0; i < count; ++i)
        starts[i + 1] = starts[i] + static_cast<size_t>(names[qsizetype(i)].size());
    std::vector<char16_t> upper(starts[count]);
    for (size_t i = 0; i < count; ++i) {
        const QString& name = names[qsizetype(i)];
        for (qsizetype unit = 0; unit < name.size(); ++unit)
            upper[starts[i] + size_t(unit)] = upperUnit(name[unit].unicode());
    }
    const auto keyOf = [&](size_t i) { return std::u16string_view(upper.data() + starts[i], starts[i + 1] - starts[i]); };
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t(0));
    // Unit by unit, a prefix first: as ntfsNameLess.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (const int byKey = keyOf(a).compare(keyOf(b)))
            return byKey < 0;
        return names[qsizetype(a)] < names[qsizetype(b)];
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const size_t i : order)
        sorted.append(std::move(names[qsizetype(i)]));
    names = std::move(sorted);
}

bool collectionLess(const QString& a, const QString& b)
{
    const std::optional<QDate> x = collectionDate(a);
    const std::optional<QDate> y = collectionDate(b);
    if (x && y && *x != *y)
        return *x > *y;
    if (x.has_value() != y.has_value())
        return x.has_value();
    return ntfsNameLess(a, b);
}

void sortCollections(QStringList& names)
{
    std::sort(names.begin(), names.end(), collectionLess);
}

namespace {

// More than this, and sorting anew costs no more than placing each.
constexpr qsizetype MostChanges = 64;

struct ListingChanges {
    QStringList gone, came;
};

// Where `wanted` is next in `names` after `from`, within the changes still allowed.
std::optional<qsizetype> nextOf(const QStringList& names, qsizetype from, const QString& wanted, qsizetype within)
{
    for (qsizetype d = 1; d <= within && from + d < names.size(); ++d) {
        if (names[from + d] == wanted)
            return d;
    }
    return std::nullopt;
}

// Every entry of either listing is either matched with an equal one of the other or counted as
// gone or come: whatever the pass decides, the sorted names less the gone and with the come are
// the new listing's names. Where the two part, the nearest place they meet again is taken.
std::optional<ListingChanges> changesBetween(const QStringList& before, const QStringList& after)
{
    ListingChanges changes;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < before.size() || j < after.size()) {
        const qsizetype left = MostChanges - changes.gone.size() - changes.came.size();
        if (left < 0)
            return std::nullopt;
        if (i == before.size()) {
            changes.came.append(after[j++]);
        } else if (j == after.size()) {
            changes.gone.append(before[i++]);
        } else if (before[i] == after[j]) {
            ++i;
            ++j;
        } else {
            const std::optional<qsizetype> came = nextOf(after, j, before[i], left);
            const std::optional<qsizetype> gone = nextOf(before, i, after[j], left);
            if (came && (!gone || *came <= *gone)) {
                changes.came.append(after.mid(j, *came));
                j += *came;
            } else if (gone) {
                changes.gone.append(before.mid(i, *gone));
                i += *gone;
            } else {
                changes.gone.append(before[i++]);
                changes.came.append(after[j++]);
            }
        }
    }
    if (changes.gone.size() + changes.came.size() > MostChanges)
        return std::nullopt;
    return changes;
}

} // namespace

std::optional<QStringList> sortedAfterFewChanges(const QStringList& listedBefore, const QStringList& sortedBefore,
    const QStringList& listed, const ListedOrder& order)
{
    if (sortedBefore.size() != listedBefore.size())
        return std::nullopt;
    const std::optional<ListingChanges> changes = changesBetween(listedBefore, listed);
    if (!changes)
        return std::nullopt;
    QStringList sorted = sortedBefore;
    for (const QString& entry : changes->gone) {
        const QString name = order.nameOf(entry);
        const auto at = std::lower_bound(sorted.begin(), sorted.end(), name, order.less);
        if (at == sorted.end() || *at != name)
            return std::nullopt; // not sorted as this order sorts: anew
        sorted.erase(at);
    }
    for (const QString& entry : changes->came) {
        QString name = order.nameOf(entry);
        sorted.insert(std::lower_bound(sorted.begin(), sorted.end(), name, order.less), std::move(name));
    }
    return sorted;
}

QStringList sortedListing(const QStringList& listed, const QStringList& listedBefore, const QStringList& sortedBefore,
    const ListedOrder& order)
{
    if (listed == listedBefore)
        return sortedBefore;
    if (std::optional<QStringList> placed = sortedAfterFewChanges(listedBefore, sortedBefore, listed, order))
        return std::move(*placed);
    QStringList names;
    names.reserve(listed.size());
    for (const QString& entry : listed)
        names.append(order.nameOf(entry));
    order.sortAll(names);
    return names;
}
