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
    const Known& name = knownOf(storedName);
    if (name.note >= 0)
        return {{}, {}, m_notes[static_cast<size_t>(name.note)]};
    double unit = 0.0;
    double points = 0.0;
    for (int i = name.firstValue; i < name.firstValue + name.valueCount; ++i) {
        const double value = m_values[static_cast<size_t>(i)];
        unit += value;
        points += value * quantity;
    }
    return {unit, points, {}};
}

const CataloguePrices::Known& CataloguePrices::knownOf(QByteArrayView storedName)
{
    const size_t hash = hashOf(storedName);
    const size_t mask = m_slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.known < 0)
            break;
        const Known& known = m_known[static_cast<size_t>(slot.known)];
        if (slot.hash == hash && QByteArrayView(m_names.constData() + known.offset, known.length) == storedName)
            return known;
    }
    Known read = readKnown(fromCp1251(storedName));
    read.offset = m_names.size();
    read.length = storedName.size();
    m_names.append(storedName);
    m_known.push_back(read);
    if (m_known.size() * 2 > m_slots.size()) {
        std::vector<Slot> wider(m_slots.size() * 2);
        std::swap(wider, m_slots);
        for (const Slot& slot : wider) {
            if (slot.known >= 0)
                placeKnown(slot.hash, slot.known);
        }
    }
    placeKnown(hash, static_cast<int>(m_known.size() - 1));
    return m_known.back();
}

void CataloguePrices::placeKnown(size_t hash, int known)
{
    const size_t mask = m_slots.size() - 1;
    size_t at = hash & mask;
    while (m_slots[at].known >= 0)
        at = (at + 1) & mask;
    m_slots[at] = {hash, known};
}

CataloguePrices::Known CataloguePrices::readKnown(const QString& resource)
{
    Known read;
    const auto noted = [&](QString note) {
        m_values.resize(static_cast<size_t>(read.firstValue));
        read.valueCount = 0;
        read.note = static_cast<int>(m_notes.size());
        m_notes.push_back(std::move(note));
        return read;
    };
    read.firstValue = static_cast<int>(m_values.size());
    const std::span<const int> positions = m_catalogue.positionsOf(resource);
    if (positions.empty())
        return noted(QStringLiteral("нет в каталоге"));
    for (const int position : positions) {
        if (position >= m_catalogue.values.size())
            return noted(QStringLiteral("нет цены в каталоге (строка %1)").arg(position + 1));
        try {
            m_values.push_back(pointsValue(m_catalogue.values[position]));
            ++read.valueCount;
        } catch (const Failure&) {
            return noted(QStringLiteral("цена в каталоге (строка %1) \"%2\" не число")
                             .arg(position + 1)
                             .arg(m_catalogue.values[position]));
        }
    }
    return read;
}
