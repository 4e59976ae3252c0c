#include "shell/AccessLevels.h"

#include "ledgers/view/LedgerTab.h"
#include "tax/view/TaxTab.h"
#include "ui/AvailabilityButton.h"
#include "ui/LevelSwitches.h"
#include "ui/StringGrid.h"

#include <QPushButton>

void followLevels(ProgramState& state, LedgerTab& ledger, TaxTab& tax)
{
    followLevels(state, &ledger,
        {
            {ledger.Button5, StaffOnly},
            {ledger.Button6, StaffOnly},
            {ledger.Button12, StaffOnly},
            {ledger.Button14, StaffOnly},
            {ledger.Button62, StaffOnly},
            // the merit-point table takes edits from moderators only
            {ledger.StringGrid1, {LevelSwitch::On, LevelSwitch::Kept, LevelSwitch::Off}},
        });
    followLevels(state, &tax,
        {
            {tax.Button16, StaffOrKept},
            {tax.Button17, StaffOrKept},
            {tax.Button22, StaffOrKept},
            {tax.Button23, StaffOrKept},
            {tax.Button24, StaffOnly},
            {tax.Button60, StaffOnly},
            {tax.Button61, StaffOnly},
            {tax.Button25, StaffOrKept},
            {tax.Button26, StaffOnly},
            {tax.Button49, StaffOnly},
            {tax.StringGrid2, StaffOnly},
        });
}
