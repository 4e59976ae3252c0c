// A folder download of 200 order files through "Загрузить все заказы с сервера" from a server
// that answers 25 ms late, over four passive connections, under TLS (every data connection
// resuming the control connection's session) and in clear: protection must cost little.
#include "BenchReport.h"
#include "FtpBench.h"

namespace {

constexpr int FileCount = 200;

PyFtpServer& server(bool tls)
{
    static std::map<bool, PyFtpServer*> servers;
    PyFtpServer*& instance = servers[tls];
    if (!instance) {
        PyFtpServer::Options options = distantServer();
        options.tls = tls;
        instance = serverWithOrders(options, FileCount);
    }
    return *instance;
}

TestProgram& program(bool tls)
{
    static std::map<bool, TestProgram*> programs;
    TestProgram*& instance = programs[tls];
    if (!instance)
        instance = startBenchProgram(
            server(tls),
            [](TestProgram& made) {
                made.writeFile(QStringLiteral("\\FTP-certificates.txt"),
                    PyFtpServer::User.toUtf8() + "@127.0.0.1\t" + PyFtpServer::fingerprint().toLatin1() + "\r\n");
            },
            tls ? QByteArray("passive\r\nencryption required\r\n") : QByteArray("passive\r\nencryption off\r\n"));
    return *instance;
}

void InClear(benchmark::State& state)
{
    timeOrdersDownload(state, program(false), FileCount);
}
BENCHMARK(InClear)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void UnderTls(benchmark::State& state)
{
    timeOrdersDownload(state, program(true), FileCount);
}
BENCHMARK(UnderTls)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    preferMemoryFolders();
    return runBenchmarks(argc, argv, [](const CollectingReporter& times) {
        const double plain = times.of("InClear/iterations:1/repeats:3");
        const double tls = times.of("UnderTls/iterations:1/repeats:3");
        std::printf("folder download of %d files, replies 25 ms late, 4 passive connections: in clear %.0f ms, "
                    "under TLS %.0f ms\n",
            FileCount, plain * 1000, tls * 1000);
        printRatio("under TLS / in clear", tls, plain, "at most 1.3");
    });
}
