#pragma once

#include "core/ProgramState.h"

#include <vector>

class QWidget;

inline constexpr LevelRule StaffOnly = {LevelSwitch::On, LevelSwitch::On, LevelSwitch::Off};
inline constexpr LevelRule StaffOrKept = {LevelSwitch::On, LevelSwitch::On, LevelSwitch::Kept};

// One control switched by the level: a button (enabled), a grid (cell editing) or the news
// text (editable).
struct LevelControl {
    QWidget* control;
    LevelRule rule;
};

// Switches the controls as the levels applied so far left them, then at every level applied
// while `owner` lives.
void followLevels(ProgramState& state, QWidget* owner, std::vector<LevelControl> controls);
