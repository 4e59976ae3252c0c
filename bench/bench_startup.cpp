// Start-up to the first painted frame, process against process: the real program over a
// folder at the model's limits (or, with --ten, ten times the profiles and the catalogue, five
// times the merit rows) beside a bare eight-tab Qt window alone, the goal's yardstick, and beside
// the same window listing the members into a plain list, for context. Each child process ends
// itself at its first painted frame; the runs alternate, and the figures are medians. The
// program reads its lists and tables right after its first frame: how long until they are read
// is timed too, for context.
//
//   bench_startup [--ten] [--runs N]     makes the folder and runs the four in turn
//   bench_startup make DIR [--ten]       only makes the folder
//   bench_startup program DIR            one start of the program, ending at its first frame
//   bench_startup ready DIR              one start of the program, ending with its lists read
//   bench_startup empty DIR              one start of the bare window alone
//   bench_startup bare DIR               one start of the bare window listing the members
#include "BareYardstick.h"
#include "BenchFolder.h"
#include "LatencyProbe.h"

#include "core/CredentialStore.h"
#include "shell/ProgramWindows.h"
#include "shell/MainWindow.h"
#include "ui/Dialogs.h"
#include "ui/Hints.h"
#include "ui/QtTranslations.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

void endNow()
{
    std::fflush(stdout);
    _exit(0); // tearing down is not start-up
}

// Ends the process as soon as the first frame is on screen, before anything else runs.
void endAtFirstFrame(TimingApplication& app)
{
    app.afterEveryFrame(endNow);
}

// `ready`: ends once the start has also read what it leaves for after the first frame.
int startProgram(int argc, char** argv, const QString& root, bool ready)
{
    TimingApplication app(argc, argv);
    installHintSettings(app);
    installQtTranslations(app);
    QtDialogs dialogs;
    MemoryCredentialStore credentials; // the system's store is asked nothing at start
    ProgramWindows windows(root, dialogs, credentials);
    windows.form1->show();
    if (ready)
        windows.context.startRest.add(endNow);
    else
        endAtFirstFrame(app);
    return app.exec();
}

int startBare(int argc, char** argv, const QString& root, bool listing)
{
    TimingApplication app(argc, argv);
    BareWindow window(root);
    if (listing)
        window.showMembers();
    window.show();
    endAtFirstFrame(app);
    return app.exec();
}

double runChild(const QString& self, const QStringList& arguments)
{
    QElapsedTimer clock;
    clock.start();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, arguments);
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        qFatal("%s did not start and end cleanly", qPrintable(arguments.join(u' ')));
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    // A start takes a third of a second, and one pair can swing the ratio by a tenth on a busy
    // machine: enough pairs that the median holds still near the goal.
    const BenchOptions options = benchOptions(argc, argv, 31);
    const FolderSize size = options.size;
    const int runs = options.runs;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && (!std::strcmp(argv[1], "program") || !std::strcmp(argv[1], "ready")))
        return startProgram(argc, argv, QString::fromLocal8Bit(argv[2]), !std::strcmp(argv[1], "ready"));
    if (argc >= 3 && (!std::strcmp(argv[1], "bare") || !std::strcmp(argv[1], "empty")))
        return startBare(argc, argv, QString::fromLocal8Bit(argv[2]), !std::strcmp(argv[1], "bare"));
    if (argc >= 3 && !std::strcmp(argv[1], "make")) {
        writeBenchFolder(QString::fromLocal8Bit(argv[2]), size);
        return 0;
    }

    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    writeBenchFolder(folder.path(), size);
    const QString self = QCoreApplication::applicationFilePath();
    const std::vector<QStringList> commands = {{QStringLiteral("program"), folder.path()},
        {QStringLiteral("bare"), folder.path()}, {QStringLiteral("empty"), folder.path()},
        {QStringLiteral("ready"), folder.path()}};
    for (const QStringList& command : commands)
        runChild(self, command); // the files and libraries into the cache
    std::vector<std::vector<double>> times(commands.size());
    std::vector<double> toBare, toEmpty, readyToBare;
    for (int r = 0; r < runs; ++r) {
        // Each run starts with another of the three, so a drift falls on all of them.
        for (size_t c = 0; c < commands.size(); ++c) {
            const size_t which = (c + size_t(r)) % commands.size();
            times[which].push_back(runChild(self, commands[which]));
        }
        toBare.push_back(times[0].back() / times[1].back());
        toEmpty.push_back(times[0].back() / times[2].back());
        readyToBare.push_back(times[3].back() / times[1].back());
    }
    std::printf("%d profiles, %d catalogue names, %d merit rows, %d collections of %d x %d; median of %d runs\n",
        size.profiles, size.catalogue, size.meritRows, size.collections, size.members, size.entries, runs);
    std::printf("start-up to the first frame, ms: program %.1f, bare 8-tab window listing the members %.1f, "
                "bare 8-tab window alone %.1f\n",
        median(times[0]), median(times[1]), median(times[2]));
    std::printf("program until the lists and tables it reads after its first frame are read, ms: %.1f\n",
        median(times[3]));
    std::printf("program / bare 8-tab window alone: %.2f (goal: at most %s)\n", median(toEmpty),
        size.profiles > ModelLimits.profiles ? "1.5" : "1.3");
    std::printf("program / bare window listing the members: %.2f (context)\n", median(toBare));
    std::printf("program with its lists read / bare window listing the members: %.2f (context)\n", median(readyToBare));
    return 0;
}
