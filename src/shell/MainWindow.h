#pragma once

#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "ftp/TransferTable.h"
#include "members/view/MainCaptions.h"
#include "ui/Deferred.h"

#include <QMainWindow>

#include <memory>

class AppContext;
class CraftsTab;
class FtpExchange;
class LedgerTab;
class ListsWatch;
class LoansTab;
class MembersTab;
class NewsTab;
class OrdersTab;
class QTabWidget;
class SettingsTab;
class StaffSignInCheck;
class TaxTab;
class CreateAccountWindow;
class ResourcePicker;
class CatalogueEditor;
class UnmatchedResources;
class BackupsWindow;
class UnsavedWork;
class CountingPreviewWindow;
class ClanSummaryWindow;
class CreditHistoryWindow;


// The main window: composes one class per tab and refreshes the program state's lists.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppContext& context); // FormCreate runs here
    ~MainWindow() override;

    // The secondary windows, made after the main window, as at start-up, or when first needed.
    void attachWindows(Deferred<CreateAccountWindow>& form2, Deferred<ResourcePicker>& form3,
        Deferred<CatalogueEditor>& form4, Deferred<UnmatchedResources>& form5, Deferred<CountingPreviewWindow>& form6,
        Deferred<CreditHistoryWindow>& form7, Deferred<ClanSummaryWindow>& form8);

    void RefreshLists();
    void ApplyAccessLevel(quint8 level);
    // Staff sign-in: the hashing runs off the window's thread; its outcome is applied on return.
    void Button39Click();
    bool staffSignInRunning() const;

    AppContext& context() { return m_context; }

    QTabWidget* PageControl1;
    MembersTab* membersPage;
    LedgerTab* meritPage;
    TaxTab* taxPage;
    SettingsTab* settingsPage;
    FtpExchange* ftp;
    // The pages made when first shown: asking for one makes its controls.
    CraftsTab* TabSheet4();
    LoansTab* TabSheet5();
    NewsTab* TabSheet6();
    OrdersTab* TabSheet8();
    // The same pages where their controls are made, else null: for what must not make them.
    struct BuiltPages {
        const CraftsTab* crafts;
        const LoansTab* loans;
        const NewsTab* news;
        const OrdersTab* orders;
    };
    BuiltPages builtPages() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void readListsAndTable(bool withTable);
    static constexpr int RestAtLatestMs = 250;
    void watchLists();
    void joinDeferredPages();
    void bindTransfer(Transfer transfer);
    void PageControl1Change(int index);
    void connectSettingsButtons();
    QString geometryFile() const;
    void applyStaffSignIn(bool moderator, bool administrator);

    AppContext& m_context;
    CraftsTab* m_crafts;
    LoansTab* m_loans;
    NewsTab* m_news;
    OrdersTab* m_orders;
    Deferred<CatalogueEditor>* m_catalogueWindow = nullptr;
    Deferred<UnmatchedResources>* m_unmatchedWindow = nullptr;
    Deferred<BackupsWindow> m_backups;
    Deferred<CreditHistoryWindow>* m_creditHistoryWindow = nullptr;
    Deferred<ClanSummaryWindow>* m_clanSummaryWindow = nullptr;
    bool m_shown = false;
    StaffSignInCheck* m_staffCheck;
    std::unique_ptr<UnsavedWork> m_unsaved;
    // The folder listings the lists were last filled from, as listed.
    struct ListedFolders {
        QStringList members, collections, orders;
        bool operator==(const ListedFolders&) const = default;
    };
    ListedFolders m_listed;
    ListedNames m_names; // m_listed sorted as the lists show it
    ListsWatch* m_listsWatch;
};
