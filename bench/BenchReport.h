#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Prints Google Benchmark's table and keeps each benchmark's real time per iteration (seconds),
// so a benchmark program can print the ratios it is about.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // A benchmark run several times keeps its fastest run: on a shared machine the other
        // runs measure the neighbours as well.
        for (const Run& run : runs) {
            if (run.iterations <= 0 || run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const double perIteration = run.real_accumulated_time / double(run.iterations);
            const auto [found, added] = seconds.emplace(run.benchmark_name(), perIteration);
            if (!added)
                found->second = std::min(found->second, perIteration);
            everyRun[run.benchmark_name()].push_back(perIteration);
        }
    }

    // The median of a benchmark's runs: for ratios of benchmarks whose runs were interleaved,
    // where a disturbance falls on either side alike.
    double medianOf(const std::string& name) const
    {
        const auto found = everyRun.find(name);
        if (found == everyRun.end() || found->second.empty())
            return 0.0;
        std::vector<double> runs = found->second;
        std::sort(runs.begin(), runs.end());
        const size_t middle = runs.size() / 2;
        return runs.size() % 2 ? runs[middle] : (runs[middle - 1] + runs[middle]) / 2;
    }

    double of(const std::string& name) const
    {
        const auto found = seconds.find(name);
        return found == seconds.end() ? 0.0 : found->second;
    }

    std::map<std::string, double> seconds;
    std::map<std::string, std::vector<double>> everyRun;
};

inline void printRatio(const char* what, double numerator, double denominator, const char* goal)
{
    std::printf("%s: %.3f (goal: %s)\n", what, denominator > 0 ? numerator / denominator : 0.0, goal);
}

// Runs the registered benchmarks inside a headless QApplication and hands the times to `report`.
// The headless platform warns at every raise() of a window; printing that thousands of times
// would be measured as the program's work.
inline QtMessageHandler standardMessageHandler = nullptr;

inline void quietHeadlessWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (standardMessageHandler)
        standardMessageHandler(type, context, message);
}

template <typename Report>
int runBenchmarks(int argc, char** argv, Report report)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    standardMessageHandler = qInstallMessageHandler(quietHeadlessWarnings);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    report(reporter);
    benchmark::Shutdown();
    return 0;
}
