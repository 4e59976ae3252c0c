#include "shell/MainWindow.h"

#include "catalogue/ResourcePicker.h"
#include "catalogue/CatalogueEditor.h"
#include "core/Failure.h"
#include "core/ListOrder.h"
#include "core/ProgramFolder.h"
#include "core/Regional.h"
#include "ftp/FtpExchange.h"
#include "ledgers/CraftsTab.h"
#include "ledgers/LedgerTab.h"
#include "ledgers/LoansTab.h"
#include "ledgers/NewsTab.h"
#include "members/MembersTab.h"
#include "members/CreateAccountWindow.h"
#include "orders/OrdersTab.h"
#include "shell/AccessLevels.h"
#include "shell/BackupsWindow.h"
#include "shell/SettingsTab.h"
#include "shell/StaffSignInCheck.h"
#include "tax/UnmatchedResources.h"
#include "tax/CountingPreviewWindow.h"
#include "tax/CreditHistoryWindow.h"
#include "tax/TaxTab.h"
#include "ui/AppContext.h"
#include "ui/ListBox.h"
#include "ui/ListItems.h"
#include "ui/ListsWatch.h"
#include "ui/DatePicker.h"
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

#include <optional>

MainWindow::MainWindow(AppContext& context)
    : m_context(context), m_staffCheck(new StaffSignInCheck(this)), m_listsWatch(new ListsWatch(this))
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(MainCaptions::NotSignedIn);
    m_context.mainWindow = this;
    m_context.refreshLists = [this] { RefreshLists(); };

    PageControl1 = new TabPages(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new MembersTab(context, PageControl1);
    TabSheet2 = new LedgerTab(context, PageControl1);
    TabSheet3 = new TaxTab(context, PageControl1);
    m_crafts = new CraftsTab(context, PageControl1);
    m_loans = new LoansTab(context, PageControl1);
    m_news = new NewsTab(context, PageControl1);
    m_orders = new OrdersTab(context, PageControl1);
    TabSheet7 = new SettingsTab(context, PageControl1);
    PageControl1->addTab(TabSheet1, QStringLiteral("Соклановцы"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Таблица КП"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Сбор налога и подсчёт КП"));
    PageControl1->addTab(m_crafts, QStringLiteral("Выполненный крафт"));
    PageControl1->addTab(m_loans, QStringLiteral("Займ"));
    PageControl1->addTab(m_news, QStringLiteral("Новости"));
    PageControl1->addTab(m_orders, QStringLiteral("Стол заказов"));
    PageControl1->addTab(TabSheet7, QStringLiteral("Настройки"));
    PageControl1->setCurrentWidget(TabSheet7);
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

    IdFTP1 = new FtpExchange(context,
        {TabSheet7->Edit31, TabSheet7->Edit32, TabSheet7->Edit33, TabSheet7->CheckBox2, TabSheet7->SpinEdit1,
            TabSheet7->Button57, TabSheet7->Button58, TabSheet3->ComboBox1,
            [this] { return m_orders->isBuilt() ? m_orders->ListBox3 : nullptr; }},
        this);
    IdFTP1->bindTransfers(this, {
                                    {TabSheet1->Button8, TabSheet1->Label40},
                                    {TabSheet1->Button13, TabSheet1->Label40},
                                    {TabSheet2->Button7, TabSheet2->Label36},
                                    {TabSheet2->Button14, TabSheet2->Label36},
                                    {TabSheet3->Button40, TabSheet3->Label37},
                                    {TabSheet3->Button26, TabSheet3->Label37},
                                    {TabSheet3->Button49, TabSheet3->Label37},
                                });

    m_unsaved = std::make_unique<UnsavedWork>(context, PageControl1);
    m_unsaved->track(TabSheet1->unsavedChanges(), TabSheet1);
    m_unsaved->track(TabSheet2->unsavedChanges(), TabSheet2);
    m_unsaved->track(TabSheet3->unsavedChanges(), TabSheet3);
    handOverToDeferredPages();

    FormCreate();
}

MainWindow::~MainWindow()
{
    delete m_staffCheck; // waits for a sign-in check, before the controls it reports to go

    m_context.refreshLists = [] {};
    m_context.mainWindow = nullptr;
}

void MainWindow::attachWindows(Deferred<CreateAccountWindow>& form2, ResourcePicker* form3,
    Deferred<CatalogueEditor>& form4, UnmatchedResources* form5, Deferred<CountingPreviewWindow>& form6,
    Deferred<CreditHistoryWindow>& form7)
{
    m_form4 = &form4;
    m_form5 = form5;
    m_form7 = &form7;
    TabSheet1->attachCreateWindow(form2);
    TabSheet3->attach(form3, form5, TabSheet2->StringGrid1, TabSheet2->unsavedChanges(), form6);
    connect(TabSheet2, &LedgerTab::tableSaved, TabSheet3, &TaxTab::meritTableSaved);
    form7.whenMade([form3](CreditHistoryWindow& window) { window.attachCatalogue(form3); });
    form3->attachTaxGrid(TabSheet3->StringGrid2);
    form4.whenMade([this](CatalogueEditor& editor) {
        IdFTP1->bindTransfers(&editor, {{editor.Button3, editor.Label3}, {editor.Button4, editor.Label3}});
        applyPastLevels(&editor);
        m_unsaved->trackWindow(editor.unsavedChanges(), &editor);
    });
    connectSettingsButtons();
}

namespace {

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
    const auto built = [](const auto* page) { return page->isBuilt() ? page : nullptr; };
    return {built(m_crafts), built(m_loans), built(m_news), built(m_orders)};
}

// A page made later is given what the start and every refresh since would have given it.
void MainWindow::handOverToDeferredPages()
{
    m_crafts->whenBuilt([this] {
        IdFTP1->bindTransfers(this, {{m_crafts->Button31, m_crafts->Label38}, {m_crafts->Button32, m_crafts->Label38}});
        m_unsaved->track(m_crafts->unsavedChanges(), m_crafts);
        refreshCraftsPage(true);
        if (m_shownOn)
            m_crafts->DateTimePicker1->setDate(*m_shownOn);
    });
    m_loans->whenBuilt([this] {
        IdFTP1->bindTransfers(this, {{m_loans->Button37, m_loans->Label39}, {m_loans->Button38, m_loans->Label39}});
        m_unsaved->track(m_loans->unsavedChanges(), m_loans);
        refreshLoansPage(true);
        if (m_shownOn)
            m_loans->DateTimePicker2->setDate(*m_shownOn);
    });
    m_news->whenBuilt([this] {
        IdFTP1->bindTransfers(this, {{m_news->Button45, m_news->Label49}, {m_news->Button46, m_news->Label49}});
        m_unsaved->track(m_news->unsavedChanges(), m_news);
    });
    m_orders->whenBuilt([this] {
        IdFTP1->bindTransfers(this, {
                                        {m_orders->Button50, m_orders->Label55},
                                        {m_orders->Button51, m_orders->Label55},
                                        {m_orders->Button54, m_orders->Label55},
                                        {m_orders->Button55, m_orders->Label55},
                                    });
        refreshOrdersPage(true);
    });
    for (DeferredPage* page : std::initializer_list<DeferredPage*>{m_crafts, m_loans, m_news, m_orders})
        page->whenBuilt([this, page] {
            applyPastLevels(page);
            // Its lists are new: the next refresh fills every list again.
            m_listsWatch->stop();
        });
}

void MainWindow::applyPastLevels(const QWidget* madeLater)
{
    std::vector<LevelControl> controls = levelControls(*this, catalogueEditorIfMade());
    std::erase_if(controls, [madeLater](const LevelControl& each) { return !madeLater->isAncestorOf(each.control); });
    for (quint8 level : std::as_const(m_levels))
        ::ApplyAccessLevel(controls, level);
}

const CatalogueEditor* MainWindow::catalogueEditorIfMade() const
{
    return m_form4 ? m_form4->made() : nullptr;
}

void MainWindow::FormCreate()
{
    m_context.state.accessLevel = AccessLevels::Member;
    // Nothing from the sweep of the saves' leftovers up to the table's own refresh changes a
    // folder: the sweep's listing serves both refreshes.
    std::optional<FolderListings::Hold> held;
    held.emplace(m_context.listings);
    RefreshLists();
    // A failure while reading the remembered sign-in or the table skips the remaining steps.
    try {
        TabSheet1->readRememberedSignIn();
        TabSheet2->Button10Click();
    } catch (const Failure& failure) {
        showStandardError(m_context.dialogs, this, failure.message());
        return;
    }
    held.reset();
    for (const QString& folder : localDataFolders())
        QDir().mkdir(m_context.folder.path(folder));
    QCoreApplication::processEvents();
    m_context.run([this] { IdFTP1->loadSettings(); });
}

void MainWindow::FormShow()
{
    m_shownOn = Regional::current().today();
    if (m_crafts->isBuilt())
        m_crafts->DateTimePicker1->setDate(*m_shownOn);
    if (m_loans->isBuilt())
        m_loans->DateTimePicker2->setDate(*m_shownOn);
    ApplyAccessLevel(m_context.state.accessLevel);
}

void MainWindow::ApplyAccessLevel(quint8 level)
{
    if (m_levels.isEmpty() || m_levels.last() != level)
        m_levels.append(level);
    ::ApplyAccessLevel(levelControls(*this, catalogueEditorIfMade()), level);
    // A moderator may save any profile: edits that could not be saved before now can.
    if (m_unsaved)
        m_unsaved->recheckAll();
}

void MainWindow::RefreshLists()
{
    // A name typed for a new collection stays until the user clears the tab or picks another.
    const QString collectionName = TabSheet3->ComboBox1->currentText();
    ListedFolders listed{m_context.listings.entries(m_context.folder.path(u"\\soklan")),
        m_context.listings.entries(m_context.folder.path(u"\\nalogi")),
        m_context.listings.entries(m_context.folder.path(u"\\zakazi"))};
    // Within one hold (the start), the same listings into lists that nobody changed since: a
    // refill would only repeat them. Outside one it also brings a scrolled list back to the top.
    const bool unchanged = m_context.listings.holding() && m_listsWatch->untouched() && listed == m_listed;
    m_listsWatch->stop();
    if (!unchanged) {
        m_listed = std::move(listed);
        fillLists();
    }
    TabSheet1->reselectShownMember();
    TabSheet3->ComboBox1->setCurrentIndex(-1);
    TabSheet3->ComboBox1->setEditText(collectionName);
    if (m_crafts->isBuilt())
        refreshCraftsPage(!unchanged);
    if (m_loans->isBuilt())
        refreshLoansPage(!unchanged);
    if (m_orders->isBuilt())
        refreshOrdersPage(!unchanged);
    watchLists();

    TabSheet2->StringGrid1->setHeadings(
        {QStringLiteral("Ник"), QStringLiteral("Количество КП"), QStringLiteral("Описание заказа")});
    TabSheet3->StringGrid2->setHeadings({QStringLiteral("Название ресурса"), QStringLiteral("Количество")});
}

void MainWindow::refreshCraftsPage(bool refill)
{
    if (refill) {
        m_crafts->ComboBox2->clear();
        setItems(m_crafts->ComboBox2, m_memberNicks);
    }
    m_crafts->ComboBox2->setEditText(QString());
    m_crafts->StringGrid3->setHeadings({QStringLiteral("Дата"), QStringLiteral("Ник"), QStringLiteral("Описание заказа"),
        QStringLiteral("Количество КП")});
}

void MainWindow::refreshLoansPage(bool refill)
{
    // What is typed stays, as in the collection's name.
    const QString typed = m_loans->ComboBox3->currentText();
    if (refill) {
        m_loans->ComboBox3->clear();
        setItems(m_loans->ComboBox3, m_memberNicks);
    }
    m_loans->ComboBox3->setEditText(typed);
    m_loans->StringGrid4->setHeadings({QStringLiteral("Дата"), QStringLiteral("Ник"), QStringLiteral("Количество"),
        QStringLiteral("Еденица"), QStringLiteral("Коммент")});
}

void MainWindow::refreshOrdersPage(bool refill)
{
    if (!refill)
        return;
    m_orders->ListBox3->clear();
    m_orders->ListBox3->addItems(m_orderNames);
}

void MainWindow::watchLists()
{
    QList<QListWidget*> lists{TabSheet1->ListBox1};
    QList<QComboBox*> boxes{TabSheet3->ComboBox1, TabSheet3->ComboBox5};
    if (m_orders->isBuilt())
        lists.append(m_orders->ListBox3);
    if (m_crafts->isBuilt())
        boxes.append(m_crafts->ComboBox2);
    if (m_loans->isBuilt())
        boxes.append(m_loans->ComboBox3);
    m_listsWatch->watch(lists, boxes);
}

void MainWindow::fillLists()
{
    TabSheet1->ListBox1->clear();
    TabSheet3->ComboBox1->clear();

    // Sorted here rather than taken in the file system's order, which only NTFS keeps sorted.
    m_memberNicks = m_listed.members;
    for (QString& name : m_memberNicks)
        name.chop(4);
    sortAsNtfs(m_memberNicks);
    TabSheet1->ListBox1->addItems(m_memberNicks);
    QStringList collections = m_listed.collections;
    sortCollections(collections);
    TabSheet3->ComboBox1->addItems(collections);
    TabSheet3->setProfileNicks(m_memberNicks);
    m_orderNames = m_listed.orders;
    sortAsNtfs(m_orderNames);
}

void MainWindow::PageControl1Change(int index)
{
    if (PageControl1->widget(index) == m_orders)
        m_context.run([this] { TabSheet8()->enterTab(); });
}

void MainWindow::connectSettingsButtons()
{
    m_context.onClick(TabSheet7->Button41, [this] { m_form4->get()->showAndLoad(); });
    m_context.onClick(TabSheet7->Button56, [this] { m_form5->showEmptyTable(); });
    m_context.onClick(TabSheet7->BackupsButton, [this] {
        if (!m_backups)
            m_backups = new BackupsWindow(m_context, this);
        m_backups->showFresh();
    });
    m_context.onClick(TabSheet2->Button62, [this] { m_form7->get()->showFor(TabSheet2->selectedNick()); });
    m_context.onClick(TabSheet7->Button39, [this] { Button39Click(); });
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

QString MainWindow::geometryFile() const
{
    return m_context.folder.path(u"\\window.ini");
}

void MainWindow::closeEvent(QCloseEvent* event)
{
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
