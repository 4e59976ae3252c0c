// What the user waits for in each action of the real main window over a folder at the model's
// limits (or, with --ten, ten times the profiles and the catalogue, five times the merit rows),
// beside plain Qt doing the same kind of work in the same run: the time from the input to the
// next painted frame and the longest single event dispatch, the median of alternated runs.
//
//   bench_latency [--ten] [--runs N] [--only TEXT] [--keep-state]
//     --only: just the actions whose name holds TEXT
//     --keep-state: leave what each action changed for the next (the counting not taken back)
//
// A box, question or save question that an action does not expect fails the run: an action
// refused by a question did none of its work, and its figure would flatter it. Every action
// starts from the same state: the counting is taken back after it, so no later opening asks.
//
// Under X (xvfb-run -s "-screen 0 2200x1000x24" bench_latency) frames reach a real server;
// without a display the headless platform paints into memory. TEVRIN_BENCH_TRACE=1 prints
// every frame and every dispatch over half a millisecond; TEVRIN_BENCH_PAINTS=1 beside it also
// every widget painted, with the region.
#include "BareYardstick.h"
#include "BenchFolder.h"
#include "LatencyProbe.h"

#include "catalogue/view/ResourcePicker.h"
#include "catalogue/view/CatalogueEditor.h"
#include "core/CredentialStore.h"
#include "core/Regional.h"
#include "ledgers/view/LedgerTab.h"
#include "members/view/MembersTab.h"
#include "shell/ProgramWindows.h"
#include "shell/SettingsTab.h"
#include "shell/MainWindow.h"
#include "support/view/RecordingDialogs.h"
#include "tax/view/UnmatchedResources.h"
#include "tax/view/TaxTab.h"
#include "ui/Hints.h"
#include "ui/ListBox.h"
#include "ui/StringGrid.h"
#include "ui/ModelListBox.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace {

struct Step {
    std::function<void()> prepare = [] {};
    std::function<void()> input;
    std::function<void()> after = [] {};
    // The boxes the action asks, in order; any other fails the run.
    QList<RecordingDialogs::Kind> expected = {};
    QWidget* window = nullptr; // made active first, as the window the user works in
};

struct Pairing {
    QString name;
    Step program;
    Step bare;
};

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

void clickTab(QTabWidget* tabs, int index)
{
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Picks the row with the pointer, scrolled into view first as the user would.
void clickRow(QAbstractItemView* list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

// The editable combo box steps to the next item on the Down key and reports it as picked.
void pickNext(QComboBox* box, int index)
{
    box->setCurrentIndex(index - 1);
    box->setFocus();
}

void typeIntoCell(QTableView* view, int column, int row)
{
    view->setFocus();
    view->setCurrentIndex(view->model()->index(row, column));
}

// Escape in the open cell editor: the typed text is dropped, the cell stays as it was.
void cancelEditing(QTableView* view)
{
    for (QLineEdit* editor : view->viewport()->findChildren<QLineEdit*>()) {
        if (editor->isVisible())
            QTest::keyClick(editor, Qt::Key_Escape);
    }
}

void toggleFile(const QString& path)
{
    if (QFile::exists(path)) {
        if (!QFile::remove(path))
            qFatal("cannot remove %s", qPrintable(path));
    } else {
        writeBenchFile(path, QByteArray(3168, '\0'));
    }
}

class Bench {
public:
    Bench(TimingApplication& app, const QString& root)
        : m_app(app), m_root(root), m_windows(root, m_dialogs, m_credentials), m_bare(root),
          m_bareCatalogue(root + QStringLiteral("/database/resi.txt"))
    {
        MainWindow* form = m_windows.form1.get();
        form->context().state.accessLevel = AccessLevels::Moderator;
        form->move(0, 0);
        form->show();
        form->ApplyAccessLevel(AccessLevels::Moderator);
        m_bare.addActionControls();
        m_bare.catalogueWindow = &m_bareCatalogue;
        m_bare.move(1080, 0);
        m_bare.show();
        m_bare.refreshMembers();
        m_bare.openMerit();
        m_bareCatalogue.move(1080, 300);
        m_app.settle(200);
    }

    std::vector<Pairing> pairings(bool keepState);
    RecordingDialogs& dialogs() { return m_dialogs; }

    MainWindow* form() const { return m_windows.form1.get(); }

private:
    TimingApplication& m_app;
    QString m_root;
    // The catalogue's values are written with a comma, as on the clan's Russian Windows.
    FixedRegional m_regional{u',', QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22)};
    ScopedRegional m_regionalScope{m_regional};
    RecordingDialogs m_dialogs;
    MemoryCredentialStore m_credentials;
    ProgramWindows m_windows;
    BareWindow m_bare;
    BareListWindow m_bareCatalogue;
    int m_collection = 1;
    int m_member = 0;
};

std::vector<Pairing> Bench::pairings(bool keepState)
{
    MainWindow* f = form();
    QTabWidget* tabs = f->PageControl1;
    QTabWidget* bareTabs = m_bare.tabs;
    std::vector<Pairing> all;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        const int from = (tab + tabs->count() - 1) % tabs->count();
        all.push_back({QStringLiteral("tab ") + tabs->tabText(tab),
            {[=, this] { tabs->setCurrentIndex(from); }, [=, this] { clickTab(tabs, tab); }},
            {[=, this] { bareTabs->setCurrentIndex(from); }, [=, this] { clickTab(bareTabs, tab); }}});
    }
    auto onTab = [](QTabWidget* on, int index) { return [=] { on->setCurrentIndex(index); }; };

    all.push_back(
        {QStringLiteral("refresh of the lists"), {onTab(tabs, 0), [=, this] { click(f->membersPage->refreshButton); }},
            {onTab(bareTabs, 0), [=, this] { click(m_bare.refreshButton); }}});
    // The same with the member folder changed since: a profile that came in or went away, by
    // turns. The bare window lists the folder whatever changed; the next refreshes of the
    // program follow a change of a moment ago, which they do not trust, and list it again too.
    all.push_back({QStringLiteral("refresh, a profile came or went"),
        {[=, this] {
             tabs->setCurrentIndex(0);
             toggleFile(m_root + QStringLiteral("/soklan/Новичок.txt"));
         },
            [=, this] { click(f->membersPage->refreshButton); }},
        {onTab(bareTabs, 0), [=, this] { click(m_bare.refreshButton); }}});
    all.push_back({QStringLiteral("member clicked (profiles)"),
        {onTab(tabs, 0), [=, this] { clickRow(f->membersPage->memberList, (m_member += 7) % 500); }},
        {onTab(bareTabs, 0), [=, this] { clickRow(m_bare.memberList, m_member % 500); }}});
    all.push_back({QStringLiteral("merit table opened"), {onTab(tabs, 1), [=, this] { click(f->meritPage->openButton); }},
        {onTab(bareTabs, 1), [=, this] { click(m_bare.openButton); }}});
    all.push_back({QStringLiteral("merit table saved"), {onTab(tabs, 1), [=, this] { click(f->meritPage->saveButton); }},
        {onTab(bareTabs, 1), [=, this] { click(m_bare.saveButton); }}});
    all.push_back({QStringLiteral("typing into the merit table"),
        {[=, this] {
             tabs->setCurrentIndex(1);
             typeIntoCell(f->meritPage->meritGrid, 2, 3);
         },
            [=, this] { QTest::keyClick(f->meritPage->meritGrid, Qt::Key_7); },
            [=, this] { cancelEditing(f->meritPage->meritGrid); }},
        {[=, this] {
             bareTabs->setCurrentIndex(1);
             typeIntoCell(m_bare.meritView, 2, 3);
         },
            [=, this] { QTest::keyClick(m_bare.meritView, Qt::Key_7); }, [=, this] { cancelEditing(m_bare.meritView); }}});
    all.push_back({QStringLiteral("collection opened"),
        {[=, this] {
             tabs->setCurrentIndex(2);
             m_collection = m_collection % 99 + 1;
             pickNext(f->taxPage->collectionBox, m_collection);
         },
            [=, this] { QTest::keyClick(f->taxPage->collectionBox, Qt::Key_Down); }},
        {[=, this] {
             bareTabs->setCurrentIndex(2);
             pickNext(m_bare.collections, m_collection);
         },
            [=, this] { QTest::keyClick(m_bare.collections, Qt::Key_Down); }}});
    all.push_back({QStringLiteral("member clicked (collection)"),
        {onTab(tabs, 2), [=, this] { clickRow(f->taxPage->memberList, (m_member += 13) % 100); }},
        {onTab(bareTabs, 2), [=, this] { clickRow(m_bare.collectionMembers, m_member % 100); }}});
    UnmatchedResources* unmatched = f->findChild<UnmatchedResources*>(QStringLiteral("TForm5"));
    // Measured alone (--only), the counting finds no collection opened before it.
    all.push_back({QStringLiteral("counting"),
        {[=, this] {
             tabs->setCurrentIndex(2);
             if (f->taxPage->memberList->count() == 0) {
                 pickNext(f->taxPage->collectionBox, 1);
                 QTest::keyClick(f->taxPage->collectionBox, Qt::Key_Down);
             }
         },
            [=, this] { click(f->taxPage->countButton); },
            [=, this] {
                unmatched->hide();
                if (!keepState)
                    f->taxPage->Button61Click();
            }},
        {[=, this] {
             bareTabs->setCurrentIndex(2);
             if (m_bare.collectionMembers->count() == 0) {
                 pickNext(m_bare.collections, 1);
                 QTest::keyClick(m_bare.collections, Qt::Key_Down);
             }
         },
            [=, this] { click(m_bare.countButton); }}});
    ResourcePicker* picker = f->findChild<ResourcePicker*>(QStringLiteral("TForm3"));
    all.push_back({QStringLiteral("picker opened"),
        {onTab(tabs, 2), [=, this] { click(f->taxPage->addResourceButton); }, [=, this] { picker->hide(); }},
        {onTab(bareTabs, 7), [=, this] { click(m_bare.catalogueButton); }, [=, this] { m_bareCatalogue.hide(); }}});
    // Made by its first opening: the first run's figures show that.
    all.push_back({QStringLiteral("catalogue editor opened"),
        {onTab(tabs, 7), [=, this] { click(f->settingsPage->catalogueEditorButton); },
            [this] { m_windows.form4.get()->hide(); }},
        {onTab(bareTabs, 7), [=, this] { click(m_bare.catalogueButton); }, [=, this] { m_bareCatalogue.hide(); }}});
    for (Pairing& pairing : all) {
        pairing.program.window = f;
        pairing.bare.window = &m_bare;
    }
    return all;
}

struct Figures {
    std::vector<double> frame, longest, bareFrame, bareLongest, ratio;
};

const char* kindName(RecordingDialogs::Kind kind)
{
    switch (kind) {
    case RecordingDialogs::Kind::Message:
        return "message";
    case RecordingDialogs::Kind::Question:
        return "question";
    case RecordingDialogs::Kind::Choice:
        return "choice";
    case RecordingDialogs::Kind::SaveQuestion:
        return "save question";
    case RecordingDialogs::Kind::Input:
        return "input box";
    case RecordingDialogs::Kind::OpenFile:
        return "open-file dialog";
    case RecordingDialogs::Kind::SaveFile:
        return "save-file dialog";
    }
    return "box";
}

// The boxes shown while the step ran, when they are not the ones it expects.
QStringList unexpectedBoxes(const Step& step, const QList<RecordingDialogs::Box>& shown)
{
    QList<RecordingDialogs::Kind> kinds;
    for (const RecordingDialogs::Box& box : shown)
        kinds.append(box.kind);
    if (kinds == step.expected)
        return {};
    QStringList texts;
    for (const RecordingDialogs::Box& box : shown)
        texts.append(
            QStringLiteral("%1 \"%2\": %3").arg(QString::fromLatin1(kindName(box.kind)), box.caption, box.text.left(200)));
    if (texts.isEmpty())
        texts.append(QStringLiteral("none of the %1 expected boxes").arg(step.expected.size()));
    return texts;
}

Latency run(TimingApplication& app, const Step& step, RecordingDialogs* dialogs, QStringList& failures,
    const QString& name, int runIndex)
{
    if (dialogs)
        dialogs->clear();
    if (step.window && !step.window->isActiveWindow())
        step.window->activateWindow();
    step.prepare();
    if (qEnvironmentVariableIsSet("TEVRIN_BENCH_TRACE"))
        fprintf(stderr, "---- input at %.2f\n", app.now() / 1e6);
    const Latency latency = measureLatency(app, step.input);
    step.after();
    if (dialogs) {
        for (const QString& box : unexpectedBoxes(step, dialogs->boxes))
            failures.append(QStringLiteral("%1, run %2: %3").arg(name).arg(runIndex + 1).arg(box));
        dialogs->clear();
    }
    return latency;
}

} // namespace

int main(int argc, char** argv)
{
    const BenchOptions options = benchOptions(argc, argv, 7);
    const FolderSize size = options.size;
    const int runs = options.runs;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimingApplication app(argc, argv);
    installHintSettings(app);
    // A blinking text cursor paints frames of its own, long after an action's answer.
    QApplication::setCursorFlashTime(0);
    QTemporaryDir folder;
    writeBenchFolder(folder.path(), size);

    bool keepState = false;
    for (int i = 1; i < argc; ++i)
        keepState = keepState || !std::strcmp(argv[i], "--keep-state");
    Bench bench(app, folder.path());
    std::vector<Pairing> pairings = bench.pairings(keepState);
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--only")) {
            const QString only = QString::fromLocal8Bit(argv[i + 1]);
            std::erase_if(pairings, [&](const Pairing& pairing) { return !pairing.name.contains(only); });
        }
    }
    std::vector<Figures> figures(pairings.size());
    QStringList failures;
    // Program and yardstick in turn, the order swapped every run, so a drift of the machine
    // falls on both.
    for (int r = 0; r < runs; ++r) {
        for (size_t p = 0; p < pairings.size(); ++p) {
            Latency program, bare;
            const Pairing& pairing = pairings[p];
            if (r % 2 == 0) {
                program = run(app, pairing.program, &bench.dialogs(), failures, pairing.name, r);
                bare = run(app, pairing.bare, nullptr, failures, pairing.name, r);
            } else {
                bare = run(app, pairing.bare, nullptr, failures, pairing.name, r);
                program = run(app, pairing.program, &bench.dialogs(), failures, pairing.name, r);
            }
            Figures& f = figures[p];
            f.frame.push_back(program.toFrameMs);
            f.longest.push_back(program.longestMs);
            f.bareFrame.push_back(bare.toFrameMs);
            f.bareLongest.push_back(bare.longestMs);
            f.ratio.push_back(bare.toFrameMs > 0 ? program.toFrameMs / bare.toFrameMs : 0);
        }
    }

    std::printf("%d profiles, %d catalogue names, %d merit rows, %d collections of %d x %d; "
                "platform %s; median of %d runs, ms\n",
        size.profiles, size.catalogue, size.meritRows, size.collections, size.members, size.entries,
        qPrintable(QGuiApplication::platformName()), runs);
    // The first run apart: a page or window made on first use is made in it.
    std::printf("%-36s %9s %9s %9s %9s %7s %9s %9s\n", "action", "to frame", "longest", "bare", "bare lng", "ratio",
        "1st frame", "1st lng");
    for (size_t p = 0; p < pairings.size(); ++p) {
        const Figures& f = figures[p];
        std::printf("%s %9.1f %9.1f %9.1f %9.1f %7.2f %9.1f %9.1f\n", qPrintable(pairings[p].name.leftJustified(36)),
            median(f.frame), median(f.longest), median(f.bareFrame), median(f.bareLongest), median(f.ratio),
            f.frame.front(), f.longest.front());
    }
    std::printf("goal: every action to frame and longest dispatch at most 50 ms\n");
    // An action that ended in a box it did not expect did not do its work: the figures above
    // flatter it, so the run fails.
    for (const QString& failure : std::as_const(failures))
        std::printf("unexpected box: %s\n", qPrintable(failure));
    if (!failures.isEmpty()) {
        std::printf("FAILED: %lld unexpected boxes; the figures above do not count\n", qlonglong(failures.size()));
        return 1;
    }
    return 0;
}
