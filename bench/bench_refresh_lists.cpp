// RefreshLists over 20,000 profile files beside a bare listing of the same folder.
#include "BenchReport.h"

#include "core/ProgramFolder.h"
#include "support/view/TestProgram.h"

#include <QDirIterator>

namespace {

constexpr int FileCount = 20000;

// The profiles are written once, before the program starts, and both benchmarks call this ahead of
// their loops, so creating the files is not timed.
TestProgram& program()
{
    static TestProgram* instance = [] {
        auto* p = new TestProgram;
        p->makeFolders();
        for (int i = 0; i < FileCount; ++i)
            p->writeFile(QStringLiteral("\\soklan\\member%1.txt").arg(i), QByteArray());
        p->start();
        return p;
    }();
    return *instance;
}

void BareListing(benchmark::State& state)
{
    const QString folder = program().path("\\soklan");
    for (auto _ : state) {
        QStringList names;
        // A new iterator per pass reads the folder again each time. Hidden and system entries are
        // asked for too, and only the two dot entries are left out.
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            // The iterator starts before the first entry, so it has to advance before fileName()
            // means anything.
            it.next();
            names.append(it.fileName());
        }
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BareListing)->Unit(benchmark::kMillisecond);

void RefreshLists(benchmark::State& state)
{
    MainWindow* form = program().form1();
    for (auto _ : state)
        form->RefreshLists();
}
BENCHMARK(RefreshLists)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [](const CollectingReporter& times) {
        // The bare listing is the divisor: 30 ms against 20 ms is a ratio of 1.5, within the goal.
        printRatio("RefreshLists / bare listing", times.of("RefreshLists"), times.of("BareListing"), "at most 2");
    });
}
