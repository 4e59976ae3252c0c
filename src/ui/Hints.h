#pragma once

#include <QString>

class QApplication;
class QWidget;

namespace HintSettings {
constexpr int ShowDelayMs = 10;
constexpr int HideAfterMs = 7000;
}

// Application-wide hints: lime green, shown 10 ms after the pointer rests, hidden after 7 s.
void installHintSettings(QApplication& application);

// A control's hint. A hint that is not shown is kept on the control but never pops up.
void setHint(QWidget* widget, const QString& text, bool shown = true);
QString hintOf(const QWidget* widget);
