#include "shell/MainWindow.h"

#include "catalogue/view/ResourcePicker.h"
#include "catalogue/view/CatalogueEditor.h"
#include "core/Failure.h"
#include "core/ListOrder.h"
#include "core/ProgramFolder.h"
#include "core/Regional.h"
#include "ftp/view/FtpExchange.h"
#include "ledgers/view/CraftsTab.h"
#include "ledgers/view/LedgerTab.h"
#include "ledgers/view/LoansTab.h"
#include "ledgers/view/NewsTab.h"
#include "members/view/MembersTab.h"
#include "members/view/CreateAccountWindow.h"
#include "orders/view/OrdersTab.h"
#include "shell/AccessLevels.h"
#include "shell/BackupsWindow.h"
#include "shell/SettingsTab.h"
#include "staff/StaffSignInCheck.h"
#include "tax/view/ClanSummaryWindow.h"
#include "tax/view/UnmatchedResources.h"
#include "tax/view/CountingPreviewWindow.h"
#include "tax/view/CreditHistoryWindow.h"
#include "tax/view/TaxTab.h"
#include "ui/AppContext.h"
#include "ui/ListBox.h"
#include "ui/ModelListBox.h"
#include "ui/ListsWatch.h"
#include "ui/DeferredPage.h"
#include "ui/ErrorBox.h"
#include "ui/Keyboard.h"
#include "ui/StringGrid.h"
#include "ui/TabPages.h"
#include "ui/UnsavedChanges.h"
#include "ui/UnsavedWork.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include <optional>

MainWindow::MainWindow(AppContext& context)
    : m_context(context), m_backups([this] { return new BackupsWindow(m_context, this); }),
      m_staffCheck(new StaffSignInCheck(this)), m_listsWatch(new ListsWatch(this))
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(MainCaptions::NotSignedIn);
    m_context.mainWindow = this;
    m_context.refreshLists = [this] { RefreshLists(); };

    PageControl1 = new TabPages(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    membersPage = new MembersTab(context, PageControl1);
    meritPage = new LedgerTab(context, PageControl1);
    taxPage = new TaxTab(context, PageControl1);
    m_crafts = new CraftsTab(context, PageControl1);
    m_loans = new LoansTab(context, PageControl1);
    m_news = new NewsTab(context, PageControl1);
    m_orders = new OrdersTab(context, PageControl1);
    settingsPage = new SettingsTab(context, PageControl1);
    // The settings first: the first page added is the one shown, and shown, a page makes its
    // controls. The others go in before it, in their order.
    PageControl1->addTab(settingsPage, QStringLiteral("Настройки"));
    settingsPage->build();
    int position = 0;
    for (const auto& [page, caption] :
        std::initializer_list<std::pair<QWidget*, QString>>{{membersPage, QStringLiteral("Соклановцы")},
            {meritPage, QStringLiteral("Таблица КП")}, {taxPage, QStringLiteral("Сбор налога и подсчёт КП")},
            {m_crafts, QStringLiteral("Выполненный крафт")}, {m_loans, QStringLiteral("Займ")},
            {m_news, QStringLiteral("Новости")}, {m_orders, QStringLiteral("Стол заказов")}})
        PageControl1->insertTab(position++, page, caption);
    // Every tab one click away: no scroll arrows, and the tab bar's width is part of the
    // window's minimum width.
    PageControl1->setUsesScrollButtons(false);
    PageControl1->tabBar()->setElideMode(Qt::ElideNone);
    // Narrower padding than the style's own, so the eight captions fit in 800 pixels.
    PageControl1->tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 4px 5px; margin-right: 1px; border: 1px solid palette(mid); border-bottom: none;"
        " border-top-left-radius: 3px; border-top-right-radius: 3px; background: palette(button); }"
        "QTabBar::tab:selected { background: palette(window); }"
        "QTabBar::tab:!selected { margin-top: 2px; }"));
    setCentralWidget(PageControl1);
    resize(1040, 680);
    restoreWindowGeometry(this, geometryFile());
    switchPagesFromAnywhere(this, PageControl1);
    connect(PageControl1, &QTabWidget::currentChanged, this, &MainWindow::PageControl1Change);

    ftp = new FtpExchange(context,
        {settingsPage->ftpServerEdit, settingsPage->ftpLoginEdit, settingsPage->ftpPasswordEdit,
            settingsPage->passiveModeCheck, settingsPage->connectionsSpin, settingsPage->encryptionBox,
            settingsPage->saveFtpButton, settingsPage->setUpServerButton, [this] { return taxPage->collectionName(); },
            [this] { return m_orders->selectedOrderRow(); }},
        this);

    m_unsaved = std::make_unique<UnsavedWork>(context, PageControl1);
    m_unsaved->track(membersPage->unsavedChanges(), membersPage);
    m_unsaved->track(meritPage->unsavedChanges(), meritPage);
    m_unsaved->track(taxPage->unsavedChanges(), taxPage);
    joinDeferredPages();

    FormCreate();
}

MainWindow::~MainWindow()
{
    delete m_staffCheck; // waits for a sign-in check, before the controls it reports to go

    // The old callback captured this window. The context outlives it, being declared earlier in
    // ProgramWindows, so an empty function takes the callback's place and a late call does
    // nothing.
    m_context.refreshLists = [] {};
    m_context.mainWindow = nullptr;
}

void MainWindow::attachWindows(Deferred<CreateAccountWindow>& form2, Deferred<ResourcePicker>& form3,
    Deferred<CatalogueEditor>& form4, Deferred<UnmatchedResources>& form5, Deferred<CountingPreviewWindow>& form6,
    Deferred<CreditHistoryWindow>& form7, Deferred<ClanSummaryWindow>& form8)
{
    m_catalogueWindow = &form4;
    m_unmatchedWindow = &form5;
    m_creditHistoryWindow = &form7;
    m_clanSummaryWindow = &form8;
    membersPage->attachCreateWindow(form2);
    // The picker is the counting's, so it is made with the tax tab, right after the first frame.
    taxPage->whenBuilt([this, &form3, &form5, &form6] {
        ResourcePicker* picker = form3.get();
        taxPage->attach(picker, form5.get(), meritPage->meritGrid, meritPage->unsavedChanges(), form6);
        picker->attachTaxGrid(taxPage->handInGrid);
    });
    connect(meritPage, &LedgerTab::tableSaved, taxPage, &TaxTab::meritTableSaved);
    form7.whenMade([&form3](CreditHistoryWindow& window) { window.attachCatalogue(form3.get()); });
    form8.whenMade([&form3](ClanSummaryWindow& window) { window.attachCatalogue(form3.get()); });
    for (int transfer = 0; transfer < TransferCount; ++transfer)
        bindTransfer(Transfer(transfer));
    form4.whenMade([this](CatalogueEditor& editor) { m_unsaved->trackWindow(editor.unsavedChanges(), &editor); });
    connectSettingsButtons();
}

// Each transfer's button, bound once the part it is on is made.
void MainWindow::bindTransfer(Transfer transfer)
{
    const auto onPage = [this, transfer](auto* page, auto button, auto label) {
        page->whenBuilt([this, transfer, page, button, label] {
            ftp->bindTransfer(transfer, this, {page->*button, page->*label});
        });
    };
    const auto inEditor = [this, transfer](QPushButton* CatalogueEditor::*button) {
        m_catalogueWindow->whenMade([this, transfer, button](CatalogueEditor& editor) {
            ftp->bindTransfer(transfer, &editor, {editor.*button, editor.statusLabel});
        });
    };
    // No default: a transfer without its button here does not build.
    switch (transfer) {
    case Transfer::ProfilesDownload:
        return onPage(membersPage, &MembersTab::downloadButton, &MembersTab::statusLabel);
    case Transfer::OwnProfileUpload:
        return onPage(membersPage, &MembersTab::uploadButton, &MembersTab::statusLabel);
    case Transfer::MeritTableDownload:
        return onPage(meritPage, &LedgerTab::downloadButton, &LedgerTab::statusLabel);
    case Transfer::MeritTableUpload:
        return onPage(meritPage, &LedgerTab::uploadButton, &LedgerTab::statusLabel);
    case Transfer::CollectionsDownload:
        return onPage(taxPage, &TaxTab::downloadAllButton, &TaxTab::statusLabel);
    case Transfer::CollectionsUpload:
        return onPage(taxPage, &TaxTab::uploadAllButton, &TaxTab::statusLabel);
    case Transfer::CollectionUpload:
        return onPage(taxPage, &TaxTab::uploadSelectedButton, &TaxTab::statusLabel);
    case Transfer::CraftsDownload:
        return onPage(m_crafts, &CraftsTab::downloadButton, &CraftsTab::statusLabel);
    case Transfer::CraftsUpload:
        return onPage(m_crafts, &CraftsTab::uploadButton, &CraftsTab::statusLabel);
    case Transfer::LoansDownload:
        return onPage(m_loans, &LoansTab::downloadButton, &LoansTab::statusLabel);
    case Transfer::LoansUpload:
        return onPage(m_loans, &LoansTab::uploadButton, &LoansTab::statusLabel);
    case Transfer::NewsDownload:
        return onPage(m_news, &NewsTab::downloadButton, &NewsTab::statusLabel);
    case Transfer::NewsUpload:
        return onPage(m_news, &NewsTab::uploadButton, &NewsTab::statusLabel);
    case Transfer::OrdersDownload:
        return onPage(m_orders, &OrdersTab::downloadAllButton, &OrdersTab::statusLabel);
    case Transfer::OrderUpload:
        return onPage(m_orders, &OrdersTab::uploadSelectedButton, &OrdersTab::statusLabel);
    case Transfer::OrdersUpload:
        return onPage(m_orders, &OrdersTab::uploadAllButton, &OrdersTab::statusLabel);
    case Transfer::OrderDelete:
        return onPage(m_orders, &OrdersTab::deleteEverywhereButton, &OrdersTab::statusLabel);
    case Transfer::CatalogueDownload:
        return inEditor(&CatalogueEditor::downloadButton);
    case Transfer::CatalogueUpload:
        return inEditor(&CatalogueEditor::uploadButton);
    }
}

namespace {

// Calls build on every access, not just the first, so build has to accept a page that already has
// its controls.
template <typename Page>
Page* builtNow(Page* page)
{
    page->build();
    return page;
}

} // namespace

CraftsTab* MainWindow::TabSheet4()
{
    return builtNow(m_crafts);
}

LoansTab* MainWindow::TabSheet5()
{
    return builtNow(m_loans);
}

NewsTab* MainWindow::TabSheet6()
{
    return builtNow(m_news);
}

OrdersTab* MainWindow::TabSheet8()
{
    return builtNow(m_orders);
}

MainWindow::BuiltPages MainWindow::builtPages() const
{
    // Asking here never builds a page: one without controls is reported as null.
    const auto built = [](const auto* page) { return page->isBuilt() ? page : nullptr; };
    return {built(m_crafts), built(m_loans), built(m_news), built(m_orders)};
}

void MainWindow::joinDeferredPages()
{
    // The merit table's grid is the counting's: it is made first.
    meritPage->whenBuilt([this] { followLevels(m_context.state, *meritPage); });
    taxPage->whenBuilt([this] {
        meritPage->build();
        followLevels(m_context.state, *taxPage);
    });
    // Made with what they show, right after the first frame.
    m_context.startRest.add([this] {
        membersPage->build();
        taxPage->build();
    });
    m_crafts->whenBuilt([this] { m_unsaved->track(m_crafts->unsavedChanges(), m_crafts); });
    m_loans->whenBuilt([this] { m_unsaved->track(m_loans->unsavedChanges(), m_loans); });
    m_news->whenBuilt([this] { m_unsaved->track(m_news->unsavedChanges(), m_news); });
    // Its lists are new: the next refresh fills every list again.
    for (DeferredPage* page :
        std::initializer_list<DeferredPage*>{membersPage, taxPage, m_crafts, m_loans, m_news, m_orders})
        page->whenBuilt([this] { m_listsWatch->stop(); });
}

// The first frame shows the settings tab: it waits only for what that tab shows. The lists and
// the merit table, shown on other tabs, are read right after it, in the same order as before.
void MainWindow::FormCreate()
{
    m_context.state.accessLevel = AccessLevels::Member;
    // A failure while reading the remembered sign-in or the table skips the remaining steps:
    // the settings are read only where the table is known to open.
    try {
        membersPage->readRememberedSignIn();
    } catch (const Failure& failure) {
        m_context.startRest.add([this] { readListsAndTable(false); });
        showStandardError(m_context.dialogs, this, failure.message());
        return;
    }
    m_context.startRest.add([this] { readListsAndTable(true); });
    if (meritPage->openingFailsAtStart())
        return;
    for (const QString& folder : localDataFolders())
        QDir().mkdir(m_context.folder.path(folder));
    QCoreApplication::processEvents();
    m_context.run([this] { ftp->loadSettings(); });
}

void MainWindow::readListsAndTable(bool withTable)
{
    // Nothing from the sweep of the saves' leftovers up to the table's own refresh changes a
    // folder: the sweep's listing serves both refreshes.
    const FolderListings::Hold held(m_context.listings);
    RefreshLists();
    if (withTable)
        m_context.run([this] { meritPage->Button10Click(); }, this);
}

// Once the first frame is on screen: posted from its exposure, so the frame is flushed first.
// A window never exposed (started minimised) reads the rest a moment later all the same.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle()) {
        windowHandle()->removeEventFilter(this);
        m_context.startRest.begin();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::FormShow()
{
    m_context.state.setFirstDay(Regional::current().today());
    ApplyAccessLevel(m_context.state.accessLevel);
}

void MainWindow::ApplyAccessLevel(quint8 level)
{
    m_context.state.applyLevel(level);
    // A moderator may save any profile: edits that could not be saved before now can.
    if (m_unsaved)
        m_unsaved->recheckAll();
}

namespace {

QString memberNickOf(const QString& file)
{
    return file.chopped(std::min<qsizetype>(4, file.size()));
}

QString entryItself(const QString& entry)
{
    return entry;
}

constexpr ListedOrder MemberOrder{memberNickOf, ntfsNameLess, sortAsNtfs};
constexpr ListedOrder CollectionOrder{entryItself, collectionLess, sortCollections};
constexpr ListedOrder OrderFileOrder{entryItself, ntfsNameLess, sortAsNtfs};

} // namespace

void MainWindow::RefreshLists()
{
    ListedFolders listed{m_context.listings.entries(m_context.folder.path(u"\\soklan")),
        m_context.listings.entries(m_context.folder.path(u"\\nalogi")),
        m_context.listings.entries(m_context.folder.path(u"\\zakazi"))};
    // Within one hold (the start), the same listings into lists that nobody changed since: a
    // refill would only repeat them. Outside one it also brings a scrolled list back to the top.
    const bool unchanged = m_context.listings.holding() && m_listsWatch->untouched() && listed == m_listed;
    m_listsWatch->stop();
    std::optional<ListedNames> names;
    if (!unchanged) {
        // Sorted here rather than taken in the file system's order, which only NTFS keeps sorted.
        m_names = {sortedListing(listed.members, m_listed.members, m_names.memberNicks, MemberOrder),
            sortedListing(listed.collections, m_listed.collections, m_names.collectionNames, CollectionOrder),
            sortedListing(listed.orders, m_listed.orders, m_names.orderNames, OrderFileOrder)};
        m_listed = std::move(listed);
        names = m_names;
    }
    m_context.state.refreshLists(std::move(names));
    watchLists();

    meritPage->meritGrid->setHeadings(
        {QStringLiteral("Ник"), QStringLiteral("Количество КП"), QStringLiteral("Описание заказа")});
    taxPage->handInGrid->setHeadings({QStringLiteral("Название ресурса"), QStringLiteral("Количество")});
}

void MainWindow::watchLists()
{
    QList<QAbstractItemView*> lists{membersPage->memberList};
    QList<QComboBox*> boxes{taxPage->collectionBox, taxPage->addBackMemberBox};
    if (m_orders->isBuilt())
        lists.append(m_orders->orderList);
    if (m_crafts->isBuilt())
        boxes.append(m_crafts->memberBox);
    if (m_loans->isBuilt())
        boxes.append(m_loans->memberBox);
    m_listsWatch->watch(lists, boxes);
}

// Only the orders page needs work on entry. TabSheet8 makes its controls first if need be, so
// enterTab can rely on them.
void MainWindow::PageControl1Change(int index)
{
    if (PageControl1->widget(index) == m_orders)
        m_context.run([this] { TabSheet8()->enterTab(); });
}

void MainWindow::connectSettingsButtons()
{
    m_context.onClick(settingsPage->catalogueEditorButton, [this] { m_catalogueWindow->get()->showAndLoad(); });
    m_context.onClick(settingsPage->unmatchedButton, [this] { m_unmatchedWindow->get()->showEmptyTable(); });
    m_context.onClick(settingsPage->backupsButton, [this] { m_backups.get()->showFresh(); });
    meritPage->whenBuilt([this] {
        m_context.onClick(meritPage->creditHistoryButton,
            [this] { m_creditHistoryWindow->get()->showFor(meritPage->selectedNick()); });
    });
    taxPage->whenBuilt(
        [this] { m_context.onClick(taxPage->clanSummaryButton, [this] { m_clanSummaryWindow->get()->showFresh(); }); });
    m_context.onClick(settingsPage->staffSignInButton, [this] { Button39Click(); });
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
        m_context.armStartRest();
        if (!m_context.startRest.done()) {
            windowHandle()->installEventFilter(this);
            QTimer::singleShot(RestAtLatestMs, this, [this] { m_context.startRest.begin(); });
        }
    }
}

QString MainWindow::geometryFile() const
{
    return m_context.folder.path(u"\\window.ini");
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    m_context.startRest.finish();
    if (!m_unsaved->settleBeforeClosing()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    saveWindowGeometry(this, geometryFile());
    QApplication::quit();
}
