#pragma once

#include "catalogue/CatalogueIndex.h"
#include "tax/TaxCollection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class StringGrid;

// What a merit-points cell holds after `written` was put into it as text and read back:
// textToReal(realToText(written)), without building the text.
constexpr int RealTextDigits = 15;
double pointsReadBack(double written);

// textToReal, with the plain forms ("-12", "3,25") read without building a text first.
double pointsValue(const QString& text);

// A handed-in resource the catalogue does not know, for the unmatched-resources table.
struct UnmatchedResource {
    QString nick;
    QString resource;
    QString quantity;

    friend bool operator==(const UnmatchedResource&, const UnmatchedResource&) = default;
};

// Turns handed-in resources into merit points in the merit-point grid. Catalogue names and
// the grid's nicks are looked up by name, yet every addition, every text written and every
// failure comes in the order of a walk over table rows, then tax rows, then catalogue positions.
class MeritCounting {
public:
    MeritCounting(QStringList catalogueNames, QStringList catalogueValues, StringGrid& meritGrid);
    MeritCounting(std::shared_ptr<const CatalogueIndex> catalogue, StringGrid& meritGrid);

    // The whole collection: every member's row first, then member by member the rows that
    // `showMember(position)` puts on show, each member's unmatched resources handed on once
    // its additions are made.
    void countCollection(const QStringList& members,
                         const std::function<std::vector<TaxEntry>(int position)>& showMember,
                         const std::function<void(const std::vector<UnmatchedResource>&)>& onUnmatched);

private:
    // A row with the nick and "0" for every member the grid lacks, in list order.
    void ensureRows(const QStringList& members);

    // Adds value × quantity to every row of `member` for every catalogue position of each
    // resource in `taxRows` (the tax grid's rows, its empty last row included), and returns
    // the rows whose non-empty name the catalogue lacks.
    std::vector<UnmatchedResource> countMember(const QString& member, const std::vector<TaxEntry>& taxRows);

    void indexRows(const QStringList& members);
    void indexRow(int row);
    double catalogueValue(int position); // converted at its first use only

    std::shared_ptr<const CatalogueIndex> m_catalogue;
    StringGrid& m_grid;
    std::vector<std::optional<double>> m_valueOf; // converted at their first use in this counting
    QHash<QString, QList<int>> m_rowsByNick;      // the members' grid rows, ascending
};
