#pragma once

#include "core/ProgramFolder.h"
#include "members/MainCaptions.h"

#include <QMainWindow>

#include <memory>

class AppContext;
class CraftsTab;
class FtpExchange;
class LedgerTab;
class LoansTab;
class MembersTab;
class NewsTab;
class OrdersTab;
class QTabWidget;
class SettingsTab;
class StaffSignInCheck;
class TaxTab;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class BackupsWindow;
class UnsavedWork;
class TForm6;
class TForm7;


// The main window: owns the program state and composes one class per tab.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(AppContext& context); // FormCreate runs here
    ~TForm1() override;

    // The secondary windows, made after the main window, as at start-up.
    void attachWindows(TForm2* form2, TForm3* form3, TForm4* form4, TForm5* form5, TForm6* form6, TForm7* form7);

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
    void PageControl1Change(int index);
    void connectSettingsButtons();
    QString geometryFile() const;
    void applyStaffSignIn(bool moderator, bool administrator);

    AppContext& m_context;
    TForm2* m_form2 = nullptr;
    TForm3* m_form3 = nullptr;
    TForm4* m_form4 = nullptr;
    TForm5* m_form5 = nullptr;
    BackupsWindow* m_backups = nullptr;
    TForm7* m_form7 = nullptr;
    bool m_shown = false;
    StaffSignInCheck* m_staffCheck;
    std::unique_ptr<UnsavedWork> m_unsaved;
    FolderListings m_listings;
};
