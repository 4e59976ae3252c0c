// The three-way merge of two 2,000-row merit tables against a 2,000-row base, a few hundred
// changes on each side: on the grid's rows, and from the three files to the bytes of the result.
#include "BenchReport.h"

#include "ledgers/MeritTable.h"
#include "merge/MeritTableMerge.h"

namespace {

constexpr int RowCount = 2000;

std::vector<MeritEntry> baseEntries()
{
    std::vector<MeritEntry> entries;
    entries.reserve(RowCount);
    for (int i = 0; i < RowCount; ++i)
        entries.push_back(
            {QStringLiteral("Соклановец%1").arg(i % 1900), i * 0.25, QStringLiteral("Сдача налога за неделю %1").arg(i)});
    return entries;
}

// Every `step`-th row from `first` gains points; a few rows go, a few are added at the end.
std::vector<MeritEntry> changed(int first, int step, const QString& newcomer)
{
    std::vector<MeritEntry> entries = baseEntries();
    for (int i = first; i < RowCount; i += step)
        entries[size_t(i)].points += 1.5;
    for (int i = 0; i < 20; ++i)
        entries.erase(entries.begin() + (first * 7 + i * 97) % int(entries.size()));
    for (int i = 0; i < 30; ++i)
        entries.push_back({newcomer.arg(i), 1.0, QStringLiteral("новичок")});
    return entries;
}

struct Copies {
    QByteArray base = formatMeritTable(baseEntries());
    QByteArray mine = formatMeritTable(changed(0, 7, QStringLiteral("Мой%1")));
    QByteArray theirs = formatMeritTable(changed(3, 6, QStringLiteral("Серверный%1")));
};

const Copies& copies()
{
    static const Copies instance;
    return instance;
}

void MergeRows(benchmark::State& state)
{
    const std::vector<QStringList> base = meritRows(parseMeritTable(copies().base).entries);
    const std::vector<QStringList> mine = meritRows(parseMeritTable(copies().mine).entries);
    const std::vector<QStringList> theirs = meritRows(parseMeritTable(copies().theirs).entries);
    for (auto _ : state) {
        MergeResult result = mergeMeritRows(base, mine, theirs);
        benchmark::DoNotOptimize(result);
    }
    const MergeResult result = mergeMeritRows(base, mine, theirs);
    state.counters["conflicts"] = double(result.conflicts.size());
    state.counters["fromServer"] = result.fromServer;
    state.counters["own"] = result.own;
}
BENCHMARK(MergeRows)->Unit(benchmark::kMillisecond)->Repetitions(5);

void MergeFiles(benchmark::State& state)
{
    for (auto _ : state) {
        const MergeResult result = mergeMeritTableFiles(copies().base, copies().mine, copies().theirs);
        std::vector<int> picks; // adding both changes, or letting a deletion stand
        for (const MergeConflict& conflict : result.conflicts)
            picks.push_back(int(conflict.choices.size()) - 1);
        QByteArray bytes = meritTableBytes(applyChoices(result, picks));
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(MergeFiles)->Unit(benchmark::kMillisecond)->Repetitions(5);

void printGoal(const char* what, double seconds)
{
    const double milliseconds = seconds * 1000;
    std::printf("%s: %.2f ms (goal: at most 20 ms) %s\n", what, milliseconds,
        milliseconds <= 20 ? "goal met" : "goal missed");
}

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [](const CollectingReporter& times) {
        printGoal("merge of 2,000-row merit tables", times.of("MergeRows/repeats:5"));
        printGoal("the same from the three files to the merged file", times.of("MergeFiles/repeats:5"));
    });
}
