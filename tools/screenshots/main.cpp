// Pictures of every tab and every secondary window, and of two tabs after a step of work, on a
// small clan's folder made here: its files carry fixed times, so the charts place them the same
// at every run.
// Run under a real X server (Xvfb) by scripts/screenshots; writes PNGs into the folder given.
#include "catalogue/view/ResourcePicker.h"
#include "catalogue/view/CatalogueEditor.h"
#include "core/CredentialStore.h"
#include "core/LineList.h"
#include "core/MemoText.h"
#include "core/Regional.h"
#include "ledgers/view/CraftsTab.h"
#include "ledgers/view/LedgerTab.h"
#include "ledgers/view/LoansTab.h"
#include "ledgers/MeritTable.h"
#include "ledgers/view/NewsTab.h"
#include "members/MemberProfile.h"
#include "members/view/MembersTab.h"
#include "members/view/CreateAccountWindow.h"
#include "merge/MeritTableMerge.h"
#include "merge/view/ConflictGrid.h"
#include "merge/view/ConflictWindow.h"
#include "orders/OrderFile.h"
#include "shell/ProgramWindows.h"
#include "shell/MainWindow.h"
#include "charts/view/BarChart.h"
#include "tax/MeritCounting.h"
#include "tax/view/ClanSummaryWindow.h"
#include "tax/view/CreditHistoryWindow.h"
#include "tax/view/UnmatchedResources.h"
#include "tax/TaxCollection.h"
#include "tax/view/TaxTab.h"
#include "ui/Dialogs.h"
#include "ui/Hints.h"
#include "ui/QtTranslations.h"
#include "ui/ListBox.h"
#include "ui/ModelListBox.h"
#include "ui/StringGrid.h"
#include "ui/WindowPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// No box is shown while the pictures are taken.
class SilentDialogs : public Dialogs {
public:
    void message(QWidget*, const QString&, const QString&, BoxIcon) override {}
    // Here and below the reply is the one that declines: No, discard, no text, no file name. A
    // real box would halt the run, with nobody there to answer it.
    bool question(QWidget*, const QString&, const QString&) override { return false; }
    SaveAnswer askToSave(QWidget*, const QString&, const QString&) override { return SaveAnswer::Discard; }
    std::optional<QString> inputText(QWidget*, const QString&, const QString&, const QString&, bool) override
    {
        // No value stands for a cancelled box; an empty string would mean that empty text was
        // accepted.
        return std::nullopt;
    }
    QString openFileName(QWidget*, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&) override { return {}; }
};

// The pictures show one day, so taking them again changes no pixel.
class PictureDay : public Regional {
public:
    QDate today() const override { return QDate(2026, 12, 22); }
};

// The charts' windows as a Russian desktop formats their days and numbers, on the same day.
class RussianDesktop : public Regional {
public:
    QChar decimalSeparator() const override { return u','; }
    QString shortDateFormat() const override { return QStringLiteral("dd.MM.yyyy"); }
    // Has to agree with the day above. The dated collections made in makeClanFolder run from 24
    // November to 15 December, within the month before it.
    QDate today() const override { return QDate(2026, 12, 22); }
};

// Used by index all through this program, for profiles, tables, orders and conflicts, so the order
// matters and five names are needed.
const QStringList Members = {QStringLiteral("Аргент"), QStringLiteral("Белладонна"), QStringLiteral("Вереск"),
    QStringLiteral("Гримбольд"), QStringLiteral("Дарина")};

// QFile makes the file but not its folder, so the folder must exist before this is called.
void writeLines(const QString& path, const QStringList& lines)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(formatLineList(lines));
}

// A collection of the first `count` members, each handing in `resources` from `first` on.
void writeCollection(const QString& path, const QStringList& resources, int count, int first, int base)
{
    // count must not exceed the number of Members, as each block takes the nick at its own index.
    std::vector<TaxMemberBlock> blocks(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        blocks[i].setNick(Members[i]);
        // Three entries a member, taken from the resource list in a ring. With first 3, base 13
        // and five resources, the second member (i = 1) gets resources 4, 0 and 1 in amounts 26,
        // 27 and 28.
        for (int entry = 0; entry < 3; ++entry)
            blocks[i].setEntry(entry, resources[(first + i + entry) % resources.size()], base * (i + 1) + entry);
    }
    // The formatter takes pointers. They stay good because blocks got its full size at the start
    // and does not grow afterwards.
    std::vector<const TaxMemberBlock*> stored;
    for (const TaxMemberBlock& block : blocks)
        stored.push_back(&block);
    QFile collection(path);
    if (collection.open(QIODevice::WriteOnly))
        collection.write(
            TaxCollectionFile::format(TaxCollectionFile::emptyHeader(), 0, QStringLiteral("Налог с фарма"), stored));
}

void setFileDay(const QString& path, QDate day)
{
    QFile file(path);
    // setFileTime() needs an open file, and ReadWrite keeps its contents where WriteOnly alone
    // would empty it. The time must be set after the last write, since writing moves it to the
    // present.
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime(day, QTime(20, 0)), QFileDevice::FileModificationTime);
}

void makeClanFolder(const QString& root)
{
    // Made first, because the writers below do not create folders.
    for (const char* folder : {"soklan", "database", "nalogi", "zakazi"})
        QDir(root).mkpath(QString::fromLatin1(folder));
    const QStringList professions = {QStringLiteral("Гном-кузнец"), QStringLiteral("Эльф-лучник"),
        QStringLiteral("Орк-шаман"), QStringLiteral("Гном-собиратель"), QStringLiteral("Человек-маг")};
    // Professions are paired with Members by index, so the two lists must stay the same length.
    for (int i = 0; i < Members.size(); ++i) {
        MemberProfile profile;
        profile.setNick(Members[i]);
        profile.setPasswordNumber(1000 + i);
        profile.setText(MemberProfile::Profession, professions[i]);
        profile.setText(MemberProfile::About, QStringLiteral("В клане с весны, фармит по вечерам."));
        profile.setEquipment(0, QStringLiteral("Шлем Мажора"));
        profile.setEquipment(1, QStringLiteral("Тёмный кристальный доспех"));
        QFile file(root + QStringLiteral("/soklan/") + Members[i] + QStringLiteral(".txt"));
        if (file.open(QIODevice::WriteOnly))
            file.write(profile.bytes());
    }
    writeMeritTable(root + QStringLiteral("/database/tableKP.txt"),
        {{Members[0], 1250.5, QStringLiteral("Сбор за март")}, {Members[1], 980, QString()},
            {Members[2], 410, QStringLiteral("Крафт: Меч тьмы")}, {Members[3], 2300, QString()},
            {Members[4], 75.25, QStringLiteral("Займ погашен")}});
    const QStringList resources = {QStringLiteral("Адамантит"), QStringLiteral("Мифриловая руда"), QStringLiteral("Кожа"),
        QStringLiteral("Нить"), QStringLiteral("Кокс")};
    writeLines(root + QStringLiteral("/database/resi.txt"), resources);
    writeLines(root + QStringLiteral("/database/kp.txt"),
        {QStringLiteral("12"), QStringLiteral("8,5"), QStringLiteral("0,5"), QStringLiteral("0,2"), QStringLiteral("3")});
    // Four lines make one record: date, nick, item and amount.
    writeLines(root + QStringLiteral("/database/zakaz.txt"),
        {QStringLiteral("02.03.2026"), Members[2], QStringLiteral("Меч тьмы"), QStringLiteral("410"),
            QStringLiteral("09.03.2026"), Members[0], QStringLiteral("Лук Кармиана"), QStringLiteral("620")});
    // Five lines make one record. The empty text at the end holds the place of the second loan's
    // last line; without it that record would be one line short.
    writeLines(root + QStringLiteral("/database/zaym.txt"),
        {QStringLiteral("01.03.2026"), Members[4], QStringLiteral("5"), QStringLiteral("кк адены"),
            QStringLiteral("до осад"), QStringLiteral("05.03.2026"), Members[1], QStringLiteral("200"),
            QStringLiteral("Кокс"), QString()});
    saveMemoText(root + QStringLiteral("/database/news.txt"),
        QStringLiteral("Осада в субботу в 20:00, сбор у замка Гиран.\r\n"
                       "Сбор налога за март открыт до пятницы.\r\n"
                       "Новые цены на ресурсы — во вкладке \"Настройки\", редактор ресурсов."));

    writeCollection(root + QStringLiteral("/nalogi/Сбор за март.txt"), resources, 3, 0, 10);
    setFileDay(root + QStringLiteral("/nalogi/Сбор за март.txt"), QDate(2026, 12, 10));
    // A month of collections for the charts, each named by its day.
    const QDate days[] = {QDate(2026, 11, 24), QDate(2026, 12, 1), QDate(2026, 12, 8), QDate(2026, 12, 15)};
    // The number of members and the amounts vary, so the collections differ: 5 members from base
    // 4, then 4 from 7, 5 from 10 and 4 from 13.
    for (int i = 0; i < 4; ++i) {
        // The extension is part of the date format: letters that are no date codes pass through,
        // giving 24.11.2026.txt.
        const QString path = root + QStringLiteral("/nalogi/") + days[i].toString(QStringLiteral("dd.MM.yyyy.txt"));
        writeCollection(path, resources, 5 - (i % 2), i, 4 + 3 * i);
        setFileDay(path, days[i]);
    }
    // The file name is the day with the nick straight after it, no separator between them.
    OrderFile{Members[1], QStringLiteral("Мифриловая руда"), QStringLiteral("300"), QStringLiteral("К пятнице")}.write(
        root + QStringLiteral("/zakazi/10.03.2026") + Members[1] + QStringLiteral(".txt"));
}

// Two moderators' day on the merit table: Аргент and Вереск changed in both copies, Дарина
// credited here and deleted on the server, Гримбольд credited on the server only.
MergeResult meritConflicts()
{
    const QString march = QStringLiteral("Сбор за март");
    const QString craft = QStringLiteral("Крафт: Меч тьмы");
    // The same five rows as makeClanFolder writes to the merit table, so the conflict window fits
    // the other pictures.
    const std::vector<MeritEntry> base{{Members[0], 1250.5, march}, {Members[1], 980, QString()}, {Members[2], 410, craft},
        {Members[3], 2300, QString()}, {Members[4], 75.25, QStringLiteral("Займ погашен")}};
    std::vector<MeritEntry> mine = base;
    // Аргент starts at 1250.5 and becomes 1260.5 here and 1255 in the other copy, so neither side
    // matches the base.
    mine[0].points += 10;
    mine[2].description = craft + QStringLiteral(", заточка +6");
    mine[4].points += 5;
    std::vector<MeritEntry> theirs = base;
    theirs[0].points += 4.5;
    theirs[2].description = QStringLiteral("Крафт отменён");
    theirs[3].points += 120;
    // Drops Дарина, the last row, whose points went from 75.25 to 80.25 in the first copy: an edit
    // set against a deletion.
    theirs.pop_back();
    // The merge compares files, so the three tables are formatted first. The base has to come
    // first, as changes are measured from it.
    return mergeMeritTableFiles(formatMeritTable(base), formatMeritTable(mine), formatMeritTable(theirs));
}

// Handling one event can post another, as a layout asks for a repaint, so several turns are run
// before a picture is taken.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

bool save(QWidget* window, const QString& file)
{
    settle();
    // grab() has the widget draw itself into a pixmap, so a window lying over it does not get into
    // the picture. PNG loses nothing, so the 9 affects only the compression.
    const bool saved = window->grab().save(file, "PNG", 9);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(file));
    // Returned and not acted on here, so one failed picture does not stop the rest; main gathers
    // the results into its exit code.
    return saved;
}

// Finds the button by its object name anywhere inside the window, and does nothing when there is
// none.
void press(QWidget* window, const char* name)
{
    if (auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name))) {
        // click() has no effect on a disabled button, so it is enabled whatever state the window
        // left it in.
        button->setEnabled(true);
        button->click();
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    installHintSettings(application); // the program's own style, as it starts
    installQtTranslations(application);
    // Counted after QApplication was built, which takes the options it knows out of argv and
    // lowers argc, so Qt's own options do not upset the check.
    if (argc != 2) {
        std::fprintf(stderr, "usage: tevrin-screenshots <folder for the PNGs>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    // The folder is deleted when this goes out of scope. The windows working in it are declared
    // later and so are destroyed before it.
    QTemporaryDir clan;
    makeClanFolder(clan.path());
    const PictureDay day;
    // Installed before any window is built, so that they start with the fixed day. Only an address
    // is passed, so the object has to last as long as it is installed.
    Regional::install(&day);

    SilentDialogs dialogs;
    MemoryCredentialStore credentials;
    // The dialogs and credentials are handed over here, so they are declared first and outlive the
    // windows.
    ProgramWindows windows(clan.path(), dialogs, credentials);
    MainWindow* main = windows.form1.get();
    // A fixed size gives the tab pictures the same dimensions at each run.
    main->resize(1040, 680);
    main->move(40, 40);
    main->show();
    settle();

    // What a member sees after a day's work: tables opened, a collection picked.
    press(main->TabSheet4(), "Button29");
    press(main->TabSheet5(), "Button35");
    press(main->TabSheet6(), "Button47");
    TaxTab* tax = main->taxPage;
    const int collection = tax->collectionBox->findText(QStringLiteral("Сбор за март.txt"));
    tax->collectionBox->setCurrentIndex(collection);
    // Setting the index from code does not emit activated(), which Qt keeps for a choice made by
    // the user, so it is emitted by hand for the tab to react as to a real pick.
    emit tax->collectionBox->activated(collection);
    tax->memberList->setCurrentRow(1);
    main->membersPage->memberList->setCurrentRow(0);

    bool ok = true;
    // Indexed by tab position, so the names must follow the order of the tabs and be no fewer than
    // them. Position 2 gives tab-3-tax.png.
    const char* const pages[] = {"1-members", "2-merit-table", "3-tax", "4-crafts", "5-loans", "6-news", "7-orders",
        "8-settings"};
    for (int page = 0; page < main->PageControl1->count(); ++page) {
        main->PageControl1->setCurrentIndex(page);
        // save() stands to the left of && so that it still runs after an earlier picture has
        // failed; with ok first, the rest would be skipped.
        ok = save(main, out + QStringLiteral("/tab-%1.png").arg(QString::fromLatin1(pages[page]))) && ok;
    }

    // Each of the next three windows is opened by its own button, with the tab set first, then
    // pictured and closed before the next.
    main->PageControl1->setCurrentIndex(0);
    press(main, "Button2");
    ok = save(windows.form2.get(), out + QStringLiteral("/window-create-account.png")) && ok;
    windows.form2.get()->close();

    main->PageControl1->setCurrentIndex(2);
    press(main, "Button19");
    windows.form3.get()->nameList->setCurrentRow(1);
    ok = save(windows.form3.get(), out + QStringLiteral("/window-picker.png")) && ok;
    windows.form3.get()->close();

    main->PageControl1->setCurrentIndex(7);
    press(main, "Button41");
    ok = save(windows.form4.get(), out + QStringLiteral("/window-catalogue-editor.png")) && ok;
    windows.form4.get()->close();

    // No button is pressed for this window: its table is emptied and given two rows directly.
    windows.form5.get()->showEmptyTable();
    windows.form5.get()->appendRows({{Members[0], QStringLiteral("Эпическая бижутерия"), QStringLiteral("1")},
        {Members[2], QStringLiteral("Кристалл ранга S"), QStringLiteral("12")}});
    ok = save(windows.form5.get(), out + QStringLiteral("/window-unmatched.png")) && ok;
    windows.form5.get()->close();

    // A bar pointed at, as the mouse or the arrow keys leave it: its tip is in the picture.
    const RussianDesktop russian;
    // Installed before the chart windows are filled, so their days and numbers are formatted with
    // the dot-separated date and the decimal comma.
    Regional::install(&russian);
    CreditHistoryWindow* history = windows.form7.get();
    history->showFor(Members[0]);
    history->creditChart->setCurrentBar(3);
    ok = save(history, out + QStringLiteral("/window-credit-history.png")) && ok;
    history->close();

    ClanSummaryWindow* summary = windows.form8.get();
    summary->showFresh();
    summary->collectionsChart->setCurrentBar(2);
    ok = save(summary, out + QStringLiteral("/window-clan-summary.png")) && ok;
    summary->close();
    // Back to the first settings, so the remaining pictures match those of the tabs taken earlier.
    Regional::install(&day);

    // Taken last, so the pictures above show the day's work untouched.
    main->PageControl1->setCurrentIndex(2);
    press(main, "Button21");
    ok = save(main, out + QStringLiteral("/tab-3-tax-after-apply.png")) && ok;
    main->PageControl1->setCurrentIndex(1);
    main->meritPage->findEdit->setText(QStringLiteral("Гримбольд Железнобокий из гильдии кузнецов Адена"));
    main->meritPage->findNick(); // a nick not in the table: a long status, as members meet it
    ok = save(main, out + QStringLiteral("/tab-2-merit-table-long-status.png")) && ok;

    const MergeResult merged = meritConflicts();
    // A local with main as its parent: declared after the windows, it is destroyed before main and
    // so is not deleted by it a second time.
    ConflictWindow conflicts({QStringLiteral("таблица КП"),
                                 {QStringLiteral("ник"), QStringLiteral("КП"), QStringLiteral("описание")},
                                 QStringLiteral("строка")},
        merged, main);
    conflicts.show();
    conflicts.conflictGrid->setFocus();
    // The key is sent straight to the grid, so it does not depend on the window system giving this
    // window the focus. sendEvent() handles it at once and does not take it over, so an event on
    // the stack is right; postEvent() would need one made with new.
    QKeyEvent three(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
    QApplication::sendEvent(conflicts.conflictGrid, &three); // the first decided, the rest waiting
    ok = save(&conflicts, out + QStringLiteral("/window-conflicts.png")) && ok;
    conflicts.close();
    // 0 when every picture was written and 1 when at least one failed; 2 is kept for wrong usage.
    return ok ? 0 : 1;
}
