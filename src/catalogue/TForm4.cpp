/*
 * Builds a window for editing a catalogue: two edits and a column of buttons on the left, the list
 * of names on the right, and a second list for the values that stays hidden. The constructor makes
 * the widgets, arranges them and then sets the starting state of the buttons.
 */
#include "catalogue/TForm4.h"

#include "ui/AppContext.h"
#include "ui/Controls.h"
#include "ui/Hints.h"
#include "ui/StatusLabel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

TForm4::TForm4(AppContext& context, QWidget* parent) : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("Список ресов"));

    Edit1 = makeEdit(this, QStringLiteral("Edit1"));
    Edit2 = makeEdit(this, QStringLiteral("Edit2"));
    // Each label is handed its edit, so the edits have to exist by now.
    Label1 = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Название ресурса"), Edit1);
    Label2 = makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Количество КП"), Edit2);
    ListBox1 = makeListBox(this, QStringLiteral("ListBox1"));
    ListBox2 = makeListBox(this, QStringLiteral("ListBox2"));
    // Never added to the layout, so it takes up no cell in the grid.
    ListBox2->hide();
    Button5 = makeButton(this, QStringLiteral("Button5"), QStringLiteral("Добавить ресурс"));
    setHint(Button5, QStringLiteral("Добавляет введёные вами данные к списку ресов"));
    Button6 = makeButton(this, QStringLiteral("Button6"), QStringLiteral("Удалить ресурс"));
    setHint(Button6, QStringLiteral("Удаляет выбранный вами ресурс из списка"));
    Button7 = makeButton(this, QStringLiteral("Button7"), QStringLiteral("Изменить ресурс"));
    setHint(Button7, QStringLiteral("Изменяет выбранный вами ресурс"));
    Button1 = makeButton(this, QStringLiteral("Button1"), QStringLiteral("Открыть"), true);
    Button2 = makeButton(this, QStringLiteral("Button2"), QStringLiteral("Сохранить"), true);
    setHint(Button2, QStringLiteral("Сохраняет список ресов в файл"));
    Button3 = makeButton(this, QStringLiteral("Button3"), QStringLiteral("Загрузить из сервера"));
    setHint(Button3, QStringLiteral("Загрузить список ресов из сервера"));
    Button4 = makeButton(this, QStringLiteral("Button4"), QStringLiteral("Выгрузить на сервер"));
    setHint(Button4, QStringLiteral("Выгрузить изменённый вами список на сервер"));
    Label3 = makeFtpStatusLabel(this, QStringLiteral("Label3"));

    // Constructed with the window as parent, the layout installs itself there and is deleted with
    // it.
    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Edit1, 1, 0);
    layout->addWidget(Label2, 2, 0);
    layout->addWidget(Edit2, 3, 0);
    layout->addWidget(Button5, 4, 0);
    layout->addWidget(Button6, 5, 0);
    layout->addWidget(Button7, 6, 0);
    layout->addWidget(Button1, 7, 0);
    layout->addWidget(Button2, 8, 0);
    layout->addWidget(Button3, 9, 0);
    layout->addWidget(Button4, 10, 0);
    layout->addWidget(Label3, 11, 0);
    // Spans rows 0 to 11, the full height of the left column.
    layout->addWidget(ListBox1, 0, 1, 12, 1);

    // Has to follow the creation of the buttons, whose pointers it uses.
    FormCreate();
}

void TForm4::FormCreate()
{
    // A disabled button ignores clicks, so neither can be pressed until it is enabled.
    Button2->setEnabled(false);
    Button4->setEnabled(false);
}

void TForm4::showAndLoad()
{
    // Showing a window that is already visible does not bring it forward, hence the raise() after
    // it.
    show();
    raise();
}
