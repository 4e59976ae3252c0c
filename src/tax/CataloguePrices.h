#pragma once

#include <QByteArray>
#include <QByteArrayView>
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

// The catalogue's values for each resource name, gathered once: every entry of every collection
// is priced here, so a name is looked up by its stored bytes, without decoding it, in a table
// small enough to stay in the cache. One per thread; the catalogue is only read.
class CataloguePrices {
public:
    explicit CataloguePrices(const CatalogueIndex& catalogue);

    // `storedName`: the name's code-page bytes as a collection holds them.
    EntryPrice price(QByteArrayView storedName, qint32 quantity);

private:
    // A name's values, one after another in m_values, or why it has none.
    struct Known {
        qsizetype offset = 0; // of its bytes in m_names
        qsizetype length = 0;
        int firstValue = 0;
        int valueCount = 0;
        int note = -1; // in m_notes; none: the values count
    };
    struct Slot {
        size_t hash = 0;
        int known = -1; // none: the slot is free
    };

    const Known& knownOf(QByteArrayView storedName);
    Known readKnown(const QString& resource);
    void placeKnown(size_t hash, int known);

    const CatalogueIndex& m_catalogue;
    QByteArray m_names; // every name seen, one after another
    std::vector<Known> m_known;
    std::vector<double> m_values;
    std::vector<QString> m_notes;
    std::vector<Slot> m_slots; // open addressing on a power of two, at most half full
};
