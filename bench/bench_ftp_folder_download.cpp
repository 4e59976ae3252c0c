// A folder download of 1000 order files of 1 to 4 KB through the button "Загрузить все заказы
// с сервера": from a server that answers 25 ms late, as one across the internet does, beside
// lftp mirror and lftp mirror --parallel=4; and on plain loopback, with one connection as the
// program had before and with four, beside lftp mirror.
#include "BenchReport.h"
#include "FtpBench.h"

namespace {

constexpr int FileCount = 1000;

PyFtpServer& distant()
{
    static PyFtpServer* instance = serverWithOrders(distantServer(), FileCount);
    return *instance;
}

PyFtpServer& near()
{
    static PyFtpServer* instance = serverWithOrders({}, FileCount);
    return *instance;
}

TestProgram& programFor(PyFtpServer& server, const QByteArray& settingsLines)
{
    static std::map<std::pair<PyFtpServer*, QByteArray>, TestProgram*> programs;
    TestProgram*& program = programs[{&server, settingsLines}];
    if (!program)
        program = startBenchProgram(
            server, [](TestProgram&) {}, settingsLines);
    return *program;
}

void tevrinDownload(benchmark::State& state, PyFtpServer& server, const QByteArray& settingsLines)
{
    timeOrdersDownload(state, programFor(server, settingsLines), FileCount);
}

void lftpMirror(benchmark::State& state, PyFtpServer& server, const QString& options, bool passive)
{
    timeLftpOrdersMirror(state, server, options, passive, FileCount);
}

void TevrinDistant(benchmark::State& state)
{
    tevrinDownload(state, distant(), FourConnections);
}
// One iteration makes each repetition a single whole download. The library adds these settings to
// the benchmark's name, and main looks the result up by that full name, so a change here needs the
// same change there.
BENCHMARK(TevrinDistant)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void LftpMirrorDistant(benchmark::State& state)
{
    lftpMirror(state, distant(), QString(), true);
}
// Has no repetitions, so its name in main ends at "iterations:1". Fetched one after another, 1000
// files cost 25 s for each late reply waited for per file.
BENCHMARK(LftpMirrorDistant)->Unit(benchmark::kMillisecond)->Iterations(1);

void LftpMirrorParallelDistant(benchmark::State& state)
{
    lftpMirror(state, distant(), QStringLiteral("--parallel=4"), true);
}
BENCHMARK(LftpMirrorParallelDistant)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void TevrinOneConnection(benchmark::State& state)
{
    tevrinDownload(state, near(), OneConnection);
}
BENCHMARK(TevrinOneConnection)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void TevrinFourConnections(benchmark::State& state)
{
    tevrinDownload(state, near(), FourConnections);
}
BENCHMARK(TevrinFourConnections)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void LftpMirror(benchmark::State& state)
{
    lftpMirror(state, near(), QString(), false);
}
BENCHMARK(LftpMirror)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    // Tevrin brings every downloaded file to the disk before it replaces the old copy and lftp
    // does not; in memory-backed folders that costs nothing. TEVRIN_BENCH_ON_DISK=1 measures
    // on the disk, syncs included.
    preferMemoryFolders();
    return runBenchmarks(argc, argv, [](const CollectingReporter& times) {
        const double distantTevrin = times.of("TevrinDistant/iterations:1/repeats:3");
        const double distantLftp = times.of("LftpMirrorDistant/iterations:1");
        const double distantParallel = times.of("LftpMirrorParallelDistant/iterations:1/repeats:3");
        const double one = times.of("TevrinOneConnection/iterations:1/repeats:5");
        const double four = times.of("TevrinFourConnections/iterations:1/repeats:5");
        const double lftp = times.of("LftpMirror/iterations:1/repeats:5");
        std::printf("folder download of %d files, replies 25 ms late: Tevrin %.0f ms, lftp mirror %.0f ms, "
                    "lftp mirror --parallel=4 %.0f ms\n",
            FileCount, distantTevrin * 1000, distantLftp * 1000, distantParallel * 1000);
        printRatio("Tevrin / lftp mirror --parallel=4, 25 ms late", distantTevrin, distantParallel, "at most 1.0");
        std::printf("on loopback: Tevrin one connection %.0f ms, four %.0f ms, lftp mirror %.0f ms\n", one * 1000,
            four * 1000, lftp * 1000);
        printRatio("Tevrin four connections / one connection", four, one, "at most 1.0");
        printRatio("Tevrin four connections / lftp mirror", four, lftp,
            qEnvironmentVariableIsEmpty("TEVRIN_BENCH_ON_DISK") ? "at most 1.0 in memory" : "at most 1.2 on disk");
    });
}
