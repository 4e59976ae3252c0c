// Peak memory where files and replies are hostile: a start over a folder with a 1.5 GB save
// journal and a 300 MB window.ini (both sparse, so they cost no disk), and a folder download
// whose MLSD body fills the listing bound, once with line breaks only and once with 100,000+
// fact lines, while NLST lists three names. Each figure is measured in a child process of its
// own, from just before the step: a heap that one step grew would hide the next one's peak.
//
//   bench_untrusted_memory                         every figure
//   bench_untrusted_memory start hostile|journal|window.ini|plain
//                                                  one start (a child) over both files, one or
//                                                  neither, printing its figures
//   bench_untrusted_memory download PORT           one press of "Загрузить все заказы с сервера"
//                                                  against the server on PORT (a child)
#include "BenchReport.h"
#include "PeakMemory.h"

#include "core/Cp1251.h"
#include "core/CredentialStore.h"
#include "core/FileReading.h"
#include "ftp/view/FtpExchange.h"
#include "ftp/FtpLimits.h"
#include "support/ScriptedFtpServer.h"
#include "support/view/TestProgram.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QMultiMap>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr qint64 JournalBytes = 1536 * FileBounds::MiB;
constexpr qint64 PlacementBytes = 300 * FileBounds::MiB;
const QString FolderDownload = QStringLiteral("Button50");
const QStringList ListedNames = {QStringLiteral("22.12.2026order1.txt"), QStringLiteral("22.12.2026order2.txt"),
    QStringLiteral("22.12.2026order3.txt")};

double kibToMiB(qint64 kib)
{
    return double(kib) / 1024.0;
}

// A file of `size` bytes that holds no disk: the length is set, nothing is written.
void makeSparse(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        qFatal("cannot make %s", qPrintable(path));
}

// The child prints its program folder first, so that the parent removes the sparse files
// even when the child is killed halfway.
void tellFolder(const TestProgram& program)
{
    std::printf("folder %s\n", qPrintable(program.folder.path()));
    std::fflush(stdout);
}

void tellBoxes(const TestProgram& program)
{
    for (const QString& text : program.dialogs.messageTexts())
        std::printf("box %s\n", qPrintable(text.simplified()));
}

int startChild(bool journal, bool placement)
{
    TestProgram program;
    program.makeFolders();
    if (journal)
        makeSparse(program.path(QStringLiteral("\\nalogi\\~tevrin.journal")), JournalBytes);
    if (placement)
        makeSparse(program.path(QStringLiteral("\\window.ini")), PlacementBytes);
    tellFolder(program);
    const PeakMemoryProbe memory;
    program.start();
    program.show();
    std::printf("added %.1f\nprocess %.1f\n", memory.addedMiB(), kibToMiB(statusKilobytes("VmHWM:")));
    tellBoxes(program);
    return 0;
}

int downloadChild(quint16 port)
{
    TestProgram program;
    program.makeFolders();
    program.writeFile(QStringLiteral("\\FTP.txt"), "127.0.0.1\r\nclan\r\n\r\nconnections 1\r\n");
    program.credentials.secrets.insert(credentialKey(program.folder.path(), QStringLiteral("ftp-password")),
        QStringLiteral("secret"));
    tellFolder(program);
    program.start();
    program.show();
    program.form1()->ftp->setPort(port);
    program.find<QAbstractButton>(FolderDownload); // its page made now, not in the measured step
    QSignalSpy finished(program.form1()->ftp, &FtpExchange::finished);

    const PeakMemoryProbe memory;
    program.click(FolderDownload);
    const bool ended = !finished.isEmpty() || finished.wait(300000);
    const double added = memory.addedMiB();
    std::printf("added %.1f\nprocess %.1f\n", added, kibToMiB(statusKilobytes("VmHWM:")));
    std::printf("outcome %s\n", !ended ? "did not end in 300 s" : finished.first().first().toBool() ? "done" : "failed");
    std::printf("landed %lld\n", qlonglong(QDir(program.path(QStringLiteral("\\zakazi"))).entryList(QDir::Files).size()));
    tellBoxes(program);
    return 0;
}

// What a child printed, by the first word of its lines.
struct ChildReport {
    QMultiMap<QByteArray, QByteArray> lines;
    bool clean = false;

    double number(const char* key) const { return lines.value(key).toDouble(); }
    QByteArray text(const char* key) const { return lines.value(key); }
    QByteArray boxes() const
    {
        QList<QByteArray> all = lines.values("box");
        std::reverse(all.begin(), all.end()); // QMultiMap keeps the latest first
        return all.join(" | ");
    }
};

// Runs the child, serving the event loop meanwhile (the scripted server lives here), and
// removes its program folder whatever became of it.
ChildReport runChild(const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QEventLoop loop;
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&child, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    loop.exec();
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished();
    }
    ChildReport report;
    report.clean = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space > 0)
            report.lines.insert(line.left(space), line.mid(space + 1));
    }
    const QByteArray folder = report.text("folder");
    if (!folder.isEmpty() && QDir(QString::fromLocal8Bit(folder)).exists())
        QDir(QString::fromLocal8Bit(folder)).removeRecursively();
    return report;
}

// A child that died (out of memory, most likely) has no figure.
QByteArray addedText(const ChildReport& report)
{
    return report.clean ? QByteArray::number(report.number("added"), 'f', 1) + " MiB" : "no figure: the child died";
}

QByteArray endingOf(const ChildReport& report)
{
    QByteArray ending = report.text("outcome");
    if (report.lines.contains("landed"))
        ending += ", " + report.text("landed") + " of " + QByteArray::number(ListedNames.size()) + " files landed";
    if (!report.boxes().isEmpty())
        ending += (ending.isEmpty() ? "" : "; ") + QByteArray("boxes: ") + report.boxes();
    return ending.isEmpty() ? QByteArray("no box") : ending;
}

void printFigure(const char* what, const ChildReport& report)
{
    std::printf("%s: %s (goal: under 100 MB)", what, addedText(report).constData());
    if (report.clean)
        std::printf("; the process's peak %.1f MiB; %s", report.number("process"), endingOf(report).constData());
    std::printf("\n");
}

// "type=file;size=...;modify=...; name" lines, as real servers send them, up to `bytes`: the
// three listed orders first, then others that NLST does not name.
QByteArray factLines(qint64 bytes, qsizetype& lineCount)
{
    QByteArray body;
    lineCount = 0;
    const auto add = [&](const QByteArray& line) {
        if (body.size() + line.size() > bytes)
            return false;
        body += line;
        ++lineCount;
        return true;
    };
    for (const QString& name : ListedNames)
        add("type=file;size=7;modify=20261222120000;perm=adfrw;unique=802g1a; " + name.toLatin1() + "\r\n");
    for (int i = 0;; ++i) {
        const QByteArray line =
            "type=file;size=" + QByteArray::number(1000 + i % 3000) + ";modify=202612" + QByteArray::number(10 + i % 18)
            + "120000;perm=adfrw;unique=" + QByteArray::number(0x800000 + i, 16) + "; "
            + toCp1251(QStringLiteral("22.12.2026Игрок%1 заказ на кожу и руду для оружия.txt").arg(i)) + "\r\n";
        if (!add(line))
            break;
    }
    return body;
}

ChildReport downloadFrom(const QByteArray& mlsdBody, bool& mlsdAsked)
{
    ScriptedFtpServer server;
    for (const QString& name : ListedNames) {
        server.listing += name.toLatin1() + "\r\n";
        server.files.insert(name, "order a");
    }
    server.factListing = mlsdBody;
    ChildReport report = runChild({QStringLiteral("download"), QString::number(server.port())});
    mlsdAsked = server.commands.contains(QStringLiteral("MLSD"));
    return report;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    standardMessageHandler = qInstallMessageHandler(quietHeadlessWarnings);
    if (argc >= 3 && !std::strcmp(argv[1], "start")) {
        QApplication app(argc, argv);
        const bool both = !std::strcmp(argv[2], "hostile");
        return startChild(both || !std::strcmp(argv[2], "journal"), both || !std::strcmp(argv[2], "window.ini"));
    }
    if (argc >= 3 && !std::strcmp(argv[1], "download")) {
        QApplication app(argc, argv);
        return downloadChild(quint16(std::atoi(argv[2])));
    }

    QCoreApplication app(argc, argv);
    const auto start = [](const char* folder) { return runChild({QStringLiteral("start"), QString::fromLatin1(folder)}); };
    const ChildReport hostile = start("hostile");
    const ChildReport journal = start("journal");
    const ChildReport placement = start("window.ini");
    const ChildReport plain = start("plain");
    std::printf("peak memory each step adds, in a child process from just before it\n");
    printFigure("start over a 1.5 GB nalogi/~tevrin.journal and a 300 MB window.ini", hostile);
    std::printf("  (context: the journal alone adds %s, window.ini alone %s, neither %s)\n",
        addedText(journal).constData(), addedText(placement).constData(), addedText(plain).constData());

    const qint64 bound = FtpLimits{}.listingBytes;
    bool asked = false;
    const ChildReport breaks = downloadFrom(QByteArray(bound, '\n'), asked);
    const QByteArray what = QByteArrayLiteral("folder download (Button50), MLSD body of ")
                            + QByteArray::number(bound / FileBounds::MiB) + " MiB";
    printFigure(what + " of line breaks" + (asked ? "" : " (MLSD not asked)"), breaks);
    qsizetype lineCount = 0;
    const QByteArray facts = factLines(bound, lineCount);
    const ChildReport lines = downloadFrom(facts, asked);
    printFigure(what + " of " + QByteArray::number(lineCount) + " fact lines" + (asked ? "" : " (MLSD not asked)"), lines);
    return 0;
}
