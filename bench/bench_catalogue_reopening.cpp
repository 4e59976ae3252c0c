// The windows over the catalogue opened again and again at ten times the model's catalogue
// (50,000 names): each opening of the catalogue editor, of the picker and each entry into the
// order desk, in the real main window, from the input to the next painted frame and the longest
// single dispatch. Each opening should cost what the one before did.
//
//   bench_catalogue_reopening [--runs N]   (openings of each; 20 unless told)
#include "BenchFolder.h"
#include "LatencyProbe.h"

#include "catalogue/view/CatalogueEditor.h"
#include "catalogue/view/ResourcePicker.h"
#include "core/CredentialStore.h"
#include "core/Regional.h"
#include "shell/MainWindow.h"
#include "shell/ProgramWindows.h"
#include "shell/SettingsTab.h"
#include "support/view/RecordingDialogs.h"
#include "tax/view/TaxTab.h"
#include "ui/Hints.h"

#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// Runs three ways of opening a catalogue window in turn, round after round, in a real main window
// over a temporary folder, and times one input per opening. Around that input, prepare brings the
// window to its starting state and after puts away what was opened, both outside the measured
// time. The latencies are kept per opening in run order, so the printed table shows whether later
// rounds grow dearer. Message boxes recorded along the way are gathered as failures and decide the
// exit code; the timings do not.
struct Opening {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> input;
    std::function<void()> after;
};

// Sends a mouse press and release to the middle of the tab, so the measured path starts at the tab
// bar's own input handling, which setCurrentIndex would bypass.
void clickTab(QTabWidget* tabs, int index)
{
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

} // namespace

int main(int argc, char** argv)
{
    const BenchOptions options = benchOptions(argc, argv, 20);
    // Must come before the application object, since Qt picks its platform plugin while that is
    // constructed. A display or platform already set in the environment is left alone.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimingApplication app(argc, argv);
    installHintSettings(app);
    // Zero stops the text cursor blinking, whose timer would otherwise add repaints to the
    // measured frames.
    QApplication::setCursorFlashTime(0);
    FolderSize size = ModelLimits;
    size.catalogue = TenTimes.catalogue;
    QTemporaryDir folder;
    writeBenchFolder(folder.path(), size);

    // Declared before the windows, like the folder, dialogs and credentials: locals are destroyed
    // in reverse order, so these outlive the windows that use them.
    FixedRegional regional{u',', QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22)};
    ScopedRegional regionalScope{regional};
    RecordingDialogs dialogs;
    MemoryCredentialStore credentials;
    ProgramWindows windows(folder.path(), dialogs, credentials);
    MainWindow* form = windows.form1.get();
    form->context().state.accessLevel = AccessLevels::Moderator;
    form->show();
    form->ApplyAccessLevel(AccessLevels::Moderator);
    app.settle(200);

    QTabWidget* tabs = form->PageControl1;
    // The order desk starts from tab 5 so that clicking tab 6 is a real change in each round; with
    // tab 6 still current the click would switch nothing. The other two first show the page
    // holding their button. The windows are hidden, not destroyed, so the next round opens the
    // same object.
    const std::vector<Opening> openings = {
        {"catalogue editor", [=] { tabs->setCurrentIndex(7); },
            [=] { QTest::mouseClick(form->settingsPage->catalogueEditorButton, Qt::LeftButton); },
            [&windows] { windows.form4.get()->hide(); }},
        {"picker", [=] { tabs->setCurrentIndex(2); },
            [=] { QTest::mouseClick(form->taxPage->addResourceButton, Qt::LeftButton); },
            [&windows] { windows.form3.get()->hide(); }},
        {"order desk entered", [=] { tabs->setCurrentIndex(5); }, [=] { clickTab(tabs, 6); }, [] {}},
    };
    std::vector<std::vector<Latency>> times(openings.size());
    QStringList failures;
    for (int r = 0; r < options.runs; ++r) {
        for (size_t o = 0; o < openings.size(); ++o) {
            form->activateWindow();
            // Empties the record so that the boxes read below belong to this opening alone.
            dialogs.clear();
            openings[o].prepare();
            times[o].push_back(measureLatency(app, openings[o].input));
            openings[o].after();
            // Caption and text go in through one arg call, so a "%4" inside a caption is not taken
            // for a placeholder.
            for (const RecordingDialogs::Box& box : std::as_const(dialogs.boxes))
                failures.append(QStringLiteral("%1, opening %2: \"%3\": %4")
                                    .arg(QString::fromLatin1(openings[o].name))
                                    .arg(r + 1)
                                    .arg(box.caption, box.text.left(200)));
        }
    }

    std::printf("%d catalogue names; platform %s; each opening in turn, ms (to frame / longest dispatch)\n",
        size.catalogue, qPrintable(QGuiApplication::platformName()));
    std::printf("%8s", "opening");
    for (const Opening& opening : openings)
        std::printf(" %24s", opening.name);
    std::printf("\n");
    for (int r = 0; r < options.runs; ++r) {
        std::printf("%8d", r + 1);
        for (size_t o = 0; o < openings.size(); ++o) {
            // Row r of the table is round r: times[o] received one entry per round, in order.
            const Latency& latency = times[o][size_t(r)];
            std::printf(" %15.1f / %6.1f", latency.toFrameMs, latency.longestMs);
        }
        std::printf("\n");
    }
    std::printf("%8s", "median");
    for (size_t o = 0; o < openings.size(); ++o) {
        std::vector<double> frames, longest;
        for (const Latency& latency : times[o]) {
            frames.push_back(latency.toFrameMs);
            longest.push_back(latency.longestMs);
        }
        std::printf(" %15.1f / %6.1f", median(frames), median(longest));
    }
    std::printf("\ngoal: each at most 50 ms, and no later opening dearer than the first ones\n");
    for (const QString& failure : std::as_const(failures))
        std::printf("unexpected box: %s\n", qPrintable(failure));
    return failures.isEmpty() ? 0 : 1;
}
