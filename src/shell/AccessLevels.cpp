#include "shell/AccessLevels.h"

#include "catalogue/view/CatalogueEditor.h"
#include "core/ProgramState.h"
#include "ledgers/view/CraftsTab.h"
#include "ledgers/view/LedgerTab.h"
#include "ledgers/view/LoansTab.h"
#include "ledgers/view/NewsTab.h"
#include "orders/view/OrdersTab.h"
#include "shell/MainWindow.h"
#include "tax/view/TaxTab.h"
#include "ui/AvailabilityButton.h"
#include "ui/StringGrid.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

namespace {

constexpr LevelSwitch On = LevelSwitch::On;
constexpr LevelSwitch Off = LevelSwitch::Off;
constexpr LevelSwitch Kept = LevelSwitch::Kept;

// moderator, administrator, ordinary member
constexpr LevelRule Staff = {On, On, Off};
constexpr LevelRule StaffOrKept = {On, On, Kept};

void applySwitch(QWidget* widget, bool on)
{
    if (auto* grid = qobject_cast<StringGrid*>(widget))
        grid->setEditingEnabled(on);
    else if (auto* button = qobject_cast<AvailabilityButton*>(widget))
        button->setAllowed(on);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        memo->setReadOnly(!on);
    else
        widget->setEnabled(on);
}

} // namespace

std::vector<LevelControl> levelControls(const MainWindow& mainWindow, const CatalogueEditor* catalogueEditor)
{
    const LedgerTab* ledger = mainWindow.TabSheet2;
    const TaxTab* tax = mainWindow.TabSheet3;
    const MainWindow::BuiltPages pages = mainWindow.builtPages();
    std::vector<LevelControl> controls = {
        {ledger->Button5, Staff},
        {ledger->Button6, Staff},
        {ledger->Button12, Staff},
        {ledger->Button14, Staff},
        {ledger->Button62, Staff},
        {tax->Button16, StaffOrKept},
        {tax->Button17, StaffOrKept},
        {tax->Button22, StaffOrKept},
        {tax->Button23, StaffOrKept},
        {tax->Button24, Staff},
        {tax->Button60, Staff},
        {tax->Button61, Staff},
        {tax->Button25, StaffOrKept},
        {tax->Button26, Staff},
        {tax->Button49, Staff},
        // the merit-point table takes edits from moderators only
        {ledger->StringGrid1, {On, Kept, Off}},
        {tax->StringGrid2, Staff},
    };
    if (const CraftsTab* crafts = pages.crafts)
        controls.insert(controls.end(), {
                                            {crafts->Button27, StaffOrKept},
                                            {crafts->Button28, Staff},
                                            {crafts->Button30, StaffOrKept},
                                            {crafts->Button32, StaffOrKept},
                                            {crafts->StringGrid3, Staff},
                                        });
    if (const LoansTab* loans = pages.loans)
        controls.insert(controls.end(), {
                                            {loans->Button33, StaffOrKept},
                                            {loans->Button34, StaffOrKept},
                                            {loans->Button36, StaffOrKept},
                                            {loans->Button38, Staff},
                                            {loans->StringGrid4, Staff},
                                        });
    if (const NewsTab* news = pages.news)
        controls.insert(controls.end(), {{news->Button46, Staff}, {news->Button48, StaffOrKept}, {news->Memo4, Staff}});
    if (const OrdersTab* orders = pages.orders)
        controls.push_back({orders->Button55, Staff});
    if (catalogueEditor) {
        controls.push_back({catalogueEditor->Button2, StaffOrKept});
        controls.push_back({catalogueEditor->Button4, Staff});
    }
    return controls;
}

void ApplyAccessLevel(const std::vector<LevelControl>& controls, quint8 level)
{
    for (const LevelControl& control : controls) {
        LevelSwitch wanted;
        switch (level) {
        case AccessLevels::Moderator:
            wanted = control.rule.moderator;
            break;
        case AccessLevels::Administrator:
            wanted = control.rule.administrator;
            break;
        case AccessLevels::Member:
            wanted = control.rule.member;
            break;
        default:
            return;
        }
        if (wanted != LevelSwitch::Kept)
            applySwitch(control.control, wanted == LevelSwitch::On);
    }
}
