#include "shell/AccessLevels.h"

#include "core/ProgramState.h"
#include "ui/AvailabilityButton.h"
#include "ui/StringGrid.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

constexpr LevelSwitch On = LevelSwitch::On;
constexpr LevelSwitch Off = LevelSwitch::Off;
constexpr LevelSwitch Kept = LevelSwitch::Kept;

// Looked up under its own tab: the catalogue editor reuses names such as "Button5".
QWidget* ownerOf(QWidget* mainWindow, QWidget* catalogueEditor, const LevelControl& control)
{
    const QString owner = QString::fromLatin1(control.owner);
    if (owner == u"TForm4")
        return catalogueEditor;
    return mainWindow ? mainWindow->findChild<QWidget*>(owner) : nullptr;
}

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

const std::vector<LevelControl>& levelControls()
{
    static const std::vector<LevelControl> controls = {
        // moderator, administrator, ordinary member
        {"TabSheet2", "Button5", On, On, Off},
        {"TabSheet2", "Button6", On, On, Off},
        {"TabSheet2", "Button12", On, On, Off},
        {"TabSheet2", "Button14", On, On, Off},
        {"TabSheet2", "Button62", On, On, Off},
        {"TabSheet3", "Button16", On, On, Kept},
        {"TabSheet3", "Button17", On, On, Kept},
        {"TabSheet3", "Button22", On, On, Kept},
        {"TabSheet3", "Button23", On, On, Kept},
        {"TabSheet3", "Button24", On, On, Off},
        {"TabSheet3", "Button60", On, On, Off},
        {"TabSheet3", "Button61", On, On, Off},
        {"TabSheet3", "Button25", On, On, Kept},
        {"TabSheet3", "Button26", On, On, Off},
        {"TabSheet3", "Button49", On, On, Off},
        {"TabSheet4", "Button27", On, On, Kept},
        {"TabSheet4", "Button28", On, On, Off},
        {"TabSheet4", "Button30", On, On, Kept},
        {"TabSheet4", "Button32", On, On, Kept},
        {"TabSheet5", "Button33", On, On, Kept},
        {"TabSheet5", "Button34", On, On, Kept},
        {"TabSheet5", "Button36", On, On, Kept},
        {"TabSheet5", "Button38", On, On, Off},
        {"TabSheet6", "Button46", On, On, Off},
        {"TabSheet6", "Button48", On, On, Kept},
        {"TabSheet8", "Button55", On, On, Off},
        {"TForm4", "Button2", On, On, Kept},
        {"TForm4", "Button4", On, On, Off},
        // the merit-point table takes edits from moderators only
        {"TabSheet2", "StringGrid1", On, Kept, Off},
        {"TabSheet3", "StringGrid2", On, On, Off},
        {"TabSheet4", "StringGrid3", On, On, Off},
        {"TabSheet5", "StringGrid4", On, On, Off},
        {"TabSheet6", "Memo4", On, On, Off},
    };
    return controls;
}

void ApplyAccessLevel(QWidget* mainWindow, QWidget* catalogueEditor, quint8 level)
{
    for (const LevelControl& control : levelControls()) {
        LevelSwitch wanted;
        switch (level) {
        case AccessLevels::Moderator: wanted = control.moderator; break;
        case AccessLevels::Administrator: wanted = control.administrator; break;
        case AccessLevels::Member: wanted = control.member; break;
        default: return;
        }
        if (wanted == LevelSwitch::Kept)
            continue;
        QWidget* owner = ownerOf(mainWindow, catalogueEditor, control);
        if (!owner)
            continue; // a window not made yet
        QWidget* widget = owner->findChild<QWidget*>(QString::fromLatin1(control.name));
        Q_ASSERT_X(widget, "ApplyAccessLevel", control.name);
        if (widget)
            applySwitch(widget, wanted == LevelSwitch::On);
    }
}
