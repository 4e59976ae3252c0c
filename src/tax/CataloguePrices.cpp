#include "tax/CataloguePrices.h"

#include "catalogue/CatalogueIndex.h"
#include "core/Failure.h"
#include "tax/MeritCounting.h"

EntryPrice CataloguePrices::price(const QString& resource, qint32 quantity)
{
    const NameValues& name = valuesOf(resource);
    if (!name.note.isEmpty())
        return {{}, {}, name.note};
    double unit = 0.0;
    double points = 0.0;
    for (const double value : name.values) {
        unit += value;
        points += value * quantity;
    }
    return {unit, points, {}};
}

const CataloguePrices::NameValues& CataloguePrices::valuesOf(const QString& resource)
{
    auto found = m_names.find(resource);
    if (found == m_names.end())
        found = m_names.insert(resource, readValues(resource));
    return *found;
}

CataloguePrices::NameValues CataloguePrices::readValues(const QString& resource) const
{
    NameValues read;
    const std::span<const int> positions = m_catalogue.positionsOf(resource);
    if (positions.empty()) {
        read.note = QStringLiteral("нет в каталоге");
        return read;
    }
    for (const int position : positions) {
        if (position >= m_catalogue.values.size()) {
            read.note = QStringLiteral("нет цены в каталоге (строка %1)").arg(position + 1);
            return read;
        }
        try {
            read.values.push_back(pointsValue(m_catalogue.values[position]));
        } catch (const Failure&) {
            read.note = QStringLiteral("цена в каталоге (строка %1) \"%2\" не число")
                            .arg(position + 1)
                            .arg(m_catalogue.values[position]);
            return read;
        }
    }
    return read;
}
