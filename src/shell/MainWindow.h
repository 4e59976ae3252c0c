#pragma once

#include "core/ProgramFolder.h"
#include "members/MainCaptions.h"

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
class CreditHistoryWindow;


// The main window: owns the program state and composes one class per tab.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppContext& context); // FormCreate runs here
    ~MainWindow() override;

    // The secondary windows, made after the main window, as at start-up.
    void attachWindows(CreateAccountWindow* form2, ResourcePicker* form3, CatalogueEditor* form4,
        UnmatchedResources* form5, CountingPreviewWindow* form6, CreditHistoryWindow* form7);

    void RefreshLists();
    void ApplyAccessLevel(quint8 level);
    // Staff sign-in: the hashing runs off the window's thread; its outcome is applied on return.
    void Button39Click();
    bool staffSignInRunning() const;

    AppContext& context() { return m_context; }

    QTabWidget* PageControl1;
    MembersTab* TabSheet1;
    LedgerTab* TabSheet2;
    TaxTab* TabSheet3;
    CraftsTab* TabSheet4;
    LoansTab* TabSheet5;
    NewsTab* TabSheet6;
    SettingsTab* TabSheet7;
    OrdersTab* TabSheet8;
    FtpExchange* IdFTP1;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void fillLists();
    void PageControl1Change(int index);
    void connectSettingsButtons();
    QString geometryFile() const;
    void applyStaffSignIn(bool moderator, bool administrator);

    AppContext& m_context;
    CreateAccountWindow* m_form2 = nullptr;
    ResourcePicker* m_form3 = nullptr;
    CatalogueEditor* m_form4 = nullptr;
    UnmatchedResources* m_form5 = nullptr;
    BackupsWindow* m_backups = nullptr;
    CreditHistoryWindow* m_form7 = nullptr;
    bool m_shown = false;
    StaffSignInCheck* m_staffCheck;
    std::unique_ptr<UnsavedWork> m_unsaved;
    // The folder listings the lists were last filled from, as listed.
    struct ListedFolders {
        QStringList members, collections, orders;
        bool operator==(const ListedFolders&) const = default;
    };
    ListedFolders m_listed;
    ListsWatch* m_listsWatch;
};
