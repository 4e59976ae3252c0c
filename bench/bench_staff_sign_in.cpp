// The window during a staff sign-in: the longest gap between two turns of the event loop from
// the press of "Ок" until the level is applied, beside the whole sign-in's time.
#include "BenchReport.h"

#include "staff/StaffAccounts.h"
#include "support/view/TestProgram.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

namespace {

// Raised at the end of each SignIn call and read by the summary in main, which gets only the
// reporter's times and so needs the gap from here.
double longestGapOfAllMs = 0;

// Built on the first call and never deleted. SignIn calls it ahead of its timed loop, so writing
// the accounts, starting and filling in the fields stay out of the figures.
TestProgram& program()
{
    static TestProgram* instance = [] {
        auto* p = new TestProgram;
        StaffAccounts accounts;
        accounts.set(StaffRole::Moderator, QStringLiteral("Хранитель"), QStringLiteral("ключ"));
        accounts.set(StaffRole::Administrator, QStringLiteral("Казначей"), QStringLiteral("монета"));
        accounts.save(StaffAccounts::fileIn(p->folder.path()));
        p->start();
        p->show();
        p->find<QLineEdit>("Edit20")->setText(QStringLiteral("Хранитель"));
        p->find<QLineEdit>("Edit21")->setText(QStringLiteral("ключ"));
        return p;
    }();
    return *instance;
}

void SignIn(benchmark::State& state)
{
    MainWindow* window = program().form1();
    double longestGapMs = 0;
    for (auto _ : state) {
        QElapsedTimer sinceLastTurn;
        double gap = 0;
        QTimer ticks;
        ticks.setInterval(5);
        // An idle loop already shows gaps of about 5 ms; a turn that blocks for 80 ms holds the
        // next tick back, so the gap reads 80 ms or slightly more. The timer is declared after the
        // variables captured by reference and so is destroyed before them.
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            gap = std::max(gap, sinceLastTurn.nsecsElapsed() / 1e6);
            sinceLastTurn.restart();
        });
        ticks.start();
        sinceLastTurn.start();
        window->Button39Click(); // the press, timed with the gaps
        // The wait sleeps until an event comes; the ticks wake it, so the condition is checked
        // again even when nothing else happens.
        while (window->staffSignInRunning())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Counts the stretch since the last tick. A sign-in that ends before another tick fires,
        // or within the press itself, would otherwise lose its final gap.
        gap = std::max(gap, sinceLastTurn.nsecsElapsed() / 1e6);
        longestGapMs = std::max(longestGapMs, gap);
    }
    state.counters["longest_gap_ms"] = longestGapMs;
    longestGapOfAllMs = std::max(longestGapOfAllMs, longestGapMs);
}
// The iteration count becomes part of the name main looks up, "SignIn/iterations:3"; change both
// together.
BENCHMARK(SignIn)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [](const CollectingReporter& times) {
        std::printf("staff sign-in: %.0f ms in all, longest event-loop gap %.1f ms (goal: under 100 ms)\n",
            times.of("SignIn/iterations:3") * 1000, longestGapOfAllMs);
    });
}
