#pragma once

#include <QHash>
#include <QList>
#include <QChar>
#include <QStringList>

#include <memory>
#include <optional>
#include <span>
#include <vector>

// The catalogue as loaded, with every name's positions in ascending order, built once per load
// so that each counting looks names up without indexing the catalogue again. A hash, not a scan:
// every tax row of every member looks its name up. Positions, not a first match: a name the
// catalogue holds twice is counted at each of its positions, in order.
struct CatalogueIndex {
    QStringList names;
    QStringList values;

    // Empty for a name the catalogue does not hold.
    std::span<const int> positionsOf(const QString& name) const
    {
        const auto found = m_nameIds.constFind(name);
        if (found == m_nameIds.constEnd())
            return {};
        const auto id = static_cast<size_t>(*found);
        return std::span<const int>(m_positions)
            .subspan(static_cast<size_t>(m_firstOf[id]), static_cast<size_t>(m_firstOf[id + 1] - m_firstOf[id]));
    }

    // Each value read as a number at its first use, kept for the separator it was read with;
    // nothing while unread or not a number.
    struct ReadValues {
        QChar separator;
        std::vector<std::optional<double>> numbers;
    };
    mutable ReadValues readValues;

    static std::shared_ptr<const CatalogueIndex> of(QStringList names, QStringList values);

private:
    // Each distinct name's positions, ascending, side by side in one array: the counting looks a
    // name up for every tax row, and a list of its own per name cost a cache miss each time.
    QHash<QString, int> m_nameIds;
    std::vector<int> m_firstOf; // per id, where its positions start; one more at the end
    std::vector<int> m_positions;
};
