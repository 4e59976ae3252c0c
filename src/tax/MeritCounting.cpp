#include "tax/MeritCounting.h"

#include "core/Failure.h"
#include "core/TextConversions.h"
#include "ui/StringGrid.h"

MeritCounting::MeritCounting(QStringList catalogueNames, QStringList catalogueValues, StringGrid& meritGrid)
    : m_names(std::move(catalogueNames)), m_values(std::move(catalogueValues)), m_grid(meritGrid)
{
    m_positionsByName.reserve(m_names.size());
    for (int position = 0; position < m_names.size(); ++position)
        m_positionsByName[m_names[position]].append(position);
    m_rowsByNick.reserve(m_grid.rowCount());
    for (int row = 1; row < m_grid.rowCount(); ++row)
        m_rowsByNick[m_grid.cell(0, row)].append(row);
}

void MeritCounting::countCollection(const QStringList& members,
                                    const std::function<std::vector<TaxEntry>(int position)>& showMember,
                                    const std::function<void(const UnmatchedResource&)>& onUnmatched)
{
    ensureRows(members);
    for (int position = 0; position < members.size(); ++position) {
        for (const UnmatchedResource& row : countMember(members[position], showMember(position)))
            onUnmatched(row);
    }
}

void MeritCounting::ensureRows(const QStringList& members)
{
    for (const QString& member : members) {
        const auto found = m_rowsByNick.constFind(member);
        if (found != m_rowsByNick.constEnd() && !found->isEmpty())
            continue;
        const int oldLast = m_grid.rowCount() - 1;
        const QString oldNick = m_grid.cell(0, oldLast);
        m_grid.appendEntry({member, QStringLiteral("0")});
        // The entry went into the old last row when it was empty, else into a new row after it.
        QList<int>& oldRows = m_rowsByNick[oldNick];
        if (!oldRows.isEmpty() && oldRows.back() == oldLast)
            oldRows.removeLast();
        for (int row = oldLast; row < m_grid.rowCount(); ++row)
            m_rowsByNick[m_grid.cell(0, row)].append(row);
    }
}

double MeritCounting::catalogueValue(int position) const
{
    if (position >= m_values.size())
        throw listIndexError(position);
    return textToReal(m_values[position]);
}

std::vector<UnmatchedResource> MeritCounting::countMember(const QString& member, const std::vector<TaxEntry>& taxRows)
{
    const QList<int> memberRows = m_rowsByNick.value(member);
    if (!memberRows.isEmpty()) {
        // Each tax row's catalogue positions, found once for all of the member's table rows.
        std::vector<const QList<int>*> positions(taxRows.size(), nullptr);
        for (size_t g = 0; g < taxRows.size(); ++g) {
            const auto found = m_positionsByName.constFind(taxRows[g].name);
            if (found != m_positionsByName.constEnd())
                positions[g] = &*found;
        }
        for (const int row : memberRows) {
            for (size_t g = 0; g < taxRows.size(); ++g) {
                if (!positions[g])
                    continue;
                for (const int position : *positions[g]) {
                    const double value = catalogueValue(position);
                    const double quantity = textToReal(taxRows[g].quantity);
                    const double current = textToReal(m_grid.cell(1, row));
                    m_grid.setCell(1, row, realToText(value * quantity + current));
                }
            }
        }
    }

    std::vector<UnmatchedResource> unmatched;
    for (const TaxEntry& taxRow : taxRows) {
        if (!taxRow.name.isEmpty() && !m_positionsByName.contains(taxRow.name))
            unmatched.push_back({member, taxRow.name, taxRow.quantity});
    }
    return unmatched;
}
