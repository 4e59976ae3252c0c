// A folder upload of 2000 order files of 0.5 to 2 KB to a local FTP server through the button
// "Выгрузить все заказы на сервер", beside lftp mirroring the same folder up in active mode.
#include "BenchReport.h"
#include "FtpBench.h"

#include <QTemporaryDir>

namespace {

constexpr int FileCount = 2000;
const QString ServerFolder = QStringLiteral("/tevrin/zakazi");

QByteArray orderBytes(int i)
{
    QByteArray bytes(512 + (i * 379) % 1537, '\0');
    for (qsizetype b = 0; b < bytes.size(); ++b)
        bytes[b] = char((b * 31 + i) % 251);
    return bytes;
}

PyFtpServer& server()
{
    static PyFtpServer* instance = startBenchServer();
    return *instance;
}

TestProgram& program()
{
    static TestProgram* instance = startBenchProgram(server(), [](TestProgram& p) {
        for (int i = 0; i < FileCount; ++i)
            p.writeFile(QStringLiteral("\\zakazi\\22.12.2026order%1.txt").arg(i), orderBytes(i));
    });
    return *instance;
}

void TevrinFolderUpload(benchmark::State& state)
{
    TestProgram& p = program();
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(server().path(ServerFolder));
        state.ResumeTiming();
        if (!pressAndWait(p, QStringLiteral("Button54"))) {
            state.SkipWithError("the folder upload failed");
            break;
        }
    }
    if (server().entries(ServerFolder).size() != FileCount)
        state.SkipWithError("not every file arrived");
}
BENCHMARK(TevrinFolderUpload)->Unit(benchmark::kMillisecond)->Iterations(5);

void LftpMirrorUp(benchmark::State& state)
{
    const QString local = program().path(QStringLiteral("\\zakazi"));
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(server().path(ServerFolder));
        state.ResumeTiming();
        if (!runLftp(server(), QStringLiteral("mirror -R %1 %2").arg(local, ServerFolder))) {
            state.SkipWithError("lftp failed");
            break;
        }
    }
    if (server().entries(ServerFolder).size() != FileCount)
        state.SkipWithError("lftp did not send every file");
}
BENCHMARK(LftpMirrorUp)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    preferMemoryFolders();
    return runBenchmarks(argc, argv, [](const CollectingReporter& times) {
        const double tevrin = times.of("TevrinFolderUpload/iterations:5");
        const double lftp = times.of("LftpMirrorUp/iterations:5");
        std::printf("folder upload of %d files: Tevrin %.0f ms, lftp %.0f ms\n", FileCount, tevrin * 1000,
                    lftp * 1000);
        printRatio("Tevrin / lftp", tevrin, lftp, "at most 1.0");
    });
}
