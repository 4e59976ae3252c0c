#pragma once

#include <QRect>
#include <QString>

class QWidget;

// A secondary window is owned by the main window, not only its child: on X11 only a dialog's
// type sets WM_TRANSIENT_FOR, which keeps it above its owner as an owned window is on Windows.
// It keeps the buttons of a plain window.
inline constexpr Qt::WindowFlags OwnedWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

// A secondary window shown over its owner, the main window: centred on it when it opens,
// kept whole on the owner's screen, raised and active.
void showOwnedWindow(QWidget* window);

// The rectangle moved (and, when larger, shrunk) to lie inside `area`.
QRect keptInside(QRect rect, const QRect& area);

// A window of `size` beside `owner` (both frames) within `area`: on the side with more room,
// top to top, narrowed to that room but not below `leastWidth`; only what still does not fit
// overlaps the owner.
QRect besideOwner(QSize size, int leastWidth, const QRect& owner, const QRect& area);
// Places a window that is not shown yet beside its owner, the main window, so that both are
// read at once, narrowed no further than its minimum size; centred as showOwnedWindow does
// when the owner is not shown.
void placeBesideOwner(QWidget* window);

// The main window's size and position between runs, in a small file of its own beside the
// executable: the program is portable and keeps nothing in the system. A file that cannot be
// read, is too large or holds no placement leaves the window where it is; a failed save
// leaves the old file.
void restoreWindowGeometry(QWidget* window, const QString& file);
void saveWindowGeometry(const QWidget* window, const QString& file);
