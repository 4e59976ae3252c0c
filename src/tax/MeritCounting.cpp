#include "tax/MeritCounting.h"

#include "core/Failure.h"
#include "core/Regional.h"
#include "core/TextConversions.h"
#include "ui/StringGrid.h"

#include <QScopeGuard>

#include <charconv>
#include <cmath>

MeritCounting::MeritCounting(QStringList catalogueNames, QStringList catalogueValues, StringGrid& meritGrid)
    : MeritCounting(CatalogueIndex::of(std::move(catalogueNames), std::move(catalogueValues)), meritGrid)
{
}

MeritCounting::MeritCounting(std::shared_ptr<const CatalogueIndex> catalogue, StringGrid& meritGrid)
    : m_catalogue(std::move(catalogue)), m_grid(meritGrid)
{
    m_valueOf.resize(static_cast<size_t>(m_catalogue->values.size()));
}

void MeritCounting::indexRows(const QStringList& members)
{
    // Only the members' rows are ever looked up, so only they are indexed.
    m_rowsByNick.clear();
    m_rowsByNick.reserve(members.size());
    for (const QString& member : members)
        m_rowsByNick.insert(member, {});
    for (int row = 1; row < m_grid.rowCount(); ++row)
        indexRow(row);
}

void MeritCounting::indexRow(int row)
{
    const auto found = m_rowsByNick.find(m_grid.cell(0, row));
    if (found != m_rowsByNick.end())
        found->append(row);
}

void MeritCounting::countCollection(const QStringList& members,
                                    const std::function<std::vector<TaxEntry>(int position)>& showMember,
                                    const std::function<void(const std::vector<UnmatchedResource>&)>& onUnmatched)
{
    indexRows(members);
    ensureRows(members);
    for (int position = 0; position < members.size(); ++position) {
        const std::vector<UnmatchedResource> unmatched = countMember(members[position], showMember(position));
        if (!unmatched.empty())
            onUnmatched(unmatched);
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
        const auto oldRows = m_rowsByNick.find(oldNick);
        if (oldRows != m_rowsByNick.end() && !oldRows->isEmpty() && oldRows->back() == oldLast)
            oldRows->removeLast();
        for (int row = oldLast; row < m_grid.rowCount(); ++row)
            indexRow(row);
    }
}

double pointsValue(const QString& text)
{
    // Whole numbers, as the tax grid shows quantities, are exact in a double up to 15 digits.
    {
        const qsizetype first = !text.isEmpty() && text.front() == u'-' ? 1 : 0;
        const qsizetype digits = text.size() - first;
        if (digits >= 1 && digits <= 15) {
            qint64 whole = 0;
            qsizetype i = first;
            for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
                whole = whole * 10 + (text[i].unicode() - u'0');
            if (i == text.size())
                return first ? -double(whole) : double(whole);
        }
    }
    // Digits with at most one separator, as the conversion would hand them to from_chars.
    constexpr qsizetype MaxLength = 32;
    if (text.isEmpty() || text.size() > MaxLength)
        return textToReal(text);
    const QChar separator = Regional::current().decimalSeparator();
    char plain[MaxLength];
    qsizetype length = 0;
    qsizetype i = text.front() == u'-' ? 1 : 0;
    bool seenSeparator = false;
    bool seenDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            plain[length++] = static_cast<char>(c.unicode());
            seenDigit = true;
        } else if (c == separator && !seenSeparator) {
            plain[length++] = '.';
            seenSeparator = true;
        } else {
            return textToReal(text);
        }
    }
    double value = 0.0;
    const auto parsed = std::from_chars(plain, plain + length, value);
    if (!seenDigit || parsed.ec != std::errc() || parsed.ptr != plain + length)
        return textToReal(text);
    return text.front() == u'-' ? -value : value;
}

double pointsReadBack(double written)
{
    // A whole number below 10^15 is written with all its digits.
    if (std::abs(written) < 1e15 && written == std::trunc(written))
        return written == 0.0 ? 0.0 : written;
    // The nearest double to a decimal n / 10^4 with at most 15 digits is what its text reads
    // back as; division is correctly rounded, so when n / 10^4 gives `written` back, so does the text.
    constexpr double Scale = 1e4;
    if (std::abs(written) < 1e11) {
        const double scaled = std::nearbyint(written * Scale);
        if (scaled / Scale == written)
            return written;
    }
    if (std::isfinite(written)) {
        // The text holds 15 significant digits: the same decimal, printed and parsed directly.
        char buffer[40];
        const auto printed = std::to_chars(buffer, buffer + sizeof buffer, written, std::chars_format::scientific,
                                           RealTextDigits - 1);
        double value = 0.0;
        const auto parsed = std::from_chars(buffer, printed.ptr, value);
        if (printed.ec == std::errc() && parsed.ec == std::errc() && parsed.ptr == printed.ptr)
            return value == 0.0 ? 0.0 : value;
    }
    // Infinities, and digits that overflow when read back, take the texts' own road and failures.
    return textToReal(realToText(written));
}

double MeritCounting::catalogueValue(int position)
{
    if (position >= m_catalogue->values.size())
        throw listIndexError(position);
    std::optional<double>& value = m_valueOf[static_cast<size_t>(position)];
    if (!value)
        value = pointsValue(m_catalogue->values[position]);
    return *value;
}

std::vector<UnmatchedResource> MeritCounting::countMember(const QString& member, const std::vector<TaxEntry>& taxRows)
{
    // Each tax row's catalogue positions, found once for all of the member's table rows.
    std::vector<const QList<int>*> positions(taxRows.size(), nullptr);
    for (size_t g = 0; g < taxRows.size(); ++g) {
        const auto found = m_catalogue->positionsByName.constFind(taxRows[g].name);
        if (found != m_catalogue->positionsByName.constEnd())
            positions[g] = &*found;
    }

    std::vector<std::optional<double>> quantities(taxRows.size());
    for (const int row : m_rowsByNick.value(member)) {
        // The additions to one row run on numbers; its text reaches the grid once, also
        // when a conversion stops the counting, and reads back as the cell would.
        std::optional<double> written;
        const auto writeBack = qScopeGuard([&] {
            if (written)
                m_grid.setCell(1, row, realToText(*written));
        });
        for (size_t g = 0; g < taxRows.size(); ++g) {
            if (!positions[g])
                continue;
            for (const int position : *positions[g]) {
                const double value = catalogueValue(position);
                if (!quantities[g])
                    quantities[g] = pointsValue(taxRows[g].quantity);
                const double current = written ? pointsReadBack(*written) : pointsValue(m_grid.cell(1, row));
                written = value * *quantities[g] + current;
            }
        }
    }

    std::vector<UnmatchedResource> unmatched;
    for (size_t g = 0; g < taxRows.size(); ++g) {
        if (!positions[g] && !taxRows[g].name.isEmpty())
            unmatched.push_back({member, taxRows[g].name, taxRows[g].quantity});
    }
    return unmatched;
}
