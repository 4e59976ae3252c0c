/*
 * Wires keyboard habits onto existing widgets through Qt signals and shortcuts, keeping no state
 * of its own. Buttons are pressed with click(), so whatever is connected to their clicked signal
 * does the work. The page switching goes through onKeys, which binds several keystrokes to one
 * action for the whole window.
 */
#include "ui/Keyboard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QTabWidget>

void setTabOrderChain(const QList<QWidget*>& widgets)
{
    // Starts at 1 because each widget is paired with the one before it; a list of none or one sets
    // nothing.
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

void pressOnEnter(QLineEdit* field, QAbstractButton* button)
{
    QObject::connect(field, &QLineEdit::returnPressed, button, [button] {
        if (button->isEnabled())
            button->click();
    });
}

void closeOnEscape(QWidget* window)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
}

void removeOnDelete(QAbstractItemView* list, QAbstractButton* removeButton)
{
    auto* shortcut = new QShortcut(QKeySequence(QKeySequence::Delete), list);
    // Fires only while the list itself has the focus, so Delete typed into another field still
    // edits text there.
    shortcut->setContext(Qt::WidgetShortcut);
    // The button is the connection's context, so the captured pointer is never used after the
    // button is destroyed.
    QObject::connect(shortcut, &QShortcut::activated, removeButton, [removeButton] {
        if (removeButton->isEnabled())
            removeButton->click();
    });
}

namespace {

void onKeys(QWidget* window, const QList<QKeySequence>& keys, const std::function<void()>& action)
{
    auto* shortcut = new QShortcut(window);
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, action);
    // A keyboard map can offer one keystroke as several of these keys (X gives Ctrl+Shift+Tab as
    // Ctrl+Shift+Backtab, Ctrl+Shift+Tab and Ctrl+Backtab); Qt calls that ambiguous and
    // delivers it once, and every one of them means the same here.
    QObject::connect(shortcut, &QShortcut::activatedAmbiguously, window, action);
}

} // namespace

void switchPagesFromAnywhere(QWidget* window, QTabWidget* pages)
{
    const auto step = [pages](int by) {
        const int count = pages->count();
        // Without pages the remainder would divide by zero. Adding count keeps a step back from
        // going negative: from page 0 of 3, (0 - 1 + 3) % 3 gives 2.
        if (count > 0)
            pages->setCurrentIndex((pages->currentIndex() + by + count) % count);
    };
    onKeys(window, {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, [step] { step(1); });
    onKeys(window,
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
            QKeySequence(Qt::CTRL | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
        [step] { step(-1); });
}
