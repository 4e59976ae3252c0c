// A click on an order whose file is at the order bound: its note, or its nick, fills the file.
// Time from the click to the order painted, and the peak memory the showing adds.
#include "BenchReport.h"
#include "PeakMemory.h"

#include "core/FileReading.h"
#include "core/LineFile.h"
#include "orders/view/OrdersTab.h"
#include "support/view/TestProgram.h"

#include <QListWidget>
#include <QTabWidget>

namespace {

// These names serve both as file names in the folder and as the exact item texts that rowOf()
// looks for in the list.
const QString SmallOrder = QStringLiteral("01.02.2024Аня.txt");
const QString NoteOrder = QStringLiteral("01.02.2024Боря.txt");
const QString NickOrder = QStringLiteral("01.02.2024Вера.txt");

// Four lines at the bound exactly, the long one made of words so that the text box wraps it.
QByteArray orderAtBound(bool longNick)
{
    QStringList lines{"Боря", "Руда", "1", "к пятнице"};
    QString& longLine = lines[longNick ? 0 : 3];
    // What is left for the long line once the other three lines and the separators are counted.
    // With a bound of 1000 and 26 bytes formatted, the nine-character note gives 1000 - 26 + 9 =
    // 983. Characters are mixed with bytes here, so the file meets the bound only while
    // formatLineFile writes one byte per character.
    const qsizetype room = FileBounds::Order - formatLineFile(lines).size() + longLine.size();
    longLine.clear();
    // Whole six-character words overshoot by up to five characters, and the truncation cuts that
    // off: 164 words make 984 for a room of 983.
    while (longLine.size() < room)
        longLine += QStringLiteral("слово ");
    longLine.truncate(room);
    return formatLineFile(lines);
}

TestProgram& program()
{
    static TestProgram* instance = [] {
        auto* p = new TestProgram;
        p->makeFolders();
        p->writeFile("\\zakazi\\" + SmallOrder, formatLineFile({"Аня", "Кожа", "3", "к пятнице"}));
        p->writeFile("\\zakazi\\" + NoteOrder, orderAtBound(false));
        p->writeFile("\\zakazi\\" + NickOrder, orderAtBound(true));
        p->start();
        p->show();
        // The page has to be the current one, because Qt ignores repaint() on a hidden widget.
        p->find<QTabWidget>("PageControl1")->setCurrentWidget(p->find<QWidget>("TabSheet8"));
        QApplication::processEvents();
        return p;
    }();
    return *instance;
}

// The order must already be listed: first() may not be called on an empty result.
int rowOf(const QString& name)
{
    QListWidget* list = program().find<QListWidget>("ListBox3");
    return list->row(list->findItems(name, Qt::MatchExactly).first());
}

void ShowOrder(benchmark::State& state, const QString& name)
{
    QListWidget* list = program().find<QListWidget>("ListBox3");
    QWidget* tab = program().find<QWidget>("TabSheet8");
    const int small = rowOf(SmallOrder);
    const int large = rowOf(name);
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Going back to the small order makes the next selection a real change; selecting the row
        // that is already current would signal nothing and time no work.
        list->setCurrentRow(small);
        QApplication::processEvents();
        tab->repaint();
        const PeakMemoryProbe memory;
        state.ResumeTiming();
        list->setCurrentRow(large);
        // Posted events run first, then repaint() draws at once, so the timed part ends with the
        // order painted and not merely scheduled.
        QApplication::processEvents();
        tab->repaint();
        state.PauseTiming();
        // Keeps the largest of the ten readings, taken with the clock stopped.
        peak = std::max(peak, memory.addedMiB());
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = peak;
}
// The fixed iteration count becomes part of the reported name, so changing it means changing the
// names looked up in main().
BENCHMARK_CAPTURE(ShowOrder, note_at_bound, NoteOrder)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(ShowOrder, nick_at_bound, NickOrder)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [](const CollectingReporter& times) {
        std::printf("click to shown, note at the order bound: %.0f ms (goal: under 200 ms)\n",
            times.of("ShowOrder/note_at_bound/iterations:10") * 1000);
        std::printf("click to shown, nick at the order bound: %.0f ms (goal: under 200 ms)\n",
            times.of("ShowOrder/nick_at_bound/iterations:10") * 1000);
    });
}
