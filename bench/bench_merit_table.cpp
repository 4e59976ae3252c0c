// Open and Save of a 10,000-row merit-point table beside a bare read and parse, and a bare
// format and write, of the same file without widgets.
#include "BenchReport.h"

#include "core/SafeWrite.h"
#include "ledgers/view/LedgerTab.h"
#include "ledgers/MeritTable.h"
#include "support/view/TestProgram.h"

#include <QFile>

#include <sys/resource.h>

namespace {

constexpr int RowCount = 10000;

// Each row has its own name and its points rise by a quarter, a step that binary doubles hold
// exactly: row 5 gets 1.25 and the last row, 9999, gets 2499.75.
std::vector<MeritEntry> tableEntries()
{
    std::vector<MeritEntry> entries;
    entries.reserve(RowCount);
    for (int i = 0; i < RowCount; ++i)
        entries.push_back(
            {QStringLiteral("Соклановец%1").arg(i), i * 0.25, QStringLiteral("Сдача налога за неделю %1").arg(i)});
    return entries;
}

// Built on the first call and kept for the whole run. Both bare benchmarks reach it through
// tablePath() and the other two through form1(), always ahead of their loops, so making the table
// and starting the program stays out of the timings.
TestProgram& program()
{
    static TestProgram* instance = [] {
        auto* p = new TestProgram;
        p->makeFolders();
        p->writeFile(QStringLiteral("\\database\\tableKP.txt"), formatMeritTable(tableEntries()));
        p->start();
        return p;
    }();
    return *instance;
}

QString tablePath()
{
    return program().path(QStringLiteral("\\database\\tableKP.txt"));
}

// The file is opened afresh in each iteration, so the yardstick covers opening, reading and
// parsing together.
void BareReadAndParse(benchmark::State& state)
{
    const QString path = tablePath();
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot open the table");
        MeritTableContent content = parseMeritTable(file.readAll());
        benchmark::DoNotOptimize(content);
    }
}
BENCHMARK(BareReadAndParse)->Unit(benchmark::kMillisecond);

void Open(benchmark::State& state)
{
    LedgerTab* tab = program().form1()->meritPage;
    for (auto _ : state)
        tab->Button10Click();
}
BENCHMARK(Open)->Unit(benchmark::kMillisecond);

void BareFormatAndWrite(benchmark::State& state)
{
    // Parsed once ahead of the loop, which leaves only formatting and writing to be timed.
    const std::vector<MeritEntry> entries = parseMeritTable([] {
        QFile file(tablePath());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }())
                                                .entries;
    const QString path = tablePath();
    for (auto _ : state)
        replaceFile(path, formatMeritTable(entries));
}
BENCHMARK(BareFormatAndWrite)->Unit(benchmark::kMillisecond);

void Save(benchmark::State& state)
{
    LedgerTab* tab = program().form1()->meritPage;
    // Loads the table first, so that saving has its rows to write even when a filter runs this
    // benchmark alone.
    tab->Button10Click();
    for (auto _ : state)
        tab->Button12Click();
}
BENCHMARK(Save)->Unit(benchmark::kMillisecond);

// The figure is a high-water mark for the whole process and never falls, so it covers the bare
// benchmarks and the setup as well as Open and Save. A reading of 204800 gives 200.0.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [](const CollectingReporter& times) {
        printRatio("Open / bare read and parse", times.of("Open"), times.of("BareReadAndParse"), "at most 5");
        printRatio("Save / bare format and write", times.of("Save"), times.of("BareFormatAndWrite"), "at most 5");
        std::printf("Peak memory: %.1f MB for %d rows\n", peakMegabytes(), RowCount);
    });
}
