/*
 * Implements the program's message, question, input and file boxes with Qt's modal dialogs. Each
 * call blocks in exec or in a static QFileDialog function until the user answers, then returns the
 * answer as a plain value. The file dialogs also share a table of last used folders, read before a
 * dialog opens and updated after a file is chosen.
 */
#include "ui/Dialogs.h"

#include "ui/Controls.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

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
    // None leaves the switch and gets the same result as a value outside the enum.
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void QtDialogs::message(QWidget* owner, const QString& caption, const QString& text, BoxIcon icon)
{
    QMessageBox box(toQt(icon), caption, text, QMessageBox::Ok, owner);
    box.exec();
}

bool QtDialogs::question(QWidget* owner, const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    // Enter on the untouched box answers No, and closing it counts as No too, so Yes takes a
    // deliberate choice.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

int QtDialogs::choose(QWidget* owner, const QString& caption, const QString& text, const QStringList& buttons,
    int defaultIndex)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, owner);
    QList<QAbstractButton*> made;
    for (const QString& button : buttons)
        made.append(box.addButton(button, QMessageBox::AcceptRole));
    // With an index outside the list the box gets no default or escape button from here.
    if (defaultIndex >= 0 && defaultIndex < made.size()) {
        box.setDefaultButton(static_cast<QPushButton*>(made[defaultIndex]));
        // Closing the box then counts as pressing the default button: with three buttons and
        // default 1, Escape returns 1.
        box.setEscapeButton(made[defaultIndex]);
    }
    box.exec();
    // For buttons added by caption the result of exec is not an index, so the pressed one is
    // looked up in the order of adding.
    const int chosen = int(made.indexOf(box.clickedButton()));
    // When no listed button was pressed, the caller gets its defaultIndex back unchanged, even one
    // outside the list.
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
    box.exec();
    if (box.clickedButton() == save)
        return SaveAnswer::Save;
    if (box.clickedButton() == discard)
        return SaveAnswer::Discard;
    // Anything but the first two buttons counts as Cancel, so an unclear answer never discards
    // work.
    return SaveAnswer::Cancel;
}

std::optional<QString> QtDialogs::inputText(QWidget* owner, const QString& caption, const QString& prompt,
    const QString& initial, bool masked)
{
    // Our own box rather than QInputDialog, which keeps its field to itself: a masked field shows "*".
    QDialog dialog(owner);
    dialog.setWindowTitle(caption);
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
    // Cancelling gives nullopt, while OK on an empty field gives an empty string; callers can tell
    // the two apart.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return field->text();
}

QString QtDialogs::openFileName(QWidget* owner, const QString& dialogName)
{
    // The first time a name is used no folder is stored, and the empty string leaves the starting
    // place to Qt.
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
    return m_lastFolders.value(dialogName);
}

void QtDialogs::remember(const QString& dialogName, const QString& file)
{
    // A cancelled dialog gives an empty name and keeps the folder remembered earlier. Folders are
    // stored by dialog name, so SaveDialog1 and OpenDialog1 do not affect each other.
    if (!file.isEmpty())
        m_lastFolders.insert(dialogName, QFileInfo(file).absolutePath());
}
