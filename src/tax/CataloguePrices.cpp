#include "tax/CataloguePrices.h"

#include "catalogue/CatalogueIndex.h"
#include "core/Cp1251.h"
#include "core/Failure.h"
#include "tax/MeritCounting.h"

#include <string_view>

namespace {

size_t hashOf(QByteArrayView bytes)
{
    return std::hash<std::string_view>()(std::string_view(bytes.data(), static_cast<size_t>(bytes.size())));
}

} // namespace

CataloguePrices::CataloguePrices(const CatalogueIndex& catalogue) : m_catalogue(catalogue), m_slots(1024) {}

EntryPrice CataloguePrices::price(QByteArrayView storedName, qint32 quantity)
{
    const NameValues& name = valuesOf(storedName);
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

const CataloguePrices::NameValues& CataloguePrices::valuesOf(QByteArrayView storedName)
{
    const size_t hash = hashOf(storedName);
    const size_t mask = m_slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.known < 0)
            break;
        const Known& known = m_known[static_cast<size_t>(slot.known)];
        if (slot.hash == hash && QByteArrayView(m_names.constData() + known.offset, known.length) == storedName)
            return known.values;
    }
    m_known.push_back({m_names.size(), storedName.size(), readValues(fromCp1251(storedName))});
    m_names.append(storedName);
    if (m_known.size() * 2 > m_slots.size()) {
        std::vector<Slot> wider(m_slots.size() * 2);
        std::swap(wider, m_slots);
        for (const Slot& slot : wider) {
            if (slot.known >= 0)
                placeKnown(slot.hash, slot.known);
        }
    }
    placeKnown(hash, static_cast<int>(m_known.size() - 1));
    return m_known.back().values;
}

void CataloguePrices::placeKnown(size_t hash, int known)
{
    const size_t mask = m_slots.size() - 1;
    size_t at = hash & mask;
    while (m_slots[at].known >= 0)
        at = (at + 1) & mask;
    m_slots[at] = {hash, known};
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
