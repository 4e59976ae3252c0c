/*
 * Checks what the program shows and does at start and at a refresh, each time on a fresh folder
 * that the test fills itself. Several tests write files, call start() and read lists, grids and
 * labels by object name; the order matters, as files added later show up after a refresh. The last
 * two use startAsShown(), which stops before the tabs that are not shown are filled, and then
 * follow the rest of the start. Boxes are recorded in the program's dialogs, so a test can demand
 * one message or none.
 */
#include "support/TestMain.h"
#include "ui/ListItems.h"
#include "support/view/TestProgram.h"

#include "catalogue/view/ResourcePicker.h"
#include "ledgers/MeritTable.h"
#include "ledgers/view/LedgerTab.h"
#include "members/view/MembersTab.h"
#include "shell/SettingsTab.h"
#include "shell/MainWindow.h"
#include "tax/view/TaxTab.h"
#include "catalogue/view/CatalogueEditor.h"
#include "members/view/CreateAccountWindow.h"
#include "tax/view/UnmatchedResources.h"
#include "ui/DatePicker.h"
#include "ui/Hints.h"
#include "ui/StringGrid.h"
#include "ui/ModelListBox.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Row 0 of a grid holds its headings, the entries begin at row 1.
QStringList headingsOf(StringGrid* grid)
{
    return grid->rowCells(0);
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartInEmptyFolder();
    void windowsAndTabs();
    void statusLabels_data();
    void statusLabels();
    void secondaryWindowHidesOnClose();
    void refreshListsCutsFourCharacters();
    void refreshListsListsSubfoldersUnchanged();
    void leftoversOfSavesRemovedAtStartAndNeverListed();
    void foreignJournalToldOnceAndLeftAlone();
    void refreshButtonShowsCopiedProfile();
    void refreshWritesHeadingsOnly();
    void refreshOfOneListingPutsChangedListsBack();
    void tabsNotShownAreFilledAfterTheFirstFrame_data();
    void tabsNotShownAreFilledAfterTheFirstFrame();
    void inputBeforeTheRestOfTheStartFindsItRead();
};

// The folder is empty before start(), so the four subfolders found here are made by the program
// itself, and the lists must come up empty without a message.
void StartupTest::firstStartInEmptyFolder()
{
    TestProgram program;
    program.start();
    program.show();
    QCOMPARE(program.form1()->windowTitle(), QStringLiteral("Tevrin 1.2  (Вход не выполнен)"));
    for (const char* name : {"soklan", "database", "nalogi", "zakazi"})
        QVERIFY(QDir(program.path(QStringLiteral("\\") + QString::fromLatin1(name))).exists());
    QCOMPARE(program.find<ModelListBox>("ListBox1")->count(), 0);
    QCOMPARE(program.find<QComboBox>("ComboBox1")->count(), 0);
    QCOMPARE(program.find<QListWidget>("ListBox3")->count(), 0);
    // An empty table still has two rows, the headings and one blank row below.
    QCOMPARE(program.find<StringGrid>("StringGrid1")->rowCount(), 2);
    for (const char* edit : {"Edit31", "Edit32", "Edit33"})
        QCOMPARE(program.find<QLineEdit>(QString::fromLatin1(edit))->text(), QString());
    auto* pages = program.find<QTabWidget>("PageControl1");
    // The settings tab is the last one, yet the program opens on it.
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSheet7"));
    QCOMPARE(program.find<DatePicker>("DateTimePicker1")->date(), QDate(2026, 12, 22));
    QCOMPARE(program.find<DatePicker>("DateTimePicker2")->date(), QDate(2026, 12, 22));
    QVERIFY(program.dialogs.boxes.isEmpty());
}

void StartupTest::windowsAndTabs()
{
    TestProgram program;
    program.start();
    auto* pages = program.find<QTabWidget>("PageControl1");
    // Given in display order, not by number: TabSheet8 comes before TabSheet7, so index 6 is "Стол
    // заказов" and index 7 "Настройки".
    const QStringList names = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4", "TabSheet5", "TabSheet6", "TabSheet8",
        "TabSheet7"};
    const QStringList captions = {"Соклановцы", "Таблица КП", "Сбор налога и подсчёт КП", "Выполненный крафт", "Займ",
        "Новости", "Стол заказов", "Настройки"};
    QCOMPARE(pages->count(), 8);
    for (int i = 0; i < pages->count(); ++i) {
        QCOMPARE(pages->widget(i)->objectName(), names[i]);
        QCOMPARE(pages->tabText(i), captions[i]);
    }
    QCOMPARE(program.windows->form2.get()->windowTitle(), QStringLiteral("Создать аккаунт"));
    QCOMPARE(program.windows->form3.get()->windowTitle(), QStringLiteral("Ресы"));
    QCOMPARE(program.windows->form4.get()->windowTitle(), QStringLiteral("Список ресов"));
    QCOMPARE(program.windows->form5.get()->windowTitle(), QStringLiteral("Ресурсы, которые я не нашла в списке"));
    // The four windows have different classes; the casts give the braced list the single type that
    // a range-based for needs.
    for (QWidget* window :
        {static_cast<QWidget*>(program.windows->form2.get()), static_cast<QWidget*>(program.windows->form3.get()),
            static_cast<QWidget*>(program.windows->form4.get()), static_cast<QWidget*>(program.windows->form5.get())})
        QVERIFY(!window->isVisible());

    auto* about = program.find<QGroupBox>("GroupBox4");
    QCOMPARE(about->title(), QStringLiteral("О программе"));
    auto* memo = about->findChild<QPlainTextEdit*>();
    QVERIFY(memo->isReadOnly());
    QVERIFY(memo->toPlainText().startsWith(QStringLiteral("Проект Tevrin был разработан ")));

    auto* refresh = program.find<QPushButton>("Button9");
    QCOMPARE(refresh->text(), QStringLiteral("Обновить"));
    QCOMPARE(refresh->toolTip(), QStringLiteral("Нажав на эту кнопку вы сможете обновить данные в списках соклановцев"));
    // As many columns as the headings that a refresh writes: four in this grid, five in the next.
    QCOMPARE(program.find<StringGrid>("StringGrid3")->colCount(), 4);
    QCOMPARE(program.find<StringGrid>("StringGrid4")->colCount(), 5);
    QVERIFY(program.find<QComboBox>("ComboBox2"));
    QVERIFY(program.find<QComboBox>("ComboBox3"));
}

void StartupTest::statusLabels_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    // Two labels, news and orders, start with the bare word "Статус"; the other rows expect this
    // longer caption.
    const QString free = QStringLiteral("Статус: свободен");
    QTest::newRow("members") << "TForm1"
                             << "Label40" << free;
    QTest::newRow("merit") << "TForm1"
                           << "Label36" << free;
    QTest::newRow("tax") << "TForm1"
                         << "Label37" << free;
    QTest::newRow("crafts") << "TForm1"
                            << "Label38" << free;
    QTest::newRow("loans") << "TForm1"
                           << "Label39" << free;
    QTest::newRow("news") << "TForm1"
                          << "Label49"
                          << "Статус";
    QTest::newRow("orders") << "TForm1"
                            << "Label55"
                            << "Статус";
    QTest::newRow("catalogue editor") << "TForm4"
                                      << "Label3" << free;
}

void StartupTest::statusLabels()
{
    QFETCH(QString, window);
    QFETCH(QString, label);
    QFETCH(QString, caption);
    TestProgram program;
    program.start();
    // Object names are looked up within one window, so the editor's "Label3" must be sought in
    // form4 and not in the main window.
    auto* status =
        window == "TForm4" ? program.findIn<QLabel>(program.windows->form4.get(), label) : program.find<QLabel>(label);
    QVERIFY(status);
    QCOMPARE(status->text(), caption);
    QCOMPARE(status->toolTip(), QStringLiteral("Статус FTP"));
}

void StartupTest::secondaryWindowHidesOnClose()
{
    TestProgram program;
    program.start();
    program.show();
    // A QPointer turns null when its object is deleted, so the check after close() tells a hidden
    // window from a destroyed one.
    QPointer<UnmatchedResources> window = program.windows->form5.get();
    window->show();
    QVERIFY(window->close());
    QVERIFY(window);
    QVERIFY(!window->isVisible());
    QVERIFY(program.form1()->isVisible());
}

// A nick is the file name without its last four characters, whatever they are: "Beta.dat" gives
// "Beta", and "abc", shorter than that, gives an empty entry instead of being left out.
void StartupTest::refreshListsCutsFourCharacters()
{
    TestProgram program;
    program.makeFolders();
    for (const char* name : {"Alpha.txt", "abc", "Beta.dat", "Гамма.txt"})
        program.writeFile(QStringLiteral("\\soklan\\") + QString::fromUtf8(name), QByteArray());
    program.start();
    QStringList members = itemsOf(program.find<ModelListBox>("ListBox1"));
    QStringList expected = {"Alpha", "", "Beta", "Гамма"};
    QCOMPARE(members.size(), 4);
    // The order is the file system's; compare as sets of names.
    std::sort(members.begin(), members.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(members, expected);
    QStringList crafts = itemsOf(program.find<QComboBox>("ComboBox2"));
    std::sort(crafts.begin(), crafts.end());
    QCOMPARE(crafts, expected);
    // Filling the list leaves the box's text empty, so no member looks chosen.
    QCOMPARE(program.find<QComboBox>("ComboBox2")->currentText(), QString());
}

// Collections and orders keep the full name, extension included, and a subfolder counts as a
// collection: it is listed beside the .txt file.
void StartupTest::refreshListsListsSubfoldersUnchanged()
{
    TestProgram program;
    program.makeFolders();
    QDir(program.path("\\nalogi")).mkdir("22.12.2026");
    program.writeFile("\\nalogi\\21.12.2026.txt", QByteArray());
    program.writeFile("\\zakazi\\22.12.2026Ник.txt", QByteArray());
    program.start();
    QStringList collections = itemsOf(program.find<QComboBox>("ComboBox1"));
    std::sort(collections.begin(), collections.end());
    QCOMPARE(collections, (QStringList{"21.12.2026.txt", "22.12.2026"}));
    QCOMPARE(program.find<QComboBox>("ComboBox1")->currentText(), QString());
    QCOMPARE(itemsOf(program.find<QListWidget>("ListBox3")), QStringList{"22.12.2026Ник.txt"});
}

void StartupTest::leftoversOfSavesRemovedAtStartAndNeverListed()
{
    TestProgram program;
    program.makeFolders();
    // A leftover is named "~tevrin-", eight lower-case letters or digits and ".tmp". It is looked
    // for in the program's folder as well as in three of its subfolders.
    const QStringList leftovers = {"\\~tevrin-0a1b2c3d.tmp", "\\soklan\\~tevrin-zzzzzzzz.tmp",
        "\\nalogi\\~tevrin-12345678.tmp", "\\zakazi\\~tevrin-abcdefgh.tmp"};
    // Names that only look alike are the user's.
    const QStringList kept = {"\\soklan\\~tevrin-Abcdefgh.tmp.txt", "\\zakazi\\~tevrin-abc.tmp",
        "\\nalogi\\x~tevrin-abcdefgh.tmp"};
    for (const QString& name : leftovers + kept)
        program.writeFile(name, "x");
    program.start();
    for (const QString& name : leftovers)
        QVERIFY2(!program.exists(name), qPrintable(name));
    // Each misses the pattern in its own way: more text after ".tmp", three characters instead of
    // eight, or a letter before the tilde.
    for (const QString& name : kept)
        QVERIFY2(program.exists(name), qPrintable(name));

    // One that appears while the program runs (a save under way) stays out of the lists.
    program.writeFile("\\soklan\\~tevrin-0a1b2c3d.tmp", "x");
    program.writeFile("\\zakazi\\~tevrin-0a1b2c3d.tmp", "x");
    program.click("Button9");
    // The look-alikes are listed under the usual rules: the member loses four characters, so
    // "~tevrin-Abcdefgh.tmp.txt" appears without ".txt", and the order keeps its whole name.
    QCOMPARE(itemsOf(program.find<ModelListBox>("ListBox1")), QStringList{"~tevrin-Abcdefgh.tmp"});
    QCOMPARE(itemsOf(program.find<QListWidget>("ListBox3")), QStringList{"~tevrin-abc.tmp"});
}

// A save journal that came with a folder download is not followed: the start tells it once,
// in its own words, keeps every file and lists what it would list without it.
void StartupTest::foreignJournalToldOnceAndLeftAlone()
{
    TestProgram program;
    program.makeFolders();
    program.writeFile("\\nalogi\\local-collection.txt", "collection");
    // The journal looks complete: it names an existing file and closes with "end". The file's
    // unchanged content further down therefore shows that the entry was not carried out.
    const QByteArray journal = "tevrin-journal 1\nR\tlocal-collection.txt\t\t\nend\n";
    program.writeFile("\\nalogi\\~tevrin.journal", journal);
    program.start();
    // Told once the window is up, not before it.
    QVERIFY(program.dialogs.boxes.isEmpty());
    program.show();

    // The pattern fits the old name as well as a longer one, and Hidden includes a file the system
    // hides; one match means that the journal was neither doubled nor deleted.
    const QStringList setAside =
        QDir(program.path("\\nalogi")).entryList({"~tevrin.journal*"}, QDir::Files | QDir::Hidden);
    QCOMPARE(setAside.size(), 1);
    QCOMPARE(program.readFile("\\nalogi\\" + setAside.front()), journal);
    QCOMPARE(program.readFile("\\nalogi\\local-collection.txt"), QByteArray("collection"));
    // The message comes with the event loop some time after show(), so the test has to wait for
    // it.
    QTRY_COMPARE(program.dialogs.boxes.size(), 1);
    QCOMPARE(program.dialogs.last().icon, BoxIcon::Error);
    QCOMPARE(program.dialogs.last().text,
        QStringLiteral("В папке «%1» найден чужой или повреждённый журнал сохранения; он не выполнен и отложен как «%2».")
            .arg(QDir::toNativeSeparators(program.path("\\nalogi")), setAside.front()));
    QCOMPARE(itemsOf(program.find<QComboBox>("ComboBox1")), QStringList{"local-collection.txt"});
    QCOMPARE(program.form1()->windowTitle(), QStringLiteral("Tevrin 1.2  (Вход не выполнен)"));

    program.dialogs.clear();
    // A second start on the same folder finds the journal set aside already and has nothing to
    // tell.
    program.start();
    program.show();
    // Gives a message that was put off a chance to appear; without this the empty check could pass
    // too early.
    QCoreApplication::processEvents();
    QVERIFY(program.dialogs.boxes.isEmpty());
}

void StartupTest::refreshButtonShowsCopiedProfile()
{
    TestProgram program;
    program.start();
    program.show();
    program.writeFile("\\soklan\\Новичок.txt", QByteArray(3168, '\0'));
    // The folder is not watched: the new file stays unseen until the button is pressed.
    QCOMPARE(program.find<ModelListBox>("ListBox1")->count(), 0);
    program.click("Button9");
    QCOMPARE(itemsOf(program.find<ModelListBox>("ListBox1")), QStringList{"Новичок"});
    QCOMPARE(itemsOf(program.find<QComboBox>("ComboBox2")), QStringList{"Новичок"});
    QCOMPARE(itemsOf(program.find<QComboBox>("ComboBox3")), QStringList{"Новичок"});
}

void StartupTest::refreshWritesHeadingsOnly()
{
    TestProgram program;
    program.start();
    auto* crafts = program.find<StringGrid>("StringGrid3");
    crafts->appendEntry({"01.01.2026", "A", "B", "C"});
    // With one heading blanked and one entry added, the refresh has something to restore and
    // something it must not touch.
    crafts->setCell(0, 0, QString());
    program.form1()->RefreshLists();
    QCOMPARE(headingsOf(program.find<StringGrid>("StringGrid1")),
        (QStringList{"Ник", "Количество КП", "Описание заказа"}));
    QCOMPARE(headingsOf(program.find<StringGrid>("StringGrid2")), (QStringList{"Название ресурса", "Количество"}));
    QCOMPARE(headingsOf(crafts), (QStringList{"Дата", "Ник", "Описание заказа", "Количество КП"}));
    QCOMPARE(headingsOf(program.find<StringGrid>("StringGrid4")),
        (QStringList{"Дата", "Ник", "Количество", "Еденица", "Коммент"}));
    // The entry took row 1, the blank one under the headings, and is still there.
    QCOMPARE(crafts->rowCells(1), (QStringList{"01.01.2026", "A", "B", "C"}));
}

// Under one listing a refresh may leave the lists as they are, but only lists that nobody
// changed since: the others come back as a refill gives them.
void StartupTest::refreshOfOneListingPutsChangedListsBack()
{
    TestProgram program;
    program.makeFolders();
    for (const char* nick : {"Алиса", "Борис", "Вася"})
        program.writeFile(QStringLiteral("\\soklan\\%1.txt").arg(QString::fromUtf8(nick)), QByteArray(3168, '\0'));
    for (const char* name : {"22.12.2026Алиса.txt", "22.12.2026Борис.txt"})
        program.writeFile(QStringLiteral("\\zakazi\\") + QString::fromUtf8(name), QByteArray());
    program.start();
    auto* members = program.find<ModelListBox>("ListBox1");
    auto* orders = program.find<QListWidget>("ListBox3");
    auto* addBack = program.find<QComboBox>("ComboBox5");
    auto* loans = program.find<QComboBox>("ComboBox3");
    const QStringList nicks = {"Алиса", "Борис", "Вася"};
    QCOMPARE(addBack->currentIndex(), 0);

    // While this lives, the refreshes work from one folder listing, so the second sees the folder
    // as unchanged; it has to outlive both calls.
    const FolderListings::Hold held(program.windows->context.listings);
    program.form1()->RefreshLists();
    // Four changes, one for each list: another current item, a removed row, a selection and a
    // chosen nick. The second refresh has to notice each of them although the folder gives no
    // reason to refill.
    addBack->setCurrentIndex(2);
    // takeItem() hands the item over to the caller, who must delete it.
    delete orders->takeItem(0);
    members->selectionModel()->select(members->model()->index(1, 0), QItemSelectionModel::Select);
    loans->setCurrentIndex(1);
    program.form1()->RefreshLists();
    QCOMPARE(itemsOf(members), nicks);
    QVERIFY(!members->hasSelection());
    QCOMPARE(itemsOf(orders), (QStringList{"22.12.2026Алиса.txt", "22.12.2026Борис.txt"}));
    QCOMPARE(addBack->currentIndex(), 0);
    QCOMPARE(itemsOf(addBack), nicks);
    // The refill goes back to index 0 but keeps the text chosen before, so "Борис", the entry at
    // index 1, is still shown beside index 0.
    QCOMPARE(loans->currentIndex(), 0);
    QCOMPARE(loans->currentText(), QStringLiteral("Борис"));
}

void StartupTest::tabsNotShownAreFilledAfterTheFirstFrame_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<bool>("settingsRead");
    QTest::addColumn<int>("rowsShown");
    QTest::addColumn<QString>("failure");
    MeritEntry entry;
    entry.nick = QStringLiteral("Вася");
    entry.points = 5;
    // One record is one row of the table: two make two rows, while one and the first 100 bytes of
    // another give one row and a read error.
    const QByteArray row = entry.toRecord();
    QTest::newRow("a table that opens") << row + row << true << 2 << QString();
    QTest::newRow("a table cut inside a row: opened as far as it goes")
        << row + row.left(100) << false << 1 << QStringLiteral("Stream read error");
    QTest::newRow("no table") << QByteArray() << true << 0 << QString();
}

// The first frame waits only for what the settings tab shows; the lists and the merit table
// are read right after it, and a table that will not open keeps the settings unread, as when
// it was read first.
void StartupTest::tabsNotShownAreFilledAfterTheFirstFrame()
{
    QFETCH(QByteArray, table);
    QFETCH(bool, settingsRead);
    QFETCH(int, rowsShown);
    QFETCH(QString, failure);
    TestProgram program;
    program.makeFolders();
    program.writeFile("\\soklan\\Вася.txt", QByteArray());
    program.writeFile("\\FTP.txt", "ftp.klan.example\r\nuser\r\n\r\n");
    // The empty data row stands for a missing file, so nothing is written for it.
    if (!table.isEmpty())
        program.writeFile("\\database\\tableKP.txt", table);
    // Unlike start(), this leaves the tabs that are not shown unbuilt.
    program.startAsShown();
    auto* host = program.find<QLineEdit>("Edit31");
    LedgerTab* merit = program.form1()->meritPage;
    QVERIFY(!program.form1()->membersPage->isBuilt());
    QVERIFY(!merit->isBuilt());
    QVERIFY(!program.form1()->taxPage->isBuilt());
    // Whether the table opens is already settled here: the cut one keeps the host empty before the
    // first frame, and its message is still to come.
    QCOMPARE(host->text(), settingsRead ? QStringLiteral("ftp.klan.example") : QString());
    QVERIFY(program.dialogs.boxes.isEmpty());

    program.show();
    QTRY_VERIFY(program.windows->context.startRest.done());
    QCOMPARE(itemsOf(program.form1()->membersPage->memberList), QStringList{"Вася"});
    StringGrid* grid = merit->meritGrid;
    QCOMPARE(grid->cell(0, 0), QStringLiteral("Ник"));
    int rows = 0;
    // Starts below the headings; each match adds 1, so the blank row of an empty table is not
    // counted.
    for (int row = 1; row < grid->rowCount(); ++row)
        rows += grid->cell(0, row) == u"Вася";
    QCOMPARE(rows, rowsShown);
    QCOMPARE(host->text(), settingsRead ? QStringLiteral("ftp.klan.example") : QString());
    QCOMPARE(program.dialogs.boxes.size(), failure.isEmpty() ? 0 : 1);
    if (!failure.isEmpty())
        QVERIFY2(program.dialogs.last().text.contains(failure), qPrintable(program.dialogs.last().text));
}

// A click that comes between the first showing and the rest of the start (a slow machine, a
// window never exposed) finds the program as it is once the rest has run.
void StartupTest::inputBeforeTheRestOfTheStartFindsItRead()
{
    TestProgram program;
    program.makeFolders();
    program.writeFile("\\soklan\\Вася.txt", QByteArray());
    program.startAsShown();
    program.form1()->show(); // no event handled yet: the rest waits for the first frame
    QVERIFY(!program.windows->context.startRest.done());
    // The click has to bring about the rest of the start before it returns, so done() and the
    // lists are checked straight after it, with no waiting.
    program.form1()->settingsPage->backupsButton->click(); // on the tab shown at start
    QVERIFY(program.windows->context.startRest.done());
    QCOMPARE(itemsOf(program.form1()->membersPage->memberList), QStringList{"Вася"});
    QCOMPARE(program.form1()->meritPage->meritGrid->cell(0, 0), QStringLiteral("Ник"));
    QVERIFY(program.dialogs.boxes.isEmpty());
}

TEVRIN_TEST_MAIN(StartupTest)
#include "test_startup.moc"
