#include "core/ListOrder.h"

#include <QDate>

#include <algorithm>
#include <optional>

namespace {

char16_t upperUnit(char16_t unit)
{
    // A surrogate alone has no case; the full upper form could change the length.
    if (QChar::isSurrogate(unit))
        return unit;
    const char32_t upper = QChar::toUpper(char32_t(unit));
    return upper <= 0xFFFF ? char16_t(upper) : unit;
}

std::optional<QDate> collectionDate(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    if (stem.size() != 10)
        return std::nullopt;
    const QDate date = QDate::fromString(stem, QStringLiteral("dd.MM.yyyy"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

} // namespace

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

void sortAsNtfs(QStringList& names)
{
    std::sort(names.begin(), names.end(), ntfsNameLess);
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
