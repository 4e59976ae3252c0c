#include "core/ListOrder.h"

#include <QDate>

#include <algorithm>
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

std::u16string_view unitsOf(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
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

// Each name upper-cased once: sorting thousands of profiles otherwise upper-cased every unit
// again in each of the sort's comparisons, the largest cost of a refresh.
void sortAsNtfs(QStringList& names)
{
    struct Keyed {
        QString upper;
        QString name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<size_t>(names.size()));
    for (QString& name : names) {
        QString upper(name.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < name.size(); ++i)
            upper[i] = QChar(upperUnit(name[i].unicode()));
        keyed.push_back({std::move(upper), std::move(name)});
    }
    // Unit by unit, a prefix first: as ntfsNameLess.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (const int order = unitsOf(a.upper).compare(unitsOf(b.upper)))
            return order < 0;
        return a.name < b.name;
    });
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[static_cast<size_t>(i)].name);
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
