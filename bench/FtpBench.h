#pragma once

// What the FTP benchmarks share: the program on a loopback pyftpdlib server, and lftp beside it.
#include "core/CredentialStore.h"
#include "ftp/view/FtpExchange.h"
#include "support/PyFtpServer.h"
#include "support/view/TestProgram.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdio>

inline PyFtpServer* startBenchServer(const PyFtpServer::Options& options = {})
{
    auto* server = new PyFtpServer(options);
    // Stopped with the application, so no server outlives the benchmark.
    auto* keeper = new QObject(QCoreApplication::instance());
    QObject::connect(keeper, &QObject::destroyed, [server] { delete server; });
    if (!server->isRunning())
        qFatal("FTP server did not start: %s", qPrintable(server->startError()));
    server->makeLayout();
    return server;
}

// A server across the internet: every reply comes this late.
inline PyFtpServer::Options distantServer(int replyDelayMs = 25)
{
    PyFtpServer::Options options;
    options.replyDelayMs = replyDelayMs;
    return options;
}

// The program as it ran before folders took several connections, and as it runs now, in
// passive mode as lftp below: there a file's data command and transfer command travel
// together, while active mode waits for PORT's answer as every client must.
inline const QByteArray OneConnection = "connections 1\r\n";
inline const QByteArray FourConnections = "passive\r\n";

// Started once; local files written before it are in the lists. `settingsLines` follow the
// three of the settings file.
inline TestProgram* startBenchProgram(const PyFtpServer& server, const std::function<void(TestProgram&)>& prepare,
    const QByteArray& settingsLines = FourConnections)
{
    auto* program = new TestProgram;
    program->makeFolders();
    prepare(*program);
    program->writeFile(QStringLiteral("\\FTP.txt"),
        "127.0.0.1\r\n" + PyFtpServer::User.toUtf8() + "\r\n\r\n" + settingsLines);
    program->credentials.secrets.insert(credentialKey(program->folder.path(), QStringLiteral("ftp-password")),
        PyFtpServer::Password);
    program->start();
    program->form1()->ftp->setPort(server.port());
    return program;
}

// One press of an FTP button, to its end; false when it failed.
inline bool pressAndWait(TestProgram& program, const QString& button)
{
    QSignalSpy finished(program.form1()->ftp, &FtpExchange::finished);
    program.click(button);
    return finished.wait(300000) && finished.first().first().toBool();
}

inline void emptyFolder(const QString& path)
{
    QDir(path).removeRecursively();
    QDir().mkpath(path);
}

// lftp in active mode, as Tevrin connects by default, or passive.
inline bool runLftp(const PyFtpServer& server, const QString& commands, bool passive = false)
{
    const QString script = QStringLiteral("set ftp:passive-mode %1; set ftp:ssl-allow no; set cmd:fail-exit yes; %2; quit")
                               .arg(passive ? QStringLiteral("on") : QStringLiteral("off"), commands);
    QProcess lftp;
    lftp.start(QStringLiteral("/usr/bin/lftp"),
        {QStringLiteral("-u"), PyFtpServer::User + u',' + PyFtpServer::Password, QStringLiteral("-p"),
            QString::number(server.port()), QStringLiteral("-e"), script, QStringLiteral("127.0.0.1")});
    lftp.closeWriteChannel();
    if (lftp.waitForFinished(300000) && lftp.exitCode() == 0)
        return true;
    std::fprintf(stderr, "lftp: %s %s\n", qPrintable(lftp.errorString()), lftp.readAllStandardError().constData());
    return false;
}

// Both clients work in memory-backed folders when the machine has them, unless
// TEVRIN_BENCH_ON_DISK is set: the flushes of a disk would measure the disk.
inline void preferMemoryFolders()
{
    if (qEnvironmentVariableIsEmpty("TEVRIN_BENCH_ON_DISK") && QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        qputenv("TMPDIR", "/dev/shm");
}

// A server holding `count` order files of 1 to 4 KB, each of its own bytes.
inline PyFtpServer* serverWithOrders(const PyFtpServer::Options& options, int count)
{
    PyFtpServer* s = startBenchServer(options);
    for (int i = 0; i < count; ++i) {
        QByteArray bytes(1024 + (i * 379) % 3073, '\0');
        for (qsizetype b = 0; b < bytes.size(); ++b)
            bytes[b] = char((b * 31 + i) % 251);
        s->writeFile(QStringLiteral("/tevrin/zakazi/22.12.2026order%1.txt").arg(i), bytes);
    }
    return s;
}

// Times "Загрузить все заказы с сервера" into an emptied order folder, `count` files expected.
inline void timeOrdersDownload(benchmark::State& state, TestProgram& program, int count)
{
    const QString local = program.path(QStringLiteral("\\zakazi"));
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(local);
        state.ResumeTiming();
        if (!pressAndWait(program, QStringLiteral("Button50"))) {
            state.SkipWithError("the folder download failed");
            break;
        }
    }
    if (QDir(local).entryList(QDir::Files).size() != count)
        state.SkipWithError("not every file arrived");
}

// Times lftp mirror of the server's order folder into an emptied folder of its own.
inline void timeLftpOrdersMirror(benchmark::State& state, const PyFtpServer& server, const QString& options, bool passive,
    int count)
{
    QTemporaryDir target;
    const QString local = target.path() + QStringLiteral("/zakazi");
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(local);
        state.ResumeTiming();
        if (!runLftp(server, QStringLiteral("mirror %1 /tevrin/zakazi %2").arg(options, local), passive)) {
            state.SkipWithError("lftp failed");
            break;
        }
    }
    if (QDir(local).entryList(QDir::Files).size() != count)
        state.SkipWithError("lftp did not fetch every file");
}
