#include "support/TestMain.h"

#include "merge/EntryMerge.h"
#include "merge/LineTableMerge.h"
#include "merge/MeritTableMerge.h"
#include "merge/view/ConflictAsker.h"
#include "merge/view/ConflictGrid.h"
#include "merge/view/ConflictTableModel.h"
#include "merge/view/ConflictWindow.h"
#include "ui/WindowPlacement.h"

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <optional>

// The conflict window driven from the keyboard alone, on what the real merge makes of copies
// that both changed the same places.
class ConflictWindowTest : public QObject {
    Q_OBJECT
private slots:
    void rowsSayWhatEachCopyHolds_data();
    void rowsSayWhatEachCopyHolds();
    void choiceTakenByKeys_data();
    void choiceTakenByKeys();
    void mergeWaitsForEveryChoice();
    void tabGoesRoundTableAndButtons();
    void multiLineEntriesReadable();
    void manyConflictsDecidedRowAfterRow();
    void askerAnswersOrCancels_data();
    void askerAnswersOrCancels();
    void placedBesideOwner_data();
    void placedBesideOwner();
};

namespace {

const ConflictTexts MeritTexts{QStringLiteral("таблица КП"),
    {QStringLiteral("ник"), QStringLiteral("КП"), QStringLiteral("описание")}, QStringLiteral("строка")};
const ConflictTexts CraftTexts{QStringLiteral("крафты"), {}, QStringLiteral("запись")};

// Вася's points and the description of his second row changed on both sides; Оля's points
// changed here while the server copy deleted her; Петя's row changed on the server only.
MergeResult threeMeritConflicts()
{
    const std::vector<QStringList> base{{"Вася", "10", ""}, {"Петя", "5", "займ"}, {"Вася", "1", "старое"},
        {"Оля", "3", ""}};
    const std::vector<QStringList> mine{{"Вася", "12", ""}, {"Петя", "5", "займ"}, {"Вася", "1", "сбор"},
        {"Оля", "4", ""}};
    const std::vector<QStringList> theirs{{"Вася", "13", ""}, {"Петя", "6", "займ"}, {"Вася", "1", "осада"}};
    return mergeMeritRows(base, mine, theirs);
}

QStringList craft(const QString& price)
{
    return {"02.03.2026", "Аргент", "Меч тьмы", price};
}

MergeResult craftConflict()
{
    const QStringList other{"09.03.2026", "Вереск", "Лук Кармиана", "620"};
    return mergeEntries({other, craft("410")}, {other, craft("450")}, {other, craft("500")});
}

// `count` nicks whose points both copies changed: here to 20, on the server to 30.
MergeResult manyPointConflicts(int count)
{
    std::vector<QStringList> base;
    std::vector<QStringList> mine;
    std::vector<QStringList> theirs;
    for (int i = 0; i < count; ++i) {
        const QString nick = QStringLiteral("Ник%1").arg(i);
        base.push_back({nick, "10", ""});
        mine.push_back({nick, "20", ""});
        theirs.push_back({nick, "30", ""});
    }
    return mergeMeritRows(base, mine, theirs);
}

// "1 Down F2 Return": one keystroke each, to whatever holds the window's focus, as the keyboard
// would send it.
void pressKeys(QWidget* window, const QString& keys)
{
    for (const QString& stroke : keys.split(u' ', Qt::SkipEmptyParts)) {
        const QKeyCombination combination = QKeySequence(stroke)[0];
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
        QCoreApplication::processEvents(); // what the window does between two keystrokes
    }
}

struct ShownWindow {
    explicit ShownWindow(const MergeResult& merged, const ConflictTexts& texts = MeritTexts)
        : result(merged), window(texts, result)
    {
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }

    ConflictTableModel& model() { return *static_cast<ConflictTableModel*>(window.conflictGrid->model()); }
    QString cell(int row, int column) { return model().index(row, column).data().toString(); }
    int currentRow() const { return window.conflictGrid->currentIndex().row(); }

    MergeResult result;
    ConflictWindow window;
};

} // namespace

void ConflictWindowTest::rowsSayWhatEachCopyHolds_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("shown"); // what, base, mine, from the server
    QTest::addColumn<QStringList>("choices");
    QTest::newRow("points, with both changes added")
        << 0 << QStringList{"Вася, КП", "10", "12", "13"}
        << QStringList{"моё: 12", "с сервера: 13", "сложить оба изменения: 15"};
    QTest::newRow("a nick's second row") << 1 << QStringList{"Вася (2-я строка), описание", "старое", "сбор", "осада"}
                                         << QStringList{"моё: сбор", "с сервера: осада"};
    QTest::newRow("changed here, deleted there") << 2 << QStringList{"Оля", "Оля\n3\n", "Оля\n4\n", "(удалено)"}
                                                 << QStringList{"оставить строку: Оля | 4 | (пусто)", "удалить строку"};
}

void ConflictWindowTest::rowsSayWhatEachCopyHolds()
{
    QFETCH(int, row);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, choices);
    ShownWindow shownWindow(threeMeritConflicts());
    QCOMPARE(shownWindow.window.windowTitle(), QStringLiteral("Объединение: таблица КП"));
    QCOMPARE(shownWindow.window.summaryLabel->text(),
        QStringLiteral("Копия на сервере изменилась после вашей последней загрузки. Ниже — места, которые изменены в "
                       "обеих копиях: выберите в каждом, что оставить.\n"
                       "Объединено без вопросов: с сервера — 1, ваших — 0."));
    for (int column = 0; column < shown.size(); ++column)
        QCOMPARE(shownWindow.cell(row, column), shown[column]);
    QCOMPARE(shownWindow.cell(row, ConflictTableModel::ChoiceColumn), QStringLiteral("не выбрано"));

    // Each choice from its list, by the keys alone: F2 or Space opens it, Enter takes the one
    // shown and stops there, though every row has its choice and the merge could go.
    pressKeys(&shownWindow.window, "1 1 1");
    shownWindow.window.conflictGrid->setCurrentIndex(shownWindow.model().index(row, 0));
    for (int choice = 0; choice < choices.size(); ++choice) {
        pressKeys(&shownWindow.window,
            (choice % 2 ? "Space Home" : "F2 Home") + QStringLiteral(" Down").repeated(choice) + " Return");
        QCOMPARE(shownWindow.cell(row, ConflictTableModel::ChoiceColumn), choices[choice]);
        QVERIFY(shownWindow.window.isVisible());
    }
}

void ConflictWindowTest::choiceTakenByKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("points"); // Вася's in the merged table
    QTest::newRow("1: mine") << "1 Return"
                             << "12";
    QTest::newRow("2: the server's") << "2 Return"
                                     << "13";
    QTest::newRow("3: both changes added") << "3 Return"
                                           << "15";
    QTest::newRow("a digit beyond the choices takes nothing") << "4 Return 2 Return"
                                                              << "13";
    QTest::newRow("Delete takes a choice back") << "3 Up Delete Return 1 Return"
                                                << "12";
    QTest::newRow("the list, down twice") << "F2 Down Down Return Return"
                                          << "13";
    QTest::newRow("Escape leaves the list, not the window") << "F2 Down Escape 2 Return"
                                                            << "13";
    QTest::newRow("the list on a choice taken starts from it") << "3 Up Space Up Return Return"
                                                               << "13";
}

void ConflictWindowTest::choiceTakenByKeys()
{
    QFETCH(QString, keys);
    QFETCH(QString, points);
    const MergeResult result = mergeMeritRows({{"Вася", "10", ""}}, {{"Вася", "12", ""}}, {{"Вася", "13", ""}});
    ShownWindow shown(result);
    pressKeys(&shown.window, keys);
    QCOMPARE(shown.window.result(), int(QDialog::Accepted));
    QCOMPARE(applyChoices(result, shown.window.picks()), (std::vector<QStringList>{{"Вася", points, ""}}));
}

void ConflictWindowTest::mergeWaitsForEveryChoice()
{
    ShownWindow shown(threeMeritConflicts());
    QPushButton* merge = shown.window.mergeButton;
    QLabel* undecided = shown.window.undecidedLabel;
    QCOMPARE(undecided->text(), QStringLiteral("Осталось решить: 3"));
    QVERIFY(!merge->isEnabled());

    pressKeys(&shown.window, "Return 1");
    QVERIFY(shown.window.isVisible());
    QCOMPARE(shown.currentRow(), 1); // the next row waits for its choice
    pressKeys(&shown.window, "2 Return");
    QVERIFY(shown.window.isVisible());
    QCOMPARE(undecided->text(), QStringLiteral("Осталось решить: 1"));
    QVERIFY(!merge->isEnabled());

    pressKeys(&shown.window, "1");
    QCOMPARE(undecided->text(), QStringLiteral("Осталось решить: 0"));
    QVERIFY(merge->isEnabled());
    pressKeys(&shown.window, "Delete");
    QCOMPARE(undecided->text(), QStringLiteral("Осталось решить: 1"));
    QVERIFY(!merge->isEnabled());
    shown.window.accept(); // not even by another way
    QVERIFY(shown.window.isVisible());

    pressKeys(&shown.window, "2 Return");
    QVERIFY(!shown.window.isVisible());
    QCOMPARE(shown.window.result(), int(QDialog::Accepted));
    QCOMPARE(shown.window.picks(), (std::vector<int>{0, 1, 1}));
    QCOMPARE(applyChoices(shown.result, shown.window.picks()),
        (std::vector<QStringList>{{"Вася", "12", ""}, {"Петя", "6", "займ"}, {"Вася", "1", "осада"}}));
}

void ConflictWindowTest::tabGoesRoundTableAndButtons()
{
    ShownWindow shown(threeMeritConflicts());
    QWidget* grid = shown.window.conflictGrid;
    QCOMPARE(shown.window.focusWidget(), grid);
    pressKeys(&shown.window, "Tab");
    QCOMPARE(shown.window.focusWidget(), shown.window.cancelButton); // the merge button waits, disabled
    pressKeys(&shown.window, "Tab");
    QCOMPARE(shown.window.focusWidget(), grid);

    pressKeys(&shown.window, "1 1 1 Tab");
    QCOMPARE(shown.window.focusWidget(), shown.window.mergeButton);
    pressKeys(&shown.window, "Tab");
    QCOMPARE(shown.window.focusWidget(), shown.window.cancelButton);
    pressKeys(&shown.window, "Return"); // the focused button is pressed, as on any button
    QCOMPARE(shown.window.result(), int(QDialog::Rejected));
}

void ConflictWindowTest::multiLineEntriesReadable()
{
    ShownWindow crafts(craftConflict(), CraftTexts);
    QCOMPARE(crafts.window.windowTitle(), QStringLiteral("Объединение: крафты"));
    QCOMPARE(crafts.cell(0, ConflictTableModel::PlaceColumn), QStringLiteral("запись 2"));
    QCOMPARE(crafts.cell(0, ConflictTableModel::MineColumn), craft("450").join(u'\n'));
    const QModelIndex server = crafts.model().index(0, ConflictTableModel::ServerColumn);
    QCOMPARE(server.data(Qt::ToolTipRole).toString(), craft("500").join(u'\n'));
    const int lineHeight = crafts.window.conflictGrid->fontMetrics().lineSpacing();
    // A cell lays its lines out without the font's leading, which Windows fonts have and Linux
    // ones mostly lack: a line's least room is the font's height.
    const int textHeight = crafts.window.conflictGrid->fontMetrics().height();
    QVERIFY2(crafts.window.conflictGrid->rowHeight(0) >= 4 * textHeight, "each of the entry's lines has its room");
    QCOMPARE(crafts.model().index(0, ConflictTableModel::ChoiceColumn).data(Qt::ToolTipRole).toString(),
        QStringLiteral(
            "1 — моё: 02.03.2026 | Аргент | Меч тьмы | 450\n2 — с сервера: 02.03.2026 | Аргент | Меч тьмы | 500"));
    pressKeys(&crafts.window, "2 Return");
    QCOMPARE(applyChoices(crafts.result, crafts.window.picks())[1], craft("500"));

    // A news line far longer than the row shows is read whole in its hint.
    const QString longLine = QStringLiteral("Осада в субботу, сбор у замка Гиран. ").repeated(40);
    ShownWindow news(mergeNews(QStringLiteral("старое"), longLine, longLine + QStringLiteral("!")), CraftTexts);
    QCOMPARE(news.model().index(0, ConflictTableModel::MineColumn).data(Qt::ToolTipRole).toString(), longLine);
    QVERIFY(news.window.conflictGrid->rowHeight(0) <= (ConflictGrid::MostLinesShown + 1) * lineHeight);
}

void ConflictWindowTest::manyConflictsDecidedRowAfterRow()
{
    constexpr int Count = 200;
    ShownWindow shown(manyPointConflicts(Count));
    QCOMPARE(shown.model().rowCount(), Count);
    ConflictGrid* grid = shown.window.conflictGrid;
    for (int row = 0; row < Count; ++row)
        pressKeys(&shown.window, "3");
    QCOMPARE(shown.currentRow(), Count - 1);
    QVERIFY2(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex())),
        "the row being decided is whole in view");
    QCOMPARE(shown.window.undecidedLabel->text(), QStringLiteral("Осталось решить: 0"));

    pressKeys(&shown.window, "Ctrl+Home Down Down 1 Ctrl+End 2");
    QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex())));
    pressKeys(&shown.window, "Return");
    const std::vector<QStringList> merged = applyChoices(shown.result, shown.window.picks());
    QCOMPARE(merged[1][1], QStringLiteral("40"));
    QCOMPARE(merged[2][1], QStringLiteral("20"));
    QCOMPARE(merged[Count - 1][1], QStringLiteral("30"));
}

void ConflictWindowTest::askerAnswersOrCancels_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<std::optional<std::vector<int>>>("answer");
    QTest::newRow("every row chosen, Enter") << "2 3 1 Return" << std::optional(std::vector<int>{1, 2, 0});
    QTest::newRow("Escape") << "1 1 1 Escape" << std::optional<std::vector<int>>();
    QTest::newRow("Отмена") << "1 1 1 Tab Tab Space" << std::optional<std::vector<int>>();
    QTest::newRow("Enter before the last choice, then Escape") << "1 1 Return Escape" << std::optional<std::vector<int>>();
}

void ConflictWindowTest::askerAnswersOrCancels()
{
    QFETCH(QString, keys);
    using Answer = std::optional<std::vector<int>>;
    QFETCH(Answer, answer);
    QWidget mainWindow;
    mainWindow.setGeometry(0, 0, 150, 400); // on the test screen of 800 x 600
    mainWindow.show();
    const MergeResult result = mergeMeritRows({{"Вася", "10", ""}, {"Петя", "1", ""}, {"Оля", "1", "а"}},
        {{"Вася", "12", ""}, {"Петя", "2", ""}, {"Оля", "1", "б"}},
        {{"Вася", "13", ""}, {"Петя", "3", ""}, {"Оля", "1", "в"}});

    QRect placed;
    bool stuck = false;
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        QVERIFY(window);
        QCOMPARE(window->objectName(), QStringLiteral("ConflictWindow"));
        placed = window->frameGeometry();
        pressKeys(window, keys);
        // Keys that left the window open close it, so the test goes on and says so.
        stuck = window->isVisible();
        if (stuck)
            window->close();
    });
    QtConflictAsker asker;
    const Answer answered = asker.chooseConflicts(&mainWindow, MeritTexts, result);
    QVERIFY(!stuck);
    QCOMPARE(answered, answer);
    QVERIFY2(!placed.intersects(mainWindow.frameGeometry()), "the window is beside the main window, not over it");
    QVERIFY(mainWindow.screen()->availableGeometry().contains(placed));
}

void ConflictWindowTest::placedBesideOwner_data()
{
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QRect>("placed"); // a window of 500 x 300, at least 300 wide, on 1280 x 800
    QTest::newRow("right of it, top to top") << QRect(40, 40, 600, 500) << QRect(640, 40, 500, 300);
    QTest::newRow("left, where the room is") << QRect(700, 60, 500, 500) << QRect(200, 60, 500, 300);
    QTest::newRow("narrowed to the room") << QRect(0, 0, 900, 700) << QRect(900, 0, 380, 300);
    QTest::newRow("no room: kept on the screen") << QRect(100, 0, 1000, 700) << QRect(980, 0, 300, 300);
    QTest::newRow("low owner: kept above the bottom") << QRect(0, 600, 600, 200) << QRect(600, 500, 500, 300);
}

void ConflictWindowTest::placedBesideOwner()
{
    QFETCH(QRect, owner);
    QFETCH(QRect, placed);
    QCOMPARE(besideOwner(QSize(500, 300), 300, owner, QRect(0, 0, 1280, 800)), placed);
}

TEVRIN_TEST_MAIN(ConflictWindowTest)
#include "test_conflict_window.moc"
