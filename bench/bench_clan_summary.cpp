// The clan's summary at the model's limits: 100 collections of 100 members x 300 resources, the
// members drawn from a clan of 300, every collection in the period; opened from the tax tab's
// button to the window painted.
#include "BenchReport.h"
#include "CountingBench.h"

#include "catalogue/view/ResourcePicker.h"
#include "charts/view/BarChart.h"
#include "core/ProgramFolder.h"
#include "tax/ClanSummary.h"
#include "tax/view/ClanSummaryWindow.h"
#include "ui/DatePicker.h"

#include <memory>

namespace {

constexpr int Collections = 100;
constexpr int ClanMembers = 300;
const QDate FirstDay(2026, 9, 1);

std::unique_ptr<TaxTestProgram> program;

// Collection c holds members 100c … 100c + 99 of the clan, taken round: every member stands in a
// third of the collections.
void writeClanCollection(const TaxTestProgram& shown, int c)
{
    std::mt19937 random(1000 + static_cast<unsigned>(c));
    std::vector<TaxMemberBlock> blocks(static_cast<size_t>(TaxLimits::Members));
    for (int m = 0; m < TaxLimits::Members; ++m) {
        TaxMemberBlock& block = blocks[static_cast<size_t>(m)];
        block.setNick(playerNick((c * TaxLimits::Members + m) % ClanMembers));
        for (int e = 0; e < Full.entries; ++e) {
            const int pick = std::uniform_int_distribution<int>(0, Full.catalogue - 1)(random);
            const QString name = e % 20 == 19 ? QStringLiteral("Неизвестный %1").arg(pick) : resourceName(pick);
            block.setEntry(e, name, std::uniform_int_distribution<int>(1, 50)(random));
        }
    }
    shown.writeCollection(FirstDay.addDays(c).toString(QStringLiteral("dd.MM.yyyy.txt")), blocks);
}

TaxTestProgram& clanProgram()
{
    if (!program) {
        program = std::make_unique<TaxTestProgram>();
        QStringList names;
        QStringList values;
        for (int i = 0; i < Full.catalogue; ++i) {
            names.append(resourceName(i));
            values.append(QStringLiteral("%1,%2").arg(i % 40).arg(i % 10));
        }
        program->writeCatalogue(names, values);
        for (int c = 0; c < Collections; ++c)
            writeClanCollection(*program, c);
        program->startShown();
        program->form1()->ApplyAccessLevel(AccessLevels::Moderator);
        ClanSummaryWindow* window = program->windows->form8.get();
        window->fromPicker->setDate(FirstDay);
    }
    return *program;
}

ClanSummaryWindow* summaryWindow()
{
    return clanProgram().windows->form8.get();
}

// What the user waits for: the button pressed, the files read and priced, the charts and tables
// filled and the window painted.
void Open(benchmark::State& state)
{
    ClanSummaryWindow* window = summaryWindow();
    for (auto _ : state) {
        window->close();
        clanProgram().click(QStringLiteral("Button63"));
        benchmark::DoNotOptimize(window->grab());
    }
    if (window->collectionsChart->chart().bars.size() != Collections || window->membersGrid->rowCount() != ClanMembers + 2)
        state.SkipWithError("the summary does not hold every collection and member");
}

// Context: the reading and pricing alone.
void Reading(benchmark::State& state)
{
    TaxTestProgram& shown = clanProgram();
    const QString folder = shown.path(QStringLiteral("\\nalogi"));
    const ClanPeriod period{FirstDay, FirstDay.addDays(Collections)};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            clanSummaryOf(folder, listFolderEntries(folder), *shown.picker()->catalogueIndex(), period));
}

// Context: the two charts painted, as at every resize.
void Painting(benchmark::State& state)
{
    ClanSummaryWindow* window = summaryWindow();
    clanProgram().click(QStringLiteral("Button63"));
    for (auto _ : state)
        benchmark::DoNotOptimize(window->chartsPanel->grab());
}

} // namespace

BENCHMARK(Open)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Reading)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Painting)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [](const CollectingReporter& times) {
        std::printf("clan summary of 100 collections of 100 x 300 (a clan of 300): %.1f ms (goal: under 100 ms)\n",
            times.of("Open/repeats:5") * 1000);
        std::printf("of which reading and pricing: %.1f ms, painting the charts: %.1f ms (context only)\n",
            times.of("Reading/repeats:5") * 1000, times.of("Painting/repeats:5") * 1000);
        program.reset();
    });
}
