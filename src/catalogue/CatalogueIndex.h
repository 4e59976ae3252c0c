#pragma once

#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>

// The catalogue as loaded, with every name's positions in ascending order, built once per load
// so that each counting looks names up without indexing the catalogue again.
struct CatalogueIndex {
    QStringList names;
    QStringList values;
    QHash<QString, QList<int>> positionsByName;

    static std::shared_ptr<const CatalogueIndex> of(QStringList names, QStringList values);
};
