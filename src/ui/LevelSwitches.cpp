/*
 * Switches controls on and off by the level applied to the program state. followLevels first
 * brings each control to what its rule has already settled, then repeats this on every
 * levelApplied signal; both go through applySwitch.
 */
#include "ui/LevelSwitches.h"

#include "ui/AvailabilityButton.h"
#include "ui/StringGrid.h"

#include <QPlainTextEdit>
#include <QWidget>

namespace {

void applySwitch(QWidget* widget, bool on)
{
    // Grids and text boxes stay enabled when off, so their contents can still be scrolled and
    // read.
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

void followLevels(ProgramState& state, QWidget* owner, std::vector<LevelControl> controls)
{
    for (const LevelControl& each : controls) {
        if (const std::optional<bool> on = state.switchedOn(each.rule))
            applySwitch(each.control, *on);
    }
    // Moves the controls into the handler, so the loop above must run first.
    QObject::connect(&state, &ProgramState::levelApplied, owner, [controls = std::move(controls)](quint8 level) {
        for (const LevelControl& each : controls) {
            const LevelSwitch wanted = each.rule.at(level);
            if (wanted != LevelSwitch::Kept)
                applySwitch(each.control, wanted == LevelSwitch::On);
        }
    });
}
