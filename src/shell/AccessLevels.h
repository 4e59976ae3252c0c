#pragma once

#include <QtGlobal>

#include <vector>

class CatalogueEditor;
class MainWindow;
class QWidget;

// What a rights level does to one control.
enum class LevelSwitch { On, Off, Kept };

struct LevelRule {
    LevelSwitch moderator;
    LevelSwitch administrator;
    LevelSwitch member;
};

// One control switched by the level: a button (enabled), a grid (cell editing) or the news
// text (editable).
struct LevelControl {
    QWidget* control;
    LevelRule rule;
};

// Every switched control of the main window's tabs and of the catalogue editor, as far as they are made.
std::vector<LevelControl> levelControls(const MainWindow& mainWindow, const CatalogueEditor* catalogueEditor);

// Switches the controls for a rights level; any other value changes nothing.
void ApplyAccessLevel(const std::vector<LevelControl>& controls, quint8 level);
