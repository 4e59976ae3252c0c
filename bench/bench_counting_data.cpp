// The counting on its data alone: no application window, no tax grid, no widget at all; the plan
// is made and written into the merit table's cells. At the model's limits and with catalogue and
// table doubled, to show that it grows with its inputs and no faster.
#include "BenchReport.h"
#include "CountingBench.h"

#include "catalogue/CatalogueIndex.h"
#include "core/Regional.h"
#include "tax/MeritCounting.h"
#include "ui/StringGrid.h"

#include <QCoreApplication>

#include <memory>
#include <random>
#include <vector>

namespace {

struct CountingInputs {
    std::shared_ptr<const CatalogueIndex> catalogue;
    std::vector<CountingMember> members;
    std::unique_ptr<StringGridModel> meritTable;
};

// The same collection, catalogue and table as the windowed counting benchmark makes.
CountingInputs inputsOf(const Size& size)
{
    CountingInputs inputs;
    QStringList names;
    QStringList values;
    for (int i = 0; i < size.catalogue; ++i) {
        names.append(resourceName(i));
        values.append(QStringLiteral("%1,%2").arg(i % 40).arg(i % 10));
    }
    inputs.catalogue = CatalogueIndex::of(names, values);

    std::mt19937 random(7);
    const int step = size.table / size.members;
    for (int m = 0; m < size.members; ++m) {
        CountingMember member{playerNick(m * step), {}};
        for (int e = 0; e < size.entries; ++e) {
            const int pick = std::uniform_int_distribution<int>(0, size.catalogue - 1)(random);
            const QString name = e % 20 == 19 ? QStringLiteral("Неизвестный %1").arg(pick) : resourceName(pick);
            member.rows.push_back({name, QString::number(std::uniform_int_distribution<int>(1, 50)(random))});
        }
        member.rows.push_back({});
        inputs.members.push_back(std::move(member));
    }

    std::vector<QStringList> rows{{QStringLiteral("Ник"), QStringLiteral("КП"), QStringLiteral("Описание")}};
    for (int t = 0; t < size.table; ++t)
        rows.push_back({playerNick(t), QStringLiteral("0"), QString()});
    rows.push_back({QString(), QString(), QString()});
    inputs.meritTable = std::make_unique<StringGridModel>(3);
    inputs.meritTable->setAll(std::move(rows));
    return inputs;
}

void CountingOnData(benchmark::State& state, Size size)
{
    const CountingInputs inputs = inputsOf(size);
    StringGridModel& table = *inputs.meritTable;
    for (auto _ : state) {
        const std::span<const QStringList> meritRows(table.allRows());
        const CountingPlan plan = planCounting(*inputs.catalogue, inputs.members, meritRows.subspan(1));
        applyToMeritGrid(plan, table);
        markCountedRows(plan, table);
        benchmark::DoNotOptimize(plan.totalAdded);
    }
}

} // namespace

BENCHMARK_CAPTURE(CountingOnData, full, Full)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->Repetitions(15);
BENCHMARK_CAPTURE(CountingOnData, doubled, Doubled)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->Repetitions(15);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv); // no GUI: nothing here may need a window
    // The catalogue's prices are written with a comma, as on a Russian Windows.
    const FixedRegional russian(u',', QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22));
    const ScopedRegional regional(russian);
    std::vector<char*> arguments(argv, argv + argc);
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleaved);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    CollectingReporter times;
    benchmark::RunSpecifiedBenchmarks(&times);
    printRatio("counting on data with catalogue and table doubled / at the limits (100 x 300, 5,000 names, 2,000 rows)",
        times.medianOf("CountingOnData/doubled/min_warmup_time:0.200/repeats:15"),
        times.medianOf("CountingOnData/full/min_warmup_time:0.200/repeats:15"), "at most 1.3");
    benchmark::Shutdown();
    return 0;
}
