#include "tax/MeritCounting.h"

#include "core/Failure.h"
#include "core/Regional.h"
#include "core/TextConversions.h"
#include "tables/StringGridModel.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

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
        const auto printed =
            std::to_chars(buffer, buffer + sizeof buffer, written, std::chars_format::scientific, RealTextDigits - 1);
        double value = 0.0;
        const auto parsed = std::from_chars(buffer, printed.ptr, value);
        if (printed.ec == std::errc() && parsed.ec == std::errc() && parsed.ptr == printed.ptr)
            return value == 0.0 ? 0.0 : value;
    }
    // Infinities and NaN take the texts' own road and failures.
    return textToReal(realToText(written));
}

namespace {

Failure countingFailure(const QString& what)
{
    return Failure(what + QStringLiteral(" КП не подсчитаны, ничего не изменено."));
}

Failure memberFailure(const QString& member, const QString& resource, const QString& what)
{
    return countingFailure(QStringLiteral("Соклановец \"%1\", ресурс \"%2\": %3").arg(member, resource, what));
}

// Converts as the cell would be read, or fails with `failure`.
template <typename MakeFailure>
double numberOr(const QString& text, MakeFailure failure)
{
    try {
        return pointsValue(text);
    } catch (const Failure&) {
        throw failure();
    }
}

// Works one plan out; the catalogue's values are converted at their first use only.
// The counting means nested loops over table rows, tax rows and catalogue positions, whose cost
// grows as the product of the three. The indexes visit only the (row, position) pairs whose names
// match, in the loops' order, so the sums are added in the same order and give the same cells.
class PlanBuilder {
public:
    PlanBuilder(const CatalogueIndex& catalogue, std::span<const QStringList> meritRows)
        : m_catalogue(catalogue), m_meritRows(meritRows), m_valueOf(catalogue.readValues.numbers)
    {
        // Values read before, under another separator, are read again.
        const QChar separator = Regional::current().decimalSeparator();
        if (catalogue.readValues.separator != separator
            || m_valueOf.size() != static_cast<size_t>(catalogue.values.size())) {
            catalogue.readValues.separator = separator;
            m_valueOf.assign(static_cast<size_t>(catalogue.values.size()), std::nullopt);
        }
    }

    CountingPlan build(const std::vector<CountingMember>& members);

private:
    void checkNicks(const std::vector<CountingMember>& members) const;
    void indexRows(const std::vector<CountingMember>& members);
    void index(int row);
    void unindex(int row);
    void ensureRows(const std::vector<CountingMember>& members);
    void countMember(const CountingMember& member);
    double catalogueValue(int position, const QString& member, const QString& resource);
    QString pointsCell(int row) const;
    bool isNewRow(int row) const { return !m_plan.newRows.empty() && row >= m_plan.firstNewRow; }

    const CatalogueIndex& m_catalogue;
    std::span<const QStringList> m_meritRows;
    std::vector<std::optional<double>>& m_valueOf; // the catalogue's, kept for the next counting
    std::vector<QString> m_nickOf;                 // every grid row's nick as the rows are added, row 0 unused
    QHash<QString, QList<int>> m_rowsByNick;       // the members' rows, ascending
    CountingPlan m_plan;
};

CountingPlan PlanBuilder::build(const std::vector<CountingMember>& members)
{
    checkNicks(members);
    indexRows(members);
    ensureRows(members);
    for (const CountingMember& member : members)
        countMember(member);
    return std::move(m_plan);
}

void PlanBuilder::checkNicks(const std::vector<CountingMember>& members) const
{
    QHash<QString, int> positionOf;
    positionOf.reserve(static_cast<qsizetype>(members.size()));
    for (int position = 0; position < static_cast<int>(members.size()); ++position) {
        const CountingMember& member = members[static_cast<size_t>(position)];
        // An empty nick would take the table's empty rows for its own.
        if (member.nick.isEmpty()) {
            for (const TaxEntry& row : member.rows) {
                if (!row.name.isEmpty())
                    throw countingFailure(QStringLiteral("Соклановец на месте %1 в списке сбора без ника, но со сданными "
                                                         "ресурсами.")
                                              .arg(position + 1));
            }
        }
        const auto seen = positionOf.constFind(member.nick);
        if (seen != positionOf.constEnd())
            throw countingFailure(QStringLiteral("Соклановец \"%1\" записан в сборе дважды (места %2 и %3 в списке).")
                                      .arg(member.nick, QString::number(*seen + 1), QString::number(position + 1)));
        positionOf.insert(member.nick, position);
    }
}

void PlanBuilder::indexRows(const std::vector<CountingMember>& members)
{
    // Only the members' rows are ever looked up, so only they are indexed.
    m_rowsByNick.reserve(static_cast<qsizetype>(members.size()));
    for (const CountingMember& member : members)
        m_rowsByNick.insert(member.nick, {});
    m_nickOf.reserve(m_meritRows.size() + members.size() + 2);
    m_nickOf.emplace_back();
    for (const QStringList& row : m_meritRows) {
        m_nickOf.push_back(row.value(0));
        index(static_cast<int>(m_nickOf.size()) - 1);
    }
}

void PlanBuilder::index(int row)
{
    const auto found = m_rowsByNick.find(m_nickOf[static_cast<size_t>(row)]);
    if (found != m_rowsByNick.end())
        found->append(row);
}

void PlanBuilder::unindex(int row)
{
    // Rows are only ever taken from the end, so the row is the last of its nick's.
    const auto found = m_rowsByNick.find(m_nickOf[static_cast<size_t>(row)]);
    if (found != m_rowsByNick.end() && !found->isEmpty() && found->back() == row)
        found->removeLast();
}

void PlanBuilder::ensureRows(const std::vector<CountingMember>& members)
{
    // A new entry goes into the last row when it is empty, else into a row added after it;
    // a new empty last row follows.
    bool lastRowEmpty = !m_meritRows.empty()
                        && std::all_of(m_meritRows.back().begin(), m_meritRows.back().end(),
                            [](const QString& cell) { return cell.isEmpty(); });
    m_plan.firstNewRow = static_cast<int>(m_nickOf.size()) - (lastRowEmpty ? 1 : 0);
    for (const CountingMember& member : members) {
        if (!m_rowsByNick.value(member.nick).isEmpty())
            continue;
        if (!lastRowEmpty) {
            m_nickOf.emplace_back();
            index(static_cast<int>(m_nickOf.size()) - 1);
        }
        const int row = static_cast<int>(m_nickOf.size()) - 1;
        unindex(row);
        m_nickOf.back() = member.nick;
        index(row);
        m_plan.newRows.push_back({member.nick, QStringLiteral("0"), QString()});
        m_nickOf.emplace_back();
        index(row + 1);
        lastRowEmpty = true;
    }
}

QString PlanBuilder::pointsCell(int row) const
{
    if (isNewRow(row)) {
        const size_t written = static_cast<size_t>(row - m_plan.firstNewRow);
        return written < m_plan.newRows.size() ? m_plan.newRows[written][1] : QString(); // the empty last row
    }
    return m_meritRows[static_cast<size_t>(row - 1)].value(1);
}

double PlanBuilder::catalogueValue(int position, const QString& member, const QString& resource)
{
    if (position >= m_catalogue.values.size())
        throw memberFailure(member, resource,
            QStringLiteral("у ресурса нет цены в каталоге (строка %1).").arg(position + 1));
    std::optional<double>& value = m_valueOf[static_cast<size_t>(position)];
    if (!value) {
        const QString& text = m_catalogue.values[position];
        value = numberOr(text, [&] {
            return memberFailure(member, resource,
                QStringLiteral("цена в каталоге (строка %1) \"%2\" не число.").arg(position + 1).arg(text));
        });
    }
    return *value;
}

void PlanBuilder::countMember(const CountingMember& member)
{
    const std::vector<TaxEntry>& taxRows = member.rows;
    // Each tax row's catalogue positions, found once for all of the member's table rows.
    std::vector<std::span<const int>> positions(taxRows.size());
    for (size_t g = 0; g < taxRows.size(); ++g)
        positions[g] = m_catalogue.positionsOf(taxRows[g].name);

    std::vector<std::optional<double>> quantities(taxRows.size());
    for (const int row : m_rowsByNick.value(member.nick)) {
        // The additions to one row run on numbers, each reading the row back as its text would.
        std::optional<double> written;
        double current = 0.0;
        double added = 0.0;
        for (size_t g = 0; g < taxRows.size(); ++g) {
            const QString& resource = taxRows[g].name;
            for (const int position : positions[g]) {
                const double value = catalogueValue(position, member.nick, resource);
                if (!quantities[g]) {
                    quantities[g] = numberOr(taxRows[g].quantity, [&] {
                        return memberFailure(member.nick, resource,
                            QStringLiteral("количество \"%1\" не число.").arg(taxRows[g].quantity));
                    });
                }
                if (written) {
                    current = pointsReadBack(*written);
                } else {
                    current = numberOr(pointsCell(row), [&] {
                        return memberFailure(member.nick, resource,
                            QStringLiteral("в таблице КП в строке %1 КП \"%2\" не число.").arg(row).arg(pointsCell(row)));
                    });
                }
                written = value * *quantities[g] + current;
                if (!std::isfinite(*written))
                    throw memberFailure(member.nick, resource,
                        QStringLiteral("в таблице КП %1 сумма КП выходит за пределы чисел, "
                                       "которые можно сохранить.")
                            .arg(isNewRow(row) ? QStringLiteral("в новой строке")
                                               : QStringLiteral("в строке %1").arg(row)));
                added += value * *quantities[g];
            }
        }
        if (written) {
            const QString before = pointsCell(row);
            const QString after = realToText(*written);
            if (isNewRow(row))
                m_plan.newRows.at(static_cast<size_t>(row - m_plan.firstNewRow))[1] = after;
            m_plan.changes.push_back({row, member.nick, before, after, added});
            m_plan.totalAdded += added;
        }
    }

    for (size_t g = 0; g < taxRows.size(); ++g) {
        if (positions[g].empty() && !taxRows[g].name.isEmpty())
            m_plan.unmatched.push_back({member.nick, taxRows[g].name, taxRows[g].quantity});
    }
}

} // namespace

CountingPlan planCounting(const CatalogueIndex& catalogue, const std::vector<CountingMember>& members,
    std::span<const QStringList> meritRows)
{
    return PlanBuilder(catalogue, meritRows).build(members);
}

void applyToMeritGrid(const CountingPlan& plan, StringGridModel& meritGrid)
{
    if (!plan.newRows.empty()) {
        meritGrid.setGridRows(plan.firstNewRow + static_cast<int>(plan.newRows.size()) + 1);
        for (size_t i = 0; i < plan.newRows.size(); ++i) {
            const QStringList& cells = plan.newRows[i];
            for (int column = 0; column < meritGrid.columns(); ++column)
                meritGrid.setCell(column, plan.firstNewRow + static_cast<int>(i),
                    column < cells.size() ? cells[column] : QString());
        }
    }
    for (const PointsChange& change : plan.changes) {
        if (plan.newRows.empty() || change.row < plan.firstNewRow)
            meritGrid.setCell(1, change.row, change.after);
    }
}

void markCountedRows(const CountingPlan& plan, StringGridModel& meritGrid)
{
    meritGrid.clearMarks();
    for (size_t i = 0; i < plan.newRows.size(); ++i)
        meritGrid.setMarked(plan.firstNewRow + static_cast<int>(i), true);
    for (const PointsChange& change : plan.changes)
        meritGrid.setMarked(change.row, true);
}
