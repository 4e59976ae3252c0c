// A folder download of 1000 order files of 1 to 4 KB from a local FTP server through the
// button "Загрузить все заказы с сервера", beside lftp mirroring the same folder in active mode.
#include "BenchReport.h"

#include "core/CredentialStore.h"
#include "ftp/FtpExchange.h"
#include "support/PyFtpServer.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int FileCount = 1000;

PyFtpServer& server()
{
    static PyFtpServer* instance = [] {
        auto* s = new PyFtpServer;
        if (!s->isRunning())
            qFatal("FTP server did not start: %s", qPrintable(s->startError()));
        s->makeLayout();
        for (int i = 0; i < FileCount; ++i) {
            QByteArray bytes(1024 + (i * 379) % 3073, '\0');
            for (qsizetype b = 0; b < bytes.size(); ++b)
                bytes[b] = char((b * 31 + i) % 251);
            s->writeFile(QStringLiteral("/tevrin/zakazi/22.12.2026order%1.txt").arg(i), bytes);
        }
        return s;
    }();
    return *instance;
}

TestProgram& program()
{
    static TestProgram* instance = [] {
        auto* p = new TestProgram;
        p->makeFolders();
        p->writeFile(QStringLiteral("\\FTP.txt"), "127.0.0.1\r\n" + PyFtpServer::User.toUtf8() + "\r\n\r\n");
        p->credentials.secrets.insert(credentialKey(p->folder.path(), QStringLiteral("ftp-password")),
                                      PyFtpServer::Password);
        p->start();
        p->form1()->IdFTP1->setPort(server().port());
        return p;
    }();
    return *instance;
}

void emptyFolder(const QString& path)
{
    QDir(path).removeRecursively();
    QDir().mkpath(path);
}

void TevrinFolderDownload(benchmark::State& state)
{
    TestProgram& p = program();
    const QString local = p.path(QStringLiteral("\\zakazi"));
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(local);
        QSignalSpy finished(p.form1()->IdFTP1, &FtpExchange::finished);
        state.ResumeTiming();
        p.click(QStringLiteral("Button50"));
        if (!finished.wait(120000) || !finished.first().first().toBool()) {
            state.SkipWithError("the folder download failed");
            break;
        }
    }
    if (QDir(local).entryList(QDir::Files).size() != FileCount)
        state.SkipWithError("not every file arrived");
}
BENCHMARK(TevrinFolderDownload)->Unit(benchmark::kMillisecond)->Iterations(5);

void LftpMirror(benchmark::State& state)
{
    PyFtpServer& s = server();
    QTemporaryDir target;
    const QString local = target.path() + QStringLiteral("/zakazi");
    const QString script = QStringLiteral("set ftp:passive-mode off; set ftp:ssl-allow no; set cmd:fail-exit yes; "
                                          "mirror /tevrin/zakazi %1; quit")
                               .arg(local);
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(local);
        state.ResumeTiming();
        QProcess lftp;
        lftp.start(QStringLiteral("/usr/bin/lftp"),
                   {QStringLiteral("-u"), PyFtpServer::User + u',' + PyFtpServer::Password, QStringLiteral("-p"),
                    QString::number(s.port()), QStringLiteral("-e"), script, QStringLiteral("127.0.0.1")});
        lftp.closeWriteChannel();
        if (!lftp.waitForFinished(300000) || lftp.exitCode() != 0) {
            std::fprintf(stderr, "lftp: %s %s\n", qPrintable(lftp.errorString()),
                         lftp.readAllStandardError().constData());
            state.SkipWithError("lftp failed");
            break;
        }
    }
    if (QDir(local).entryList(QDir::Files).size() != FileCount)
        state.SkipWithError("lftp did not fetch every file");
}
BENCHMARK(LftpMirror)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // Both clients write into memory-backed folders when the machine has them. Tevrin flushes
    // every downloaded file to disk before it replaces the old copy and lftp does not; on a
    // memory-backed folder that flush costs nothing, so the two transfers are compared there.
    // Run with TEVRIN_BENCH_ON_DISK=1 to measure on the disk, flushes included.
    if (qEnvironmentVariableIsEmpty("TEVRIN_BENCH_ON_DISK") && QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        qputenv("TMPDIR", "/dev/shm");
    return runBenchmarks(argc, argv, [](const CollectingReporter& times) {
        const double tevrin = times.of("TevrinFolderDownload/iterations:5");
        const double lftp = times.of("LftpMirror/iterations:5");
        std::printf("folder download of %d files: Tevrin %.0f ms, lftp %.0f ms\n", FileCount, tevrin * 1000,
                    lftp * 1000);
        printRatio("Tevrin / lftp", tevrin, lftp, "at most 1.0");
    });
}
