/*
 * Sizes a secondary window, centres it on its owner and pushes it inside the screen before it is
 * shown; the main window's geometry is kept in an INI file as the bytes Qt itself produces.
 */
#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>

namespace {
const QString GeometryKey = QStringLiteral("MainWindow/geometry");
}

QRect keptInside(QRect rect, const QRect& area)
{
    rect.setWidth(std::min(rect.width(), area.width()));
    rect.setHeight(std::min(rect.height(), area.height()));
    // The size is cut first, since clamp needs an upper bound no lower than its lower one. QRect's
    // right() is left + width - 1, hence the + 1: in an area from 0 to 1919, a 300 wide rectangle
    // starts at 1620 at most.
    rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() - rect.width() + 1));
    rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() - rect.height() + 1));
    return rect;
}

void showOwnedWindow(QWidget* window)
{
    // A window already on screen keeps its place and is only raised.
    if (!window->isVisible()) {
        const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        // The layout decides the final size; placed before showing, the window does not jump.
        if (window->layout())
            window->layout()->activate();
        // Qt sets WA_Resized once a window is given a size, so a reopened window keeps its own.
        const QSize size = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
        QRect placed(QPoint(0, 0), size);
        placed.moveCenter(owner ? owner->frameGeometry().center() : screen->availableGeometry().center());
        placed = keptInside(placed, screen->availableGeometry());
        window->resize(placed.size());
        window->move(placed.topLeft());
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void restoreWindowGeometry(QWidget* window, const QString& file)
{
    const QSettings settings(file, QSettings::IniFormat);
    const QByteArray geometry = settings.value(GeometryKey).toByteArray();
    if (!geometry.isEmpty())
        window->restoreGeometry(geometry); // Qt brings a window from a lost screen back onto one
}

void saveWindowGeometry(const QWidget* window, const QString& file)
{
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(GeometryKey, window->saveGeometry());
}
