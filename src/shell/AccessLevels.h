#pragma once

#include <QtGlobal>

#include <vector>

class QWidget;

// What a rights level does to one control.
enum class LevelSwitch { On, Off, Kept };

// One control switched by the level: a button (enabled), a grid (cell editing) or the news
// text (editable), found by its name on its tab of the main window or in the catalogue editor.
struct LevelControl {
    const char* owner; // the tab's name, or "TForm4"
    const char* name;
    LevelSwitch moderator;
    LevelSwitch administrator;
    LevelSwitch member;
};

const std::vector<LevelControl>& levelControls();

// Switches the controls of the table for a rights level; any other value changes nothing.
void ApplyAccessLevel(QWidget* mainWindow, QWidget* catalogueEditor, quint8 level);
