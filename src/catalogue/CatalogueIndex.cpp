/*
 * Builds the name lookup in passes: each distinct name gets an id, the positions per id are
 * counted, and the positions are then placed in one shared array.
 */
#include "catalogue/CatalogueIndex.h"

std::shared_ptr<const CatalogueIndex> CatalogueIndex::of(QStringList names, QStringList values)
{
    auto index = std::make_shared<CatalogueIndex>();
    index->names = std::move(names);
    index->values = std::move(values);
    const qsizetype count = index->names.size();
    std::vector<int> idOf(static_cast<size_t>(count));
    index->m_nameIds.reserve(count);
    for (qsizetype position = 0; position < count; ++position) {
        const QString& name = index->names[position];
        auto known = index->m_nameIds.constFind(name);
        // The size is read before the insertion, so ids run from 0 without gaps.
        if (known == index->m_nameIds.constEnd())
            known = index->m_nameIds.insert(name, static_cast<int>(index->m_nameIds.size()));
        idOf[static_cast<size_t>(position)] = *known;
    }
    // Counted, then placed: the positions of one name stay in ascending order.
    const size_t ids = static_cast<size_t>(index->m_nameIds.size());
    // Counts go one slot to the right: names A, B, A have ids 0, 1, 0 and give 0, 2, 1, which the
    // sums below turn into the starts 0, 2, 3.
    index->m_firstOf.assign(ids + 1, 0);
    for (const int id : idOf)
        ++index->m_firstOf[static_cast<size_t>(id) + 1];
    for (size_t id = 0; id < ids; ++id)
        index->m_firstOf[id + 1] += index->m_firstOf[id];
    // A moving copy of the starts, without the end mark.
    std::vector<int> next(index->m_firstOf.begin(), index->m_firstOf.end() - 1);
    index->m_positions.resize(static_cast<size_t>(count));
    for (qsizetype position = 0; position < count; ++position)
        index->m_positions[static_cast<size_t>(next[static_cast<size_t>(idOf[static_cast<size_t>(position)])]++)] =
            static_cast<int>(position);
    return index;
}
