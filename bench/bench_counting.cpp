// The merit-point counting at the model's limits beside only showing each member's entries,
// at a tenth of that size beside the plain nested loops, and with catalogue and table doubled.
#include "BenchReport.h"
#include "CountingBench.h"

#include "tax/LiteralCounting.h"

#include <QListWidget>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// Made once per size; let go before the application ends.
std::map<std::tuple<int, int, int, int>, std::unique_ptr<TaxTestProgram>> programs;

TaxTestProgram& programOf(const Size& size)
{
    auto& program = programs[{size.members, size.entries, size.catalogue, size.table}];
    if (!program) {
        program = makeProgram(size);
        program->tab()->Button24Click(); // from now on every counting is a second one
    }
    return *program;
}

void countOnce(TaxTestProgram& program)
{
    program.dialogs.clear();
    program.dialogs.questionAnswers.enqueue(true);
    program.tab()->Button24Click();
}

void Counting(benchmark::State& state, Size size)
{
    TaxTestProgram& program = programOf(size);
    for (auto _ : state)
        countOnce(program);
}

void Showing(benchmark::State& state, Size size)
{
    TaxTestProgram& program = programOf(size);
    for (auto _ : state) {
        for (int m = 0; m < program.memberList()->count(); ++m)
            program.selectMember(m);
    }
}

void LiteralLoops(benchmark::State& state, Size size)
{
    TaxTestProgram& program = programOf(size);
    QStringList members = program.members();
    for (auto _ : state) {
        program.selectMember(0);
        program.unmatched()->emptyTable();
        literalCounting(
            members,
            [&program](int position) {
                program.selectMember(position);
                std::vector<TaxEntry> rows;
                for (int row = 1; row < program.taxGrid()->rowCount(); ++row)
                    rows.push_back({program.taxGrid()->cell(0, row), program.taxGrid()->cell(1, row)});
                return rows;
            },
            program.picker()->catalogueNames(), program.picker()->catalogueValues(), program.meritGrid()->gridModel(),
            [&program](const UnmatchedResource& row) { program.unmatched()->appendRow(row); });
    }
}

} // namespace

// Many runs of each after a warm-up, interleaved at random with the other benchmarks' runs, and
// the ratios of medians: a neighbour's load then falls on both sides of a ratio alike.
BENCHMARK_CAPTURE(Counting, full, Full)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->Repetitions(15);
BENCHMARK_CAPTURE(Showing, full, Full)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->Repetitions(15);
BENCHMARK_CAPTURE(Counting, tenth, Tenth)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.1)->Repetitions(15);
BENCHMARK_CAPTURE(LiteralLoops, tenth, Tenth)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK_CAPTURE(Counting, doubled, Doubled)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->Repetitions(15);
BENCHMARK_CAPTURE(Showing, doubled, Doubled)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->Repetitions(15);

int main(int argc, char** argv)
{
    std::vector<char*> arguments(argv, argv + argc);
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleaved);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    return runBenchmarks(count, arguments.data(), [](const CollectingReporter& times) {
        printRatio("counting / showing each member's entries (100 x 300, 5,000 names, 2,000 rows)",
            times.medianOf("Counting/full/min_warmup_time:0.200/repeats:15"),
            times.medianOf("Showing/full/min_warmup_time:0.200/repeats:15"), "at most 2");
        printRatio("plain nested loops / counting (a tenth of that size)",
            times.medianOf("LiteralLoops/tenth/iterations:3/repeats:5"),
            times.medianOf("Counting/tenth/min_warmup_time:0.100/repeats:15"), "at least 1000");
        printRatio("counting with catalogue and table doubled / counting",
            times.medianOf("Counting/doubled/min_warmup_time:0.200/repeats:15"),
            times.medianOf("Counting/full/min_warmup_time:0.200/repeats:15"), "at most 1.3");
        // Context for the growth: how much of it the showing alone has.
        printRatio("showing with catalogue and table doubled / showing",
            times.medianOf("Showing/doubled/min_warmup_time:0.200/repeats:15"),
            times.medianOf("Showing/full/min_warmup_time:0.200/repeats:15"), "context only");
        programs.clear();
    });
}
