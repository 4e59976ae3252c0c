/*
 * Replaces shared files through replaceFile() and replaceFiles(), then checks which copies are
 * kept and what a restore does to the file, its copies and the page on screen. Most restores go
 * through restoreVersion(), which works the window with mouse clicks as a user would. init()
 * starts a new program for each test and data row, and the tests share nothing else. Copies are
 * read straight from disk with copiesOf() and contentOf(), so the window's own lists are not the
 * only evidence.
 */
#include "support/TestMain.h"
#include "support/view/TestProgram.h"

#include "core/Backups.h"
#include "core/Cp1251.h"
#include "core/SafeWrite.h"
#include "ledgers/MeritTable.h"
#include "members/MemberProfile.h"
#include "tax/TaxCollection.h"
#include "ledgers/view/LedgerTab.h"
#include "shell/MainWindow.h"
#include "shell/BackupsWindow.h"
#include "ui/ListBox.h"
#include "ui/ModelListBox.h"
#include "ui/StringGrid.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Each file has a folder of its own, named like the file, with the copies inside:
// "\database\news.txt" gives "backup/database/news.txt/" under the program's folder.
QString copiesFolder(const TestProgram& program, const QString& relative)
{
    QString tail = relative;
    tail.replace(u'\\', u'/');
    return program.folder.path() + QStringLiteral("/backup") + tail;
}

// Sorted by name, which is also by time, so first() is the oldest copy and last() the newest. A
// folder that does not exist gives an empty list.
QStringList copiesOf(const TestProgram& program, const QString& relative)
{
    return QDir(copiesFolder(program, relative)).entryList(QDir::Files, QDir::Name);
}

QByteArray meritTableOf(const QString& nick, const QString& points)
{
    return formatMeritTable(meritEntriesFromRows({{nick, points, QString()}}));
}

// The marker keeps a file that cannot be opened apart from an empty one;
// savingTheTableKeepsTheOldOne() expects a copy with no content, and a missing copy must not pass
// for it.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Every replace of a shared file keeps the old one under "backup", and the window puts it back.
class BackupsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newestCopiesAreKept();
    void keptCountIsASetting();
    void savingTheTableKeepsTheOldOne();
    void filesOutsideTheDataFoldersKeepNothing();
    void restoreOfEachKind_data();
    void restoreOfEachKind();
    void catalogueIsRestoredAsAPair();
    void restoreNeedsAPickAndAYes();
    void restoredTableIsShownAndKept_data();
    void restoredTableIsShownAndKept();
    void restoredLineTableIsShownAgain();
    void restoredProfileIsShownAgain();
    void restoredCollectionIsShownAgain();

private:
    BackupsWindow* openWindow();
    void restoreVersion(int fileRow, int versionRow);

    std::unique_ptr<TestProgram> program;
};

void BackupsTest::init()
{
    program = std::make_unique<TestProgram>();
    program->makeFolders();
    program->start();
}

// Qt Test runs this after a failed check too, so the program is closed before the next init()
// makes another.
void BackupsTest::cleanup()
{
    program.reset();
}

BackupsWindow* BackupsTest::openWindow()
{
    program->click(QStringLiteral("BackupsButton"));
    auto* window = program->find<BackupsWindow>(QStringLiteral("BackupsWindow"));
    // Lets pending events run first, so that the window is laid out before restoreVersion() asks
    // for the positions of its items.
    if (window)
        QCoreApplication::processEvents();
    return window;
}

// Both rows count from 0, and versions are listed newest first, so versionRow 0 is the content the
// file had just before its present one.
void BackupsTest::restoreVersion(int fileRow, int versionRow)
{
    BackupsWindow* window = openWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QTest::mouseClick(window->BackupFiles->viewport(), Qt::LeftButton, {},
        window->BackupFiles->visualItemRect(window->BackupFiles->item(fileRow)).center());
    // The versions are looked at only after the click on a file, because that pick decides which
    // ones are listed.
    QVERIFY(window->BackupVersions->count() > versionRow);
    QTest::mouseClick(window->BackupVersions->viewport(), Qt::LeftButton, {},
        window->BackupVersions->visualItemRect(window->BackupVersions->item(versionRow)).center());
    // Queued before the click, because the question is asked and answered while the click is being
    // handled.
    program->dialogs.questionAnswers.enqueue(true);
    QTest::mouseClick(window->RestoreButton, Qt::LeftButton);
}

void BackupsTest::newestCopiesAreKept()
{
    const QString table = program->path(QStringLiteral("\\database\\tableKP.txt"));
    // The first write has nothing to replace, so 26 writes offer 25 copies, "0" to "24". With "5"
    // as the oldest left, 20 remain and the five oldest are gone.
    for (int i = 0; i < 26; ++i)
        replaceFile(table, QByteArray::number(i));
    const QStringList copies = copiesOf(*program, QStringLiteral("\\database\\tableKP.txt"));
    QCOMPARE(copies.size(), SharedFileBackups::DefaultKept);
    // Names sort by time: the oldest kept is version 5, the newest the one before the file.
    QCOMPARE(contentOf(copiesFolder(*program, QStringLiteral("\\database\\tableKP.txt")) + u'/' + copies.first()),
        QByteArray("5"));
    QCOMPARE(contentOf(copiesFolder(*program, QStringLiteral("\\database\\tableKP.txt")) + u'/' + copies.last()),
        QByteArray("24"));
    QCOMPARE(program->readFile(QStringLiteral("\\database\\tableKP.txt")), QByteArray("25"));
}

void BackupsTest::keptCountIsASetting()
{
    BackupsWindow* window = openWindow();
    QCOMPARE(window->BackupsKept->value(), SharedFileBackups::DefaultKept);
    // The new count applies at once, with no restart: six writes offer five old versions and three
    // stay.
    window->BackupsKept->setValue(3);
    const QString news = program->path(QStringLiteral("\\database\\news.txt"));
    for (int i = 0; i < 6; ++i)
        replaceFile(news, QByteArray::number(i));
    QCOMPARE(copiesOf(*program, QStringLiteral("\\database\\news.txt")).size(), 3);
    // Read again at the next start.
    program->start();
    QCOMPARE(openWindow()->BackupsKept->value(), 3);
}

void BackupsTest::savingTheTableKeepsTheOldOne()
{
    // An empty file has to exist first, because a save that creates the file would leave no copy
    // to find.
    program->writeFile(QStringLiteral("\\database\\tableKP.txt"), QByteArray());
    // The stored level is set as well as applied, since ApplyAccessLevel() alone switches the
    // controls but leaves the stored level unchanged.
    program->form1()->context().state.accessLevel = 1;
    program->form1()->ApplyAccessLevel(1);
    auto* grid = program->find<StringGrid>(QStringLiteral("StringGrid1"));
    // setCell() takes the column first, and row 0 is the heading, so this fills the nick and then
    // the points of the first entry.
    grid->setCell(0, 1, QStringLiteral("Ник1"));
    grid->setCell(1, 1, QStringLiteral("5"));
    program->click(QStringLiteral("Button12"));
    // A message here means that the save was refused or failed; its text becomes the failure
    // message.
    QVERIFY2(program->dialogs.messageTexts().isEmpty(), qPrintable(program->dialogs.messageTexts().join(u'|')));
    const QStringList copies = copiesOf(*program, QStringLiteral("\\database\\tableKP.txt"));
    QCOMPARE(copies.size(), 1);
    QCOMPARE(contentOf(copiesFolder(*program, QStringLiteral("\\database\\tableKP.txt")) + u'/' + copies.first()),
        QByteArray());
    QVERIFY(!program->readFile(QStringLiteral("\\database\\tableKP.txt")).isEmpty());
}

void BackupsTest::filesOutsideTheDataFoldersKeepNothing()
{
    // The file lies directly in the program's folder, so even the second write, which does replace
    // old content, must leave no copy.
    replaceFile(program->path(QStringLiteral("\\FTP.txt")), "a\r\n");
    replaceFile(program->path(QStringLiteral("\\FTP.txt")), "b\r\n");
    // A new file has no old content to keep.
    replaceFile(program->path(QStringLiteral("\\zakazi\\new.txt")), "order");
    QVERIFY(!QFileInfo::exists(program->path(QStringLiteral("\\backup\\zakazi"))));
    QVERIFY(QDir(program->path(QStringLiteral("\\backup"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void BackupsTest::restoreOfEachKind_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    // One row for each kind of file in the data folders, including names with Cyrillic letters and
    // spaces, since the name becomes a folder name under "backup".
    for (const char* file : {"\\database\\tableKP.txt", "\\database\\zakaz.txt", "\\database\\zaym.txt",
             "\\database\\news.txt", "\\soklan\\Ник1.txt", "\\nalogi\\сбор 1.txt", "\\zakazi\\22.12.2026Ник1.txt"}) {
        // The window names files without the leading separator, so "\database\news.txt" is
        // expected as "database\news.txt".
        const QString path = QString::fromUtf8(file);
        QTest::newRow(file) << path << path.mid(1);
    }
}

void BackupsTest::restoreOfEachKind()
{
    QFETCH(QString, file);
    QFETCH(QString, title);
    replaceFile(program->path(file), "old");
    replaceFile(program->path(file), "new");
    // Only one file has a copy and it has just one, so row 0 is right in both lists.
    restoreVersion(0, 0);
    // Only the beginning is compared, because the time of the copy follows it.
    QVERIFY2(program->dialogs.last().text.startsWith(QStringLiteral("«%1» возвращён к копии от ").arg(title)),
        qPrintable(program->dialogs.last().text));
    QCOMPARE(program->readFile(file), QByteArray("old"));
    // The file replaced by the restore is a copy itself, the newest one.
    const QStringList copies = copiesOf(*program, file);
    QCOMPARE(copies.size(), 2);
    QCOMPARE(contentOf(copiesFolder(*program, file) + u'/' + copies.last()), QByteArray("new"));
}

void BackupsTest::catalogueIsRestoredAsAPair()
{
    const QString names = program->path(QStringLiteral("\\database\\resi.txt"));
    const QString values = program->path(QStringLiteral("\\database\\kp.txt"));
    // The two files belong together line by line, so they are replaced in one call. After three
    // calls the copies hold Adamant with 70, then Adamant and Mithril with 70 and 50; the files
    // hold Mithril with 55.
    replaceFiles({{names, "Adamant\r\n"}, {values, "70\r\n"}});
    replaceFiles({{names, "Adamant\r\nMithril\r\n"}, {values, "70\r\n50\r\n"}});
    replaceFiles({{names, "Mithril\r\n"}, {values, "55\r\n"}});
    replaceFile(program->path(QStringLiteral("\\database\\news.txt")), "one");
    replaceFile(program->path(QStringLiteral("\\database\\news.txt")), "two");
    // The catalogue editor shows the pair as it is now: after the restore, as it was.
    program->click(QStringLiteral("Button41"));
    auto* shownNames = program->find<QWidget>(QStringLiteral("TForm4"))->findChild<ModelListBox*>("ListBox1");
    QCOMPARE(shownNames->count(), 1);

    BackupsWindow* window = openWindow();
    QCOMPARE(window->BackupFiles->item(0)->text(), QStringLiteral("database\\resi.txt + kp.txt"));
    QCOMPARE(window->BackupFiles->count(), 2); // the pair, and the news
    restoreVersion(0, 1);                      // newest first: the first of the pair's two versions
    QCOMPARE(program->readFile(QStringLiteral("\\database\\resi.txt")), QByteArray("Adamant\r\n"));
    QCOMPARE(program->readFile(QStringLiteral("\\database\\kp.txt")), QByteArray("70\r\n"));
    QCOMPARE(shownNames->text(0), QStringLiteral("Adamant"));
    QCOMPARE(window->BackupFiles->item(0)->text(), QStringLiteral("database\\resi.txt + kp.txt"));
    // The copies of both files carry the same names, which is what ties a version of one to the
    // same version of the other.
    QCOMPARE(copiesOf(*program, QStringLiteral("\\database\\resi.txt")),
        copiesOf(*program, QStringLiteral("\\database\\kp.txt")));
    // Two copies from the replaces above and a third from the restore, which keeps the Mithril
    // pair it replaced.
    QCOMPARE(copiesOf(*program, QStringLiteral("\\database\\kp.txt")).size(), 3);
}

void BackupsTest::restoreNeedsAPickAndAYes()
{
    replaceFile(program->path(QStringLiteral("\\database\\news.txt")), "old");
    replaceFile(program->path(QStringLiteral("\\database\\news.txt")), "new");
    BackupsWindow* window = openWindow();
    QTest::mouseClick(window->RestoreButton, Qt::LeftButton);
    QCOMPARE(program->dialogs.last().text, QStringLiteral("Выберите файл и его копию."));
    // "Нет" to the question changes nothing.
    QTest::mouseClick(window->BackupFiles->viewport(), Qt::LeftButton, {},
        window->BackupFiles->visualItemRect(window->BackupFiles->item(0)).center());
    QTest::mouseClick(window->BackupVersions->viewport(), Qt::LeftButton, {},
        window->BackupVersions->visualItemRect(window->BackupVersions->item(0)).center());
    // No answer was queued for this question, and the test dialogs then count it as a no.
    QTest::mouseClick(window->RestoreButton, Qt::LeftButton);
    QCOMPARE(program->dialogs.last().kind, RecordingDialogs::Kind::Question);
    QCOMPARE(program->readFile(QStringLiteral("\\database\\news.txt")), QByteArray("new"));
    // The one copy is "old" from the second write; a refused restore must not add a copy of the
    // present file.
    QCOMPARE(copiesOf(*program, QStringLiteral("\\database\\news.txt")).size(), 1);
}

TEVRIN_TEST_MAIN(BackupsTest)
// A restore of the table on screen shows the restored rows, and the next save keeps them; work
// on screen over it is asked for before anything is replaced.
void BackupsTest::restoredTableIsShownAndKept_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("answer"); // to the question about the edits
    QTest::addColumn<bool>("restored");
    QTest::addColumn<QString>("shown");
    // The answer is queued here as well but must stay unused, which the check on the queue's size
    // confirms.
    QTest::newRow("no edits") << false << int(SaveAnswer::Save) << true << "10";
    QTest::newRow("edits let go") << true << int(SaveAnswer::Discard) << true << "10";
    // Saving 99 first replaces the file holding 20 once more and so adds a newer copy, yet the
    // version put back must still be the one with 10.
    QTest::newRow("edits saved first") << true << int(SaveAnswer::Save) << true << "10";
    QTest::newRow("cancelled") << true << int(SaveAnswer::Cancel) << false << "99";
}

void BackupsTest::restoredTableIsShownAndKept()
{
    QFETCH(bool, edited);
    QFETCH(int, answer);
    QFETCH(bool, restored);
    QFETCH(QString, shown);
    const QString table = QStringLiteral("\\database\\tableKP.txt");
    // The table must be in the folder before the start, so the program from init() is dropped, and
    // dropped before the new one is made so that two never run together.
    program.reset();
    program = std::make_unique<TestProgram>();
    program->makeFolders();
    program->writeFile(table, meritTableOf(QStringLiteral("Вася"), QStringLiteral("10")));
    program->start();
    // From here the file holds 20 and its only copy holds 10.
    replaceFile(program->path(table), meritTableOf(QStringLiteral("Вася"), QStringLiteral("20")));
    program->click(QStringLiteral("Button10"));
    auto* grid = program->find<StringGrid>(QStringLiteral("StringGrid1"));
    QCOMPARE(grid->cell(1, 1), QStringLiteral("20"));
    // Turns editing on in the grid itself, without a staff sign-in.
    grid->gridModel().editable = true;
    if (edited)
        grid->model()->setData(grid->model()->index(0, 1), QStringLiteral("99"));
    program->dialogs.saveAnswers.enqueue(SaveAnswer(answer));

    restoreVersion(0, 0);
    QCOMPARE(program->dialogs.saveAnswers.size(), edited ? 0 : 1); // asked only over edits
    QCOMPARE(grid->cell(1, 1), shown);
    // After a cancel the edit stays on screen as 99 while the file still holds 20: neither the
    // edit nor the copy was written.
    if (!restored) {
        QCOMPARE(readMeritTable(program->path(table)).entries.front().points, 20.0);
        return;
    }
    QCOMPARE(readMeritTable(program->path(table)).entries.front().points, 10.0);
    // Saving right after the restore shows that the page took over the restored rows; rows left
    // from before would put 20 or 99 back into the file.
    program->form1()->meritPage->Button12Click(); // its button is the staff's
    QCOMPARE(readMeritTable(program->path(table)).entries.front().points, 10.0);
    // A star at the end of the tab's title marks unsaved edits, and none may be left once the
    // restored table is saved.
    QVERIFY(!program->form1()->PageControl1->tabText(1).endsWith(u'*'));
}

void BackupsTest::restoredLineTableIsShownAgain()
{
    const QString crafts = QStringLiteral("\\database\\zakaz.txt");
    // Four lines make one entry, and the third is the item, which the grid shows in column 2.
    program->writeFile(crafts, toCp1251(u"01.12.2026\r\nВася\r\nМеч\r\n5\r\n"));
    // The page is made on first use, so it is asked for before its button and grid are looked up.
    program->form1()->TabSheet4();
    program->click(QStringLiteral("Button29"));
    auto* grid = program->find<StringGrid>(QStringLiteral("StringGrid3"));
    QCOMPARE(grid->cell(2, 1), QStringLiteral("Меч"));
    replaceFile(program->path(crafts), toCp1251(u"02.12.2026\r\nПетя\r\nЛук\r\n7\r\n"));
    program->click(QStringLiteral("Button29"));
    QCOMPARE(grid->cell(2, 1), QStringLiteral("Лук"));

    restoreVersion(0, 0);
    // Button29 is not clicked again: the restore itself has to reload the grid.
    QCOMPARE(grid->cell(2, 1), QStringLiteral("Меч"));
}

void BackupsTest::restoredProfileIsShownAgain()
{
    const auto profileWith = [](const QString& headgear) {
        MemberProfile profile;
        profile.setNick(QStringLiteral("Вася"));
        profile.setPasswordNumber(7);
        profile.setEquipment(0, headgear);
        return profile.bytes();
    };
    const QString file = QStringLiteral("\\soklan\\Вася.txt");
    program->writeFile(file, profileWith(QStringLiteral("Шлем")));
    program->click(QStringLiteral("Button9"));
    replaceFile(program->path(file), profileWith(QStringLiteral("Кольчуга")));
    auto* list = program->find<ModelListBox>(QStringLiteral("ListBox1"));
    // Picking the name reads the profile from disk at that moment, which is why the field shows
    // the second version although the list was filled before the replace.
    list->setCurrentRow(int(list->texts().indexOf(QStringLiteral("Вася"))));
    auto* headgear = program->find<QLineEdit>(QStringLiteral("Edit6"));
    QCOMPARE(headgear->text(), QStringLiteral("Кольчуга"));

    restoreVersion(0, 0);
    QCOMPARE(headgear->text(), QStringLiteral("Шлем"));
}

void BackupsTest::restoredCollectionIsShownAgain()
{
    const auto collectionWith = [](const QString& comment) {
        return TaxCollectionFile::format(TaxCollectionFile::emptyHeader(), 0, comment, {});
    };
    const QString file = QStringLiteral("\\nalogi\\сбор.txt");
    program->writeFile(file, collectionWith(QStringLiteral("старый")));
    replaceFile(program->path(file), collectionWith(QStringLiteral("новый")));
    program->click(QStringLiteral("Button18"));
    auto* box = program->find<QComboBox>(QStringLiteral("ComboBox1"));
    const int index = box->findText(QStringLiteral("сбор.txt"));
    QVERIFY(index >= 0);
    box->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so the
    // signal is sent by hand to make the page open the file.
    emit box->activated(index);
    auto* comment = program->find<QLineEdit>(QStringLiteral("Edit19"));
    QCOMPARE(comment->text(), QStringLiteral("новый"));

    restoreVersion(0, 0);
    QCOMPARE(comment->text(), QStringLiteral("старый"));
}

#include "test_backups.moc"
