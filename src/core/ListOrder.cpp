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
    return upper <= 0xFFFF ? char16_t(upper) : unit;
}

} // namespace

std::optional<QDate> collectionDate(const QString& name)
{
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

void sortCollections(QStringList& names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const std::optional<QDate> x = collectionDate(a);
        const std::optional<QDate> y = collectionDate(b);
        if (x && y && *x != *y)
            return *x > *y;
        if (x.has_value() != y.has_value())
            return x.has_value();
        return ntfsNameLess(a, b);
    });
}
