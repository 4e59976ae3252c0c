#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

struct CatalogueIndex;

// What a counting would credit for a handed-in resource now, or why it would credit nothing.
struct EntryPrice {
    std::optional<double> unitValue; // the catalogue's values for the name, summed
    std::optional<double> points;    // value × quantity for each of the name's positions, added
    QString note;                    // why there are no points
};

// The catalogue's values read as numbers once, and each name's values gathered once: every
// entry of every collection is priced here. One per thread; the catalogue is only read.
class CataloguePrices {
public:
    explicit CataloguePrices(const CatalogueIndex& catalogue) : m_catalogue(catalogue) {}

    EntryPrice price(const QString& resource, qint32 quantity);

private:
    // A name's values in catalogue order, or the note of the first that is missing or no number.
    struct NameValues {
        std::vector<double> values;
        QString note;
    };
    const NameValues& valuesOf(const QString& resource);
    NameValues readValues(const QString& resource) const;

    const CatalogueIndex& m_catalogue;
    QHash<QString, NameValues> m_names;
};
