/*
 * The view calls createEditor for a combo box of the row's choices, setEditorData to show the pick
 * the model holds, and setModelData to write the shown index back through the model's setData.
 * eventFilter sees the box's keys before the box does and turns Enter into a commit followed by a
 * close.
 */
#include "merge/view/ChoiceDelegate.h"

#include "merge/view/ConflictTableModel.h"

#include <QComboBox>
#include <QKeyEvent>

QWidget* ChoiceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("ChoiceBox"));
    box->addItems(index.data(ConflictTableModel::ChoiceTextsRole).toStringList());
    box->setFrame(false);
    return box;
}

void ChoiceDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = static_cast<QComboBox*>(editor);
    // A row without a pick gives NoPick, -1, which the combo box shows as no selection, so opening
    // the list suggests no choice.
    box->setCurrentIndex(index.data(Qt::EditRole).toInt());
}

void ChoiceDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const int shown = static_cast<QComboBox*>(editor)->currentIndex();
    if (shown >= 0) // an editor opened and left on no choice takes none
        model->setData(index, shown, Qt::EditRole);
}

bool ChoiceDelegate::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<QComboBox*>(watched);
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}
