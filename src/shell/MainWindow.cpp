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
#include "tax/CreditHistoryWindow.h"
#include "tax/TaxTab.h"
#include "ui/AppContext.h"
#include "ui/ListBox.h"
#include "ui/ListItems.h"
#include "ui/ListsWatch.h"
#include "ui/DatePicker.h"
#include "ui/ErrorBox.h"
#include "ui/Keyboard.h"
#include "ui/StringGrid.h"
#include "ui/TabPages.h"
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
    TabSheet4 = new CraftsTab(context, PageControl1);
    TabSheet5 = new LoansTab(context, PageControl1);
    TabSheet6 = new NewsTab(context, PageControl1);
    TabSheet8 = new OrdersTab(context, PageControl1);
    TabSheet7 = new SettingsTab(context, PageControl1);
    PageControl1->addTab(TabSheet1, QStringLiteral("Соклановцы"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Таблица КП"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Сбор налога и подсчёт КП"));
    PageControl1->addTab(TabSheet4, QStringLiteral("Выполненный крафт"));
    PageControl1->addTab(TabSheet5, QStringLiteral("Займ"));
    PageControl1->addTab(TabSheet6, QStringLiteral("Новости"));
    PageControl1->addTab(TabSheet8, QStringLiteral("Стол заказов"));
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
            TabSheet7->Button57, TabSheet7->Button58, TabSheet3->ComboBox1, TabSheet8->ListBox3},
        this);
    IdFTP1->bindTransfers(this, {
                                    {TabSheet1->Button8, TabSheet1->Label40},
                                    {TabSheet1->Button13, TabSheet1->Label40},
                                    {TabSheet2->Button7, TabSheet2->Label36},
                                    {TabSheet2->Button14, TabSheet2->Label36},
                                    {TabSheet3->Button40, TabSheet3->Label37},
                                    {TabSheet3->Button26, TabSheet3->Label37},
                                    {TabSheet3->Button49, TabSheet3->Label37},
                                    {TabSheet4->Button31, TabSheet4->Label38},
                                    {TabSheet4->Button32, TabSheet4->Label38},
                                    {TabSheet5->Button37, TabSheet5->Label39},
                                    {TabSheet5->Button38, TabSheet5->Label39},
                                    {TabSheet6->Button45, TabSheet6->Label49},
                                    {TabSheet6->Button46, TabSheet6->Label49},
                                    {TabSheet8->Button50, TabSheet8->Label55},
                                    {TabSheet8->Button51, TabSheet8->Label55},
                                    {TabSheet8->Button54, TabSheet8->Label55},
                                    {TabSheet8->Button55, TabSheet8->Label55},
                                });

    m_unsaved = std::make_unique<UnsavedWork>(context, PageControl1);
    m_unsaved->track(TabSheet1->unsavedChanges(), TabSheet1);
    m_unsaved->track(TabSheet2->unsavedChanges(), TabSheet2);
    m_unsaved->track(TabSheet3->unsavedChanges(), TabSheet3);
    m_unsaved->track(TabSheet4->unsavedChanges(), TabSheet4);
    m_unsaved->track(TabSheet5->unsavedChanges(), TabSheet5);
    m_unsaved->track(TabSheet6->unsavedChanges(), TabSheet6);

    FormCreate();
}

MainWindow::~MainWindow()
{
    delete m_staffCheck; // waits for a sign-in check, before the controls it reports to go

    m_context.refreshLists = [] {};
    m_context.mainWindow = nullptr;
}

void MainWindow::attachWindows(CreateAccountWindow* form2, ResourcePicker* form3, CatalogueEditor* form4,
    UnmatchedResources* form5, CountingPreviewWindow* form6, CreditHistoryWindow* form7)
{
    m_form2 = form2;
    m_form3 = form3;
    m_form4 = form4;
    m_form5 = form5;
    m_form7 = form7;
    TabSheet1->attachCreateWindow(form2);
    TabSheet3->attach(form3, form5, TabSheet2->StringGrid1, form6);
    connect(TabSheet2, &LedgerTab::tableSaved, TabSheet3, &TaxTab::meritTableSaved);
    form7->attachCatalogue(form3);
    form3->attachTaxGrid(TabSheet3->StringGrid2);
    IdFTP1->bindTransfers(form4, {{form4->Button3, form4->Label3}, {form4->Button4, form4->Label3}});
    connectSettingsButtons();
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
    TabSheet4->DateTimePicker1->setDate(Regional::current().today());
    TabSheet5->DateTimePicker2->setDate(Regional::current().today());
    ApplyAccessLevel(m_context.state.accessLevel);
}

void MainWindow::ApplyAccessLevel(quint8 level)
{
    ::ApplyAccessLevel(levelControls(*this, m_form4), level);
    // A moderator may save any profile: edits that could not be saved before now can.
    if (m_unsaved)
        m_unsaved->recheckAll();
}

void MainWindow::RefreshLists()
{
    // A name typed for a new collection stays until the user clears the tab or picks another.
    const QString collectionName = TabSheet3->ComboBox1->currentText();
    const QString loansText = TabSheet5->ComboBox3->currentText();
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
    TabSheet4->ComboBox2->setEditText(QString());
    TabSheet5->ComboBox3->setEditText(loansText);
    m_listsWatch->watch({TabSheet1->ListBox1, TabSheet8->ListBox3},
        {TabSheet3->ComboBox1, TabSheet3->ComboBox5, TabSheet4->ComboBox2, TabSheet5->ComboBox3});

    TabSheet2->StringGrid1->setHeadings(
        {QStringLiteral("Ник"), QStringLiteral("Количество КП"), QStringLiteral("Описание заказа")});
    TabSheet3->StringGrid2->setHeadings({QStringLiteral("Название ресурса"), QStringLiteral("Количество")});
    TabSheet4->StringGrid3->setHeadings({QStringLiteral("Дата"), QStringLiteral("Ник"), QStringLiteral("Описание заказа"),
        QStringLiteral("Количество КП")});
    TabSheet5->StringGrid4->setHeadings({QStringLiteral("Дата"), QStringLiteral("Ник"), QStringLiteral("Количество"),
        QStringLiteral("Еденица"), QStringLiteral("Коммент")});
}

void MainWindow::fillLists()
{
    TabSheet1->ListBox1->clear();
    TabSheet3->ComboBox1->clear();
    TabSheet4->ComboBox2->clear();
    TabSheet8->ListBox3->clear();

    // Sorted here rather than taken in the file system's order, which only NTFS keeps sorted.
    QStringList members = m_listed.members;
    for (QString& name : members)
        name.chop(4);
    sortAsNtfs(members);
    TabSheet1->ListBox1->addItems(members);
    QStringList collections = m_listed.collections;
    sortCollections(collections);
    TabSheet3->ComboBox1->addItems(collections);
    TabSheet3->setProfileNicks(members);
    QStringList orders = m_listed.orders;
    sortAsNtfs(orders);
    TabSheet8->ListBox3->addItems(orders);

    setItems(TabSheet4->ComboBox2, members);
    TabSheet5->ComboBox3->clear();
    setItems(TabSheet5->ComboBox3, members);
}

void MainWindow::PageControl1Change(int index)
{
    if (PageControl1->widget(index) == TabSheet8)
        m_context.run([this] { TabSheet8->enterTab(); });
}

void MainWindow::connectSettingsButtons()
{
    m_context.onClick(TabSheet7->Button41, [this] { m_form4->showAndLoad(); });
    m_context.onClick(TabSheet7->Button56, [this] { m_form5->showEmptyTable(); });
    m_context.onClick(TabSheet7->BackupsButton, [this] {
        if (!m_backups)
            m_backups = new BackupsWindow(m_context, this);
        m_backups->showFresh();
    });
    m_context.onClick(TabSheet2->Button62, [this] { m_form7->showFor(TabSheet2->selectedNick()); });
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
