/*
 * Pairs the controls of two tabs with the rule each follows at a given access level, and hands the
 * pairs to the general followLevels together with the tab and the program state.
 */
#include "shell/AccessLevels.h"

#include "ledgers/view/LedgerTab.h"
#include "tax/view/TaxTab.h"
#include "ui/AvailabilityButton.h"
#include "ui/LevelSwitches.h"
#include "ui/StringGrid.h"

#include <QPushButton>

void followLevels(ProgramState& state, LedgerTab& ledger)
{
    // The control pointers are read as this list is built, so they must already be set; the main
    // window calls from whenBuilt for that reason.
    followLevels(state, &ledger,
        {
            {ledger.addRowButton, StaffOnly},
            {ledger.deleteRowButton, StaffOnly},
            {ledger.saveButton, StaffOnly},
            {ledger.uploadButton, StaffOnly},
            {ledger.creditHistoryButton, StaffOnly},
            // the merit-point table takes edits from moderators only
            {ledger.meritGrid, {LevelSwitch::On, LevelSwitch::Kept, LevelSwitch::Off}},
        });
}

void followLevels(ProgramState& state, TaxTab& tax)
{
    // Uploading, counting and the grid itself are StaffOnly here, while clearing, saving,
    // importing and changing the members are StaffOrKept.
    followLevels(state, &tax,
        {
            {tax.clearButton, StaffOrKept},
            {tax.saveButton, StaffOrKept},
            {tax.importButton, StaffOrKept},
            {tax.fillMembersButton, StaffOrKept},
            {tax.countButton, StaffOnly},
            {tax.previewButton, StaffOnly},
            {tax.undoCountButton, StaffOnly},
            {tax.clanSummaryButton, StaffOnly},
            {tax.removeMemberButton, StaffOrKept},
            {tax.uploadAllButton, StaffOnly},
            {tax.uploadSelectedButton, StaffOnly},
            {tax.handInGrid, StaffOnly},
        });
}
