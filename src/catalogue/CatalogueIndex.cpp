#include "catalogue/CatalogueIndex.h"

std::shared_ptr<const CatalogueIndex> CatalogueIndex::of(QStringList names, QStringList values)
{
    auto index = std::make_shared<CatalogueIndex>();
    index->names = std::move(names);
    index->values = std::move(values);
    index->positionsByName.reserve(index->names.size());
    for (int position = 0; position < index->names.size(); ++position)
        index->positionsByName[index->names[position]].append(position);
    return index;
}
