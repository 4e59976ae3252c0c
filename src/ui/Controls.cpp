/*
 * Makes the windows' controls with shared defaults and arranges them in layouts. Each make
 * function sets the object name and hands ownership to the Qt parent, so callers keep a plain
 * pointer and do not delete it. The layout functions at the end place fields the caller has
 * already made; the two captioned ones get their labels from makeLabel, which ties each label to
 * its field. Nothing is remembered between calls.
 */
#include "ui/Controls.h"

#include "ui/ListBox.h"
#include "ui/ModelListBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

void setBold(QWidget* widget, bool bold)
{
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, bool bold)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter presses the focused button, as Space does.
    button->setAutoDefault(true);
    if (bold)
        setBold(button);
    return button;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, QWidget* buddy)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QLineEdit* makeEdit(QWidget* parent, const QString& name, bool masked)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (masked)
        maskWithStars(edit);
    return edit;
}

void maskWithStars(QLineEdit* edit)
{
    // 42 is the character code of "*". The style sheet set here replaces one the field already
    // had.
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

void setReadOnlyText(QLineEdit* edit, bool readOnly)
{
    edit->setReadOnly(readOnly);
    edit->setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
}

void setReadOnlyText(QPlainTextEdit* memo, bool readOnly)
{
    memo->setReadOnly(readOnly);
    memo->setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
}

QComboBox* makeComboBox(QWidget* parent, const QString& name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    // setEditable comes first: it creates the line edit and its completer, which
    // setCompleter(nullptr) then removes. NoInsert keeps text confirmed with Enter from being
    // added to the list.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    // Sized for a typical name rather than by measuring every item: the member lists hold
    // thousands, and measuring them all held up the first frame.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(ComboBoxContentsLength);
    return combo;
}

ListBox* makeListBox(QWidget* parent, const QString& name)
{
    auto* list = new ListBox(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list measures one item and uses that size for the rest, so the items must be equally
    // high.
    list->setUniformItemSizes(true);
    list->setMinimumSize(120, 80);
    return list;
}

ModelListBox* makeModelListBox(QWidget* parent, const QString& name, QAbstractItemModel* model)
{
    auto* list = new ModelListBox(parent);
    list->setObjectName(name);
    list->setMinimumSize(120, 80);
    list->setModel(model);
    return list;
}

QPlainTextEdit* makeMemo(QWidget* parent, const QString& name)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    // Tab moves on, as in every other field; a tab character in a text is never wanted here.
    memo->setTabChangesFocus(true);
    return memo;
}

QCheckBox* makeCheckBox(QWidget* parent, const QString& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QGroupBox* makeGroupBox(QWidget* parent, const QString& name, const QString& caption)
{
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(name);
    return group;
}

void layOutTableTab(QWidget* tab, QLabel* gridLabel, QWidget* grid, const QList<QWidget*>& column)
{
    auto* left = new QVBoxLayout;
    left->addWidget(gridLabel);
    left->addWidget(grid, 1);
    auto* right = new QVBoxLayout;
    for (QWidget* widget : column)
        right->addWidget(widget);
    // Takes the spare height, which would otherwise spread the column's widgets apart.
    right->addStretch(1);
    auto* layout = new QHBoxLayout(tab);
    layout->addLayout(left, 1);
    layout->addLayout(right);
}

int stackCaptioned(QGridLayout* grid, const QList<CaptionedField>& fields, int row)
{
    // A field uses two rows: from row 0, two fields put their captions in rows 0 and 2 and
    // themselves in 1 and 3, and 4 is returned.
    for (const CaptionedField& each : fields) {
        grid->addWidget(makeLabel(grid->parentWidget(), each.labelName, each.caption, each.field), row++, 0);
        grid->addWidget(each.field, row++, 0);
    }
    return row;
}

int rowsCaptioned(QGridLayout* grid, const QList<CaptionedField>& fields, int row)
{
    // The row moves on only after the field is placed, so caption and field share it: from row 4,
    // two fields fill rows 4 and 5, and 6 is returned. An empty list returns `row` unchanged.
    for (const CaptionedField& each : fields) {
        grid->addWidget(makeLabel(grid->parentWidget(), each.labelName, each.caption, each.field), row, 0);
        grid->addWidget(each.field, row++, 1);
    }
    return row;
}
