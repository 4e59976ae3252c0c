#pragma once

#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class ListBox;
class QAbstractItemModel;
class ModelListBox;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// Small factories that give every control its name, caption and caption label in one place.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, bool bold = false);
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, QWidget* buddy = nullptr);
QLineEdit* makeEdit(QWidget* parent, const QString& name, bool masked = false);
// Every typed character shows as "*".
void maskWithStars(QLineEdit* edit);
// A read-only text can still be selected with the mouse, but Tab passes it by.
void setReadOnlyText(QLineEdit* edit, bool readOnly);
void setReadOnlyText(QPlainTextEdit* memo, bool readOnly);
// Room for this many characters, whatever the items; wider only when the layout gives it.
constexpr int ComboBoxContentsLength = 16;
QComboBox* makeComboBox(QWidget* parent, const QString& name);
ListBox* makeListBox(QWidget* parent, const QString& name);
// A list box over `model`, shared with whatever else shows it.
ModelListBox* makeModelListBox(QWidget* parent, const QString& name, QAbstractItemModel* model);
QPlainTextEdit* makeMemo(QWidget* parent, const QString& name);
QCheckBox* makeCheckBox(QWidget* parent, const QString& name, const QString& caption);
QGroupBox* makeGroupBox(QWidget* parent, const QString& name, const QString& caption);

void setBold(QWidget* widget, bool bold = true);

// A table tab: the grid under its caption on the left, taking the space; the entry controls
// and buttons stacked on the right, at the top.
void layOutTableTab(QWidget* tab, QLabel* gridLabel, QWidget* grid, const QList<QWidget*>& column);

// A field with the caption label made for it (as its buddy) by the layouts below.
struct CaptionedField {
    QString labelName;
    QString caption;
    QWidget* field;
};
// Each caption above its field, down column 0 of `grid` from `row`; labels belong to the
// grid's widget. Returns the next free row.
int stackCaptioned(QGridLayout* grid, const QList<CaptionedField>& fields, int row = 0);
// Each caption in column 0 beside its field in column 1, one row each, from `row`.
int rowsCaptioned(QGridLayout* grid, const QList<CaptionedField>& fields, int row = 0);
