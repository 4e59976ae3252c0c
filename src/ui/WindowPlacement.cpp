#include "ui/WindowPlacement.h"

#include "core/Failure.h"
#include "core/FileReading.h"
#include "core/SafeWrite.h"
#include "core/WindowPlacementFile.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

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

namespace {

// Centred on the owner, kept whole on its screen.
void placeOverOwner(QWidget* window)
{
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    // The layout decides the final size; placed before showing, the window does not jump.
    if (window->layout())
        window->layout()->activate();
    const QSize size = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(owner ? owner->frameGeometry().center() : screen->availableGeometry().center());
    placed = keptInside(placed, screen->availableGeometry());
    window->resize(placed.size());
    window->move(placed.topLeft());
}

} // namespace

QRect besideOwner(QSize size, int leastWidth, const QRect& owner, const QRect& area)
{
    const int roomRight = area.right() - owner.right();
    const int roomLeft = owner.left() - area.left();
    const bool onRight = roomRight >= roomLeft;
    const int width = std::max(std::min(size.width(), onRight ? roomRight : roomLeft), std::min(leastWidth, size.width()));
    QRect placed(QPoint(0, 0), QSize(width, size.height()));
    placed.moveTop(owner.top());
    if (onRight)
        placed.moveLeft(owner.right() + 1);
    else
        placed.moveRight(owner.left() - 1);
    return keptInside(placed, area);
}

void placeBesideOwner(QWidget* window)
{
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible()) {
        placeOverOwner(window);
        return;
    }
    if (window->layout())
        window->layout()->activate();
    const QSize size = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    // The window's frame is not known before it shows: the owner's is the best guess.
    const QSize frame = owner->frameGeometry().size() - owner->size();
    const QRect placed =
        besideOwner(size + frame, window->minimumSizeHint().expandedTo(window->minimumSize()).width() + frame.width(),
            owner->frameGeometry(), owner->screen()->availableGeometry());
    window->resize(placed.size() - frame);
    window->move(placed.topLeft());
}

void showOwnedWindow(QWidget* window)
{
    if (!window->isVisible())
        placeOverOwner(window);
    window->show();
    window->raise();
    window->activateWindow();
}

void restoreWindowGeometry(QWidget* window, const QString& file)
{
    QByteArray text;
    try {
        text = readWholeFile(file, OpenErrors::Stream, FileBounds::WindowPlacement);
    } catch (const Failure&) {
        return; // only this program writes the file: no box at start, the window keeps its default place
    }
    const QByteArray geometry = geometryInIni(text);
    if (isWholeGeometry(geometry))
        window->restoreGeometry(geometry); // Qt brings a window from a lost screen back onto one
}

void saveWindowGeometry(const QWidget* window, const QString& file)
{
    try {
        replaceFile(file, iniWithGeometry(window->saveGeometry()));
    } catch (const Failure&) {
        // The program is closing: the placement is not worth a box, and the old file stands.
    }
}
