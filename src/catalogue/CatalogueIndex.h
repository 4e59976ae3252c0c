#pragma once

#include <QHash>
#include <QList>
#include <QChar>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// The catalogue as loaded, with every name's positions in ascending order, built once per load
// so that each counting looks names up without indexing the catalogue again. A hash, not a scan:
// every tax row of every member looks its name up. Positions, not a first match: a name the
// catalogue holds twice is counted at each of its positions, in order.
struct CatalogueIndex {
    QStringList names;
    QStringList values;
    QHash<QString, QList<int>> positionsByName;

    // Each value read as a number at its first use, kept for the separator it was read with;
    // nothing while unread or not a number.
    struct ReadValues {
        QChar separator;
        std::vector<std::optional<double>> numbers;
    };
    mutable ReadValues readValues;

    static std::shared_ptr<const CatalogueIndex> of(QStringList names, QStringList values);
};
