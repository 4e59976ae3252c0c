// A folder download of 200 order files through "Загрузить все заказы с сервера" from a server
// that answers 25 ms late, in each mode of the data connections beside lftp mirror
// --parallel=4 in the same mode: a data connection per attempt must cost nothing.
#include "BenchReport.h"
#include "FtpBench.h"

namespace {

// Times one and the same folder download four ways: through the program and through lftp, with
// active and with passive data connections. The four benchmarks share one late-answering server,
// and the program is started once per settings text, so repetitions reuse what the first run set
// up. The medians or times are then looked up by benchmark name in main and compared within the
// same mode.
constexpr int FileCount = 200;
const QByteArray Active = "connections 4\r\n";
// Differs from Active by the passive line alone; both keep four connections, to match lftp's
// --parallel=4.
const QByteArray Passive = "passive\r\nconnections 4\r\n";

PyFtpServer& distant()
{
    static PyFtpServer* instance = serverWithOrders(distantServer(), FileCount);
    return *instance;
}

// The reference points into the map, so assigning it stores the new program for later calls. It is
// evaluated before the timing helper is entered, which keeps the start-up out of the measured
// time.
TestProgram& programIn(const QByteArray& settingsLines)
{
    static std::map<QByteArray, TestProgram*> programs;
    TestProgram*& program = programs[settingsLines];
    if (!program)
        program = startBenchProgram(
            distant(), [](TestProgram&) {}, settingsLines);
    return *program;
}

void tevrin(benchmark::State& state, const QByteArray& settingsLines)
{
    timeOrdersDownload(state, programIn(settingsLines), FileCount);
}

void lftp(benchmark::State& state, bool passive)
{
    timeLftpOrdersMirror(state, distant(), QStringLiteral("--parallel=4"), passive, FileCount);
}

void TevrinActive(benchmark::State& state)
{
    tevrin(state, Active);
}
// Iterations and Repetitions become part of the registered name, here
// "TevrinActive/iterations:1/repeats:3"; main looks the result up by that text, so both must
// change together.
BENCHMARK(TevrinActive)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void LftpActive(benchmark::State& state)
{
    lftp(state, false);
}
BENCHMARK(LftpActive)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void TevrinPassive(benchmark::State& state)
{
    tevrin(state, Passive);
}
BENCHMARK(TevrinPassive)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void LftpPassive(benchmark::State& state)
{
    lftp(state, true);
}
BENCHMARK(LftpPassive)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    // Comes before the benchmarks run, because the server and the programs are created on first
    // use inside them.
    preferMemoryFolders();
    return runBenchmarks(argc, argv, [](const CollectingReporter& times) {
        const double active = times.of("TevrinActive/iterations:1/repeats:3");
        const double lftpActive = times.of("LftpActive/iterations:1/repeats:3");
        const double passive = times.of("TevrinPassive/iterations:1/repeats:3");
        const double lftpPassive = times.of("LftpPassive/iterations:1/repeats:3");
        std::printf("folder download of %d files, replies 25 ms late: active Tevrin %.0f ms, lftp %.0f ms; "
                    "passive Tevrin %.0f ms, lftp %.0f ms\n",
            FileCount, active * 1000, lftpActive * 1000, passive * 1000, lftpPassive * 1000);
        // Below 1 the program is the faster: 900 ms against 1000 ms gives 0.9.
        printRatio("Tevrin / lftp mirror --parallel=4, active", active, lftpActive, "at most 1.0");
        printRatio("Tevrin / lftp mirror --parallel=4, passive", passive, lftpPassive, "at most 0.6");
    });
}
