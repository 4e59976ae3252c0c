// A folder upload through the button "Выгрузить все заказы на сервер": 1000 order files to a
// server that answers 25 ms late, as one across the internet does, beside lftp mirror -R and
// lftp mirror -R --parallel=4; and 2000 orders on plain loopback, with one connection as the
// program had before and with four, beside lftp mirror -R.
#include "BenchReport.h"
#include "FtpBench.h"

namespace {

// Times the upload of a folder of generated orders, through the program's button and through
// lftp's reverse mirror, to a late-answering server and to a plain loopback one. Servers and
// programs are made on first use and kept, so repetitions share the same local files. Before each
// timed upload the server's folder is emptied, and after the loop its entries are counted, so an
// incomplete transfer is reported as an error. The results reach main by benchmark name.
constexpr int DistantCount = 1000;
constexpr int NearCount = 2000;
const QString ServerFolder = QStringLiteral("/tevrin/zakazi");

// Gives order i a repeatable size and content. The size runs from 512 to 2048 bytes: order 0 has
// 512, order 5 has 512 + 1895 % 1537 = 870. The bytes stay within 0 to 250; in order 5 the first
// is 5 and the ninth is (248 + 5) % 251 = 2.
QByteArray orderBytes(int i)
{
    QByteArray bytes(512 + (i * 379) % 1537, '\0');
    for (qsizetype b = 0; b < bytes.size(); ++b)
        bytes[b] = char((b * 31 + i) % 251);
    return bytes;
}

PyFtpServer& distant()
{
    static PyFtpServer* instance = startBenchServer(distantServer());
    return *instance;
}

PyFtpServer& near()
{
    static PyFtpServer* instance = startBenchServer();
    return *instance;
}

// Tells the servers apart by address, which works because distant() returns the same object at
// each call. The comparison itself starts the distant server if it is not yet running.
int countFor(const PyFtpServer& server)
{
    return &server == &distant() ? DistantCount : NearCount;
}

// Keyed by server and settings together, so the loopback server gets separate programs for one and
// for four connections. The orders are written by the callback handed to the start, as many as
// countFor gives for that server.
TestProgram& programFor(PyFtpServer& server, const QByteArray& settingsLines)
{
    static std::map<std::pair<PyFtpServer*, QByteArray>, TestProgram*> programs;
    TestProgram*& program = programs[{&server, settingsLines}];
    if (!program) {
        const int count = countFor(server);
        program = startBenchProgram(
            server,
            [count](TestProgram& p) {
                for (int i = 0; i < count; ++i)
                    p.writeFile(QStringLiteral("\\zakazi\\22.12.2026order%1.txt").arg(i), orderBytes(i));
            },
            settingsLines);
    }
    return *program;
}

// Emptying the server's folder is kept out of the timing and makes each run send to an empty
// folder instead of over the files of the run before.
void tevrinUpload(benchmark::State& state, PyFtpServer& server, const QByteArray& settingsLines)
{
    TestProgram& p = programFor(server, settingsLines);
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(server.path(ServerFolder));
        state.ResumeTiming();
        if (!pressAndWait(p, QStringLiteral("Button54"))) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("the folder upload failed");
            break;
        }
    }
    // Checks what the last run left on the server: 1000 entries on the distant one, 2000 on
    // loopback.
    if (server.entries(ServerFolder).size() != countFor(server))
        state.SkipWithError("not every file arrived");
}

void lftpMirrorUp(benchmark::State& state, PyFtpServer& server, const QString& options, bool passive)
{
    // Sends the order folder of the four-connection program, so lftp uploads files of the same
    // names and bytes. If that program does not exist yet it is started here, before the timed
    // loop.
    const QString local = programFor(server, FourConnections).path(QStringLiteral("\\zakazi"));
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(server.path(ServerFolder));
        state.ResumeTiming();
        if (!runLftp(server, QStringLiteral("mirror -R %1 %2 %3").arg(options, local, ServerFolder), passive)) {
            state.SkipWithError("lftp failed");
            break;
        }
    }
    if (server.entries(ServerFolder).size() != countFor(server))
        state.SkipWithError("lftp did not send every file");
}

void TevrinUpDistant(benchmark::State& state)
{
    tevrinUpload(state, distant(), FourConnections);
}
BENCHMARK(TevrinUpDistant)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void LftpMirrorUpDistant(benchmark::State& state)
{
    lftpMirrorUp(state, distant(), QString(), true);
}
// Without Repetitions the name has no repeats part, so main asks for
// "LftpMirrorUpDistant/iterations:1".
BENCHMARK(LftpMirrorUpDistant)->Unit(benchmark::kMillisecond)->Iterations(1);

void LftpMirrorUpParallelDistant(benchmark::State& state)
{
    lftpMirrorUp(state, distant(), QStringLiteral("--parallel=4"), true);
}
BENCHMARK(LftpMirrorUpParallelDistant)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void TevrinUpOneConnection(benchmark::State& state)
{
    tevrinUpload(state, near(), OneConnection);
}
BENCHMARK(TevrinUpOneConnection)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void TevrinUpFourConnections(benchmark::State& state)
{
    tevrinUpload(state, near(), FourConnections);
}
BENCHMARK(TevrinUpFourConnections)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// Uses active data connections on loopback, whereas both distant lftp runs are passive.
void LftpMirrorUp(benchmark::State& state)
{
    lftpMirrorUp(state, near(), QString(), false);
}
BENCHMARK(LftpMirrorUp)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    // Has to precede the first benchmark, which is where the servers and program folders come into
    // being.
    preferMemoryFolders();
    return runBenchmarks(argc, argv, [](const CollectingReporter& times) {
        // The times are in seconds; the factor 1000 in the printing turns 1.25 into 1250 ms, while
        // the ratios need no conversion.
        const double distantTevrin = times.of("TevrinUpDistant/iterations:1/repeats:3");
        const double distantLftp = times.of("LftpMirrorUpDistant/iterations:1");
        const double distantParallel = times.of("LftpMirrorUpParallelDistant/iterations:1/repeats:3");
        const double one = times.of("TevrinUpOneConnection/iterations:1/repeats:5");
        const double four = times.of("TevrinUpFourConnections/iterations:1/repeats:5");
        const double lftp = times.of("LftpMirrorUp/iterations:1/repeats:5");
        std::printf("folder upload of %d files, replies 25 ms late: Tevrin %.0f ms, lftp mirror -R %.0f ms, "
                    "lftp mirror -R --parallel=4 %.0f ms\n",
            DistantCount, distantTevrin * 1000, distantLftp * 1000, distantParallel * 1000);
        printRatio("Tevrin / lftp mirror -R --parallel=4, 25 ms late", distantTevrin, distantParallel, "at most 1.0");
        std::printf("%d files on loopback: Tevrin one connection %.0f ms, four %.0f ms, lftp mirror -R %.0f ms\n",
            NearCount, one * 1000, four * 1000, lftp * 1000);
        printRatio("Tevrin four connections / one connection", four, one, "at most 1.0");
        printRatio("Tevrin four connections / lftp mirror -R", four, lftp, "at most 1.0");
    });
}
