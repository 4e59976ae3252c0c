// What a treasurer checks a counting with, at the model's limits: the preview beside the
// counting itself, and one member's history over 100 collections of 100 members x 300 resources.
#include "BenchReport.h"
#include "CountingBench.h"

#include "catalogue/view/ResourcePicker.h"
#include "core/ProgramFolder.h"
#include "tax/CreditHistory.h"
#include "tax/view/CreditHistoryWindow.h"

#include <QLineEdit>

#include <memory>

namespace {

// 99 collections beside the loaded one: 100 in the folder.
std::unique_ptr<TaxTestProgram> program;

TaxTestProgram& fullProgram()
{
    if (!program) {
        program = makeProgram(Full, 99);
        program->tab()->Button24Click(); // from now on every counting is a second one
    }
    return *program;
}

void Counting(benchmark::State& state)
{
    TaxTestProgram& shown = fullProgram();
    for (auto _ : state) {
        shown.dialogs.clear();
        shown.dialogs.questionAnswers.enqueue(true);
        shown.tab()->Button24Click();
    }
}

void Preview(benchmark::State& state)
{
    TaxTestProgram& shown = fullProgram();
    for (auto _ : state)
        shown.tab()->Button60Click();
}

// The first member stands in every collection: 30,000 rows.
void History(benchmark::State& state)
{
    TaxTestProgram& shown = fullProgram();
    CreditHistoryWindow* window = shown.windows->form7.get();
    for (auto _ : state)
        window->showFor(playerNick(0));
    if (window->handInGrid->rowCount() != 100 * Full.entries + 2)
        state.SkipWithError("the history does not hold every collection");
}

// Context: the reading and pricing alone, without filling the window.
void HistoryReading(benchmark::State& state)
{
    TaxTestProgram& shown = fullProgram();
    const QString folder = shown.path(QStringLiteral("\\nalogi"));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            creditHistoryOf(playerNick(0), folder, listFolderEntries(folder), *shown.picker()->catalogueIndex()));
}

} // namespace

BENCHMARK(Counting)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Preview)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(History)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(HistoryReading)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [](const CollectingReporter& times) {
        printRatio("preview / counting (100 x 300, 5,000 names, 2,000 rows)", times.of("Preview/repeats:5"),
            times.of("Counting/repeats:5"), "at most 1.5");
        std::printf("history of one member in 100 collections of 100 x 300: %.1f ms (goal: under 100 ms)\n",
            times.of("History/repeats:5") * 1000);
        std::printf("of which reading and pricing: %.1f ms (context only)\n", times.of("HistoryReading/repeats:5") * 1000);
        program.reset();
    });
}
