#pragma once

#include <QRegion>

class QAbstractItemView;
class QEvent;

// Qt's item views repaint their whole viewport whenever their window is activated or
// deactivated. Only what the style draws from the window's state looks different then: the
// selected items and the one under the pointer (focus moves have events of their own). A
// whole grid repainted for that was a good part of what the user waited for when a window
// opened over the main window.
bool isActivationChange(const QEvent* event);
// The part of `view` that looks different after an activation change, given the visual
// region of its selection.
QRegion activationDependentRegion(const QAbstractItemView& view, const QRegion& selection);
