/*
 * Shows modal boxes and file dialogs and turns what the user did into a return value. A message
 * box gets its buttons, default and cancel answer first and then goes to answered(), which
 * attaches the key handling and blocks until the box closes. That order matters, because the key
 * filter is installed on the buttons present at that moment. The file dialogs share a table of
 * last used folders, kept in memory for as long as the QtDialogs object lives.
 */
#include "ui/Dialogs.h"

#include "ui/Controls.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QMessageBox::Icon toQt(BoxIcon icon)
{
    switch (icon) {
    case BoxIcon::Information:
        return QMessageBox::Information;
    case BoxIcon::Error:
        return QMessageBox::Critical;
    case BoxIcon::Question:
        return QMessageBox::Question;
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The keys of a question box, wherever in the box they arrive (a box shown before the window
// manager activates it holds no focused button): Tab and Shift+Tab go round the buttons,
// Space and Enter press the focused one, Escape presses the box's cancel answer.
class AnswerKeys : public QObject {
public:
    explicit AnswerKeys(QMessageBox& box) : QObject(&box), m_box(box)
    {
        // The text is for reading: were it focusable, it would keep Tab and Space to itself.
        for (QLabel* label : box.findChildren<QLabel*>()) {
            label->setFocusPolicy(Qt::NoFocus);
            // Only the keyboard flags are cleared, so text that the mouse can select stays
            // selectable.
            label->setTextInteractionFlags(
                label->textInteractionFlags() & ~(Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByKeyboard));
        }
        box.installEventFilter(this);
        for (QAbstractButton* button : box.buttons())
            button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sees the event before the box does; returning false lets the box carry on
        // with its own showing.
        if (event->type() == QEvent::Show && watched == &m_box) {
            if (QAbstractButton* first = m_box.defaultButton() ? m_box.defaultButton() : focusedButton())
                first->setFocus(Qt::ActiveWindowFocusReason);
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift is let through for Shift+Tab and the keypad flag for the keypad's Enter.
        // Combinations with Ctrl, Alt or Meta, such as Ctrl+C, keep their usual handling.
        if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
            return false;
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Shift+Tab can arrive as Backtab or as Tab with Shift held; both go backwards. The
            // key is then consumed, or Qt would move the focus a second time.
            step(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier) ? 1 : -1);
            return true;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (QAbstractButton* button = focusedButton()) {
                button->click();
                return true;
            }
            return false;
        case Qt::Key_Escape:
            // Without a cancel button the key is passed on to the box's own Escape handling.
            if (QAbstractButton* cancel = m_box.escapeButton()) {
                cancel->click();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    // In the order the box shows them, left to right.
    QList<QAbstractButton*> shownButtons() const
    {
        // buttons() need not follow the screen order, since the platform's style arranges buttons
        // by role. Positions are read at each step, when the box has been laid out.
        QList<QAbstractButton*> buttons = m_box.buttons();
        std::stable_sort(buttons.begin(), buttons.end(),
            [](const QAbstractButton* a, const QAbstractButton* b) { return a->x() < b->x(); });
        return buttons;
    }

    QAbstractButton* focusedButton() const
    {
        // hasFocus() is true only in the active window; focusWidget() also tells which button
        // would have the focus in a box not yet active. Failing both, the default button counts,
        // then the first one; null comes back only from a box without buttons.
        const QList<QAbstractButton*> buttons = m_box.buttons();
        for (QAbstractButton* button : buttons) {
            if (button->hasFocus() || m_box.focusWidget() == button)
                return button;
        }
        return m_box.defaultButton() ? m_box.defaultButton() : buttons.value(0);
    }

    void step(int direction)
    {
        const QList<QAbstractButton*> buttons = shownButtons();
        if (buttons.isEmpty())
            return;
        const qsizetype at = buttons.indexOf(focusedButton());
        // Adding the size keeps the left side of % from going negative. With three buttons, a step
        // back from 0 gives (0 - 1 + 3) % 3 = 2, and a step on from 2 gives (2 + 1 + 3) % 3 = 0.
        const qsizetype next = (at + direction + buttons.size()) % buttons.size();
        buttons[next]->setFocus(direction > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }

    QMessageBox& m_box;
};

int answered(QMessageBox& box)
{
    // The box is the filter's parent and deletes it, so nothing is freed here.
    new AnswerKeys(box);
    return box.exec();
}

} // namespace

void QtDialogs::message(QWidget* owner, const QString& caption, const QString& text, BoxIcon icon)
{
    QMessageBox box(toQt(icon), caption, text, QMessageBox::Ok, owner);
    answered(box);
}

bool QtDialogs::question(QWidget* owner, const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    // Enter on the untouched box, Escape and closing the window all answer No, so only a
    // deliberate Yes returns true.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return answered(box) == QMessageBox::Yes;
}

int QtDialogs::choose(QWidget* owner, const QString& caption, const QString& text, const QStringList& buttons,
    int defaultIndex)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, owner);
    QList<QAbstractButton*> made;
    for (const QString& button : buttons)
        made.append(box.addButton(button, QMessageBox::AcceptRole));
    // An index outside the list leaves the box without a default or cancel button. The cast holds
    // because addButton made these as QPushButton.
    if (defaultIndex >= 0 && defaultIndex < made.size()) {
        box.setDefaultButton(static_cast<QPushButton*>(made[defaultIndex]));
        box.setEscapeButton(made[defaultIndex]);
    }
    answered(box);
    // For added buttons exec() returns no usable index, so the pressed button is looked up. With
    // three buttons and `defaultIndex` 1, the last button gives 2 and Escape gives 1; no pressed
    // button gives -1, replaced by `defaultIndex`.
    const int chosen = int(made.indexOf(box.clickedButton()));
    return chosen < 0 ? defaultIndex : chosen;
}

SaveAnswer QtDialogs::askToSave(QWidget* owner, const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, owner);
    QPushButton* save = box.addButton(QStringLiteral("Сохранить"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("Не сохранять"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    answered(box);
    // Whatever is not clearly Save or Discard ends as Cancel, so closing the box never loses work.
    if (box.clickedButton() == save)
        return SaveAnswer::Save;
    if (box.clickedButton() == discard)
        return SaveAnswer::Discard;
    return SaveAnswer::Cancel;
}

std::optional<QString> QtDialogs::inputText(QWidget* owner, const QString& caption, const QString& prompt,
    const QString& initial, bool masked)
{
    // Our own box rather than QInputDialog, which keeps its field to itself: a masked field shows "*".
    QDialog dialog(owner);
    dialog.setWindowTitle(caption);
    // The dialog owns the controls made below and deletes them when the function returns.
    auto* field = new QLineEdit(initial, &dialog);
    field->setMinimumWidth(250);
    if (masked)
        maskWithStars(field);
    auto* label = new QLabel(prompt, &dialog);
    label->setBuddy(field);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(field);
    layout->addWidget(buttons);
    // Nothing means cancelled; OK on an empty field returns an empty string, which callers can
    // tell apart.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return field->text();
}

QString QtDialogs::openFileName(QWidget* owner, const QString& dialogName)
{
    const QString file = QFileDialog::getOpenFileName(owner, QString(), folderOf(dialogName));
    remember(dialogName, file);
    return file;
}

QString QtDialogs::saveFileName(QWidget* owner, const QString& dialogName)
{
    const QString file = QFileDialog::getSaveFileName(owner, QString(), folderOf(dialogName));
    remember(dialogName, file);
    return file;
}

QString QtDialogs::folderOf(const QString& dialogName) const
{
    // A name not used yet gives an empty folder, and Qt then chooses where to start.
    return m_lastFolders.value(dialogName);
}

void QtDialogs::remember(const QString& dialogName, const QString& file)
{
    // A cancelled dialog gives an empty name, which must not replace the remembered folder.
    if (!file.isEmpty())
        m_lastFolders.insert(dialogName, QFileInfo(file).absolutePath());
}
