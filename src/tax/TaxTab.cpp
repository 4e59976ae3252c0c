/*
 * Builds the controls of the tax tab and places them in one grid layout, with the file and member
 * controls mainly on the left and the handed-in resources on the right. The constructor connects
 * no clicks itself; the controls are public members, so code outside the class can connect, fill
 * and enable them. The windows and the grid that the counting works with arrive separately through
 * attach(), which has to run before any counting.
 */
#include "tax/TaxTab.h"

#include "ui/AppContext.h"
#include "ui/Controls.h"
#include "ui/Hints.h"
#include "ui/StatusLabel.h"
#include "ui/StringGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

TaxTab::TaxTab(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("TabSheet3"));

    // A control is made before its caption, because makeLabel takes the control as an argument.
    // The caption's object name is the control's name with "Label" added.
    ComboBox1 = makeComboBox(this, QStringLiteral("ComboBox1"));
    setHint(ComboBox1, QStringLiteral("В этом списке вы можете выбрать заранее созданые файлы содержащие сбор налогов "
                                      "за определённый день"));
    QLabel* nameLabel = makeLabel(this, QStringLiteral("ComboBox1Label"), QStringLiteral("Название файла "), ComboBox1);
    ListBox2 = makeListBox(this, QStringLiteral("ListBox2"));
    QLabel* membersLabel = makeLabel(this, QStringLiteral("ListBox2Label"), QStringLiteral("Список соклановцев"), ListBox2);
    StringGrid2 = new StringGrid(QStringLiteral("StringGrid2"), 2, this);
    // The two columns take the two parts of a TaxEntry: the wide one the resource name, the narrow
    // one the quantity.
    StringGrid2->setColumnWidths({214, 85});
    QLabel* gridLabel = makeLabel(this, QStringLiteral("StringGrid2Label"), QStringLiteral("Список зданых ресов"), StringGrid2);
    Edit19 = makeEdit(this, QStringLiteral("Edit19"));
    QLabel* commentLabel = makeLabel(this, QStringLiteral("Edit19Label"), QStringLiteral("Коммент"), Edit19);

    Button16 = makeButton(this, QStringLiteral("Button16"), QStringLiteral("Очистить"));
    // The hint gives the order of work on the tab rather than the effect of the button: name the
    // collection first, then choose that name in the list above.
    setHint(Button16, QStringLiteral("Перед тем, как что либо изменять на этой вкладке, создайте название для данного "
                                     "сбора налога, затем выберите это в списке выше"));
    Button17 = makeButton(this, QStringLiteral("Button17"), QStringLiteral("Сохранить сбор"), true);
    setHint(Button17, QStringLiteral("Сохраняет заполненый сбор в файл под именем, который вы ввели выше"));
    Button18 = makeButton(this, QStringLiteral("Button18"), QStringLiteral("Обновить"));
    setHint(Button18, QStringLiteral("Обновляет список \"Сбор за\""));
    Button19 = makeButton(this, QStringLiteral("Button19"), QStringLiteral("+"));
    setHint(Button19, QStringLiteral("Добавить к таблице зданый ресурс"));
    Button20 = makeButton(this, QStringLiteral("Button20"), QStringLiteral("-"));
    setHint(Button20, QStringLiteral("Удалить выбранную строку в таблице"));
    Button21 = makeButton(this, QStringLiteral("Button21"), QStringLiteral("Применить"));
    // The grid holds one member's resources at a time, and the hint warns that they are lost
    // unless this button is pressed for each member.
    setHint(Button21, QStringLiteral("Когда заполните таблицу, ОБЯЗАТЕЛЬНО нажать на эту кнопку для каждого "
                                     "соклановца, иначе данные теряются"));
    Button22 = makeButton(this, QStringLiteral("Button22"), QStringLiteral("Импорт сдачи ресов из файла"), true);
    setHint(Button22, QStringLiteral("Импортировать список сдачи налогов из заранее созданного файла с данными про "
                                     "сдачу налогов"));
    Button23 = makeButton(this, QStringLiteral("Button23"), QStringLiteral("Заполнить список соклановцев"));
    setHint(Button23, QStringLiteral("Импортировать список всех соклановцев, которые данные о которых есть на этом "
                                     "компе"));
    Button24 = makeButton(this, QStringLiteral("Button24"), QStringLiteral("Подсчитать КП и добавить"), true);
    setHint(Button24, QStringLiteral("Подсчитывает КП за все зданые ресурсы и заносит их в таблицу КП"));
    Button25 = makeButton(this, QStringLiteral("Button25"), QStringLiteral("Удалить соклановца из списка"));
    // The hint points out that the member goes from this collection's list, not from the general
    // one.
    setHint(Button25, QStringLiteral("Данная кнопка удалит выбранного соклановца из списка (не из общего) ето поможет "
                                     "вам убрать соклановцев, которые не сдали налог"));
    Button26 = makeButton(this, QStringLiteral("Button26"), QStringLiteral("Выгрузить все файлы на сервер"));
    setHint(Button26, QStringLiteral("Вы можете выгрузить файлы с данными о сборе налога которые вы создали на этом "
                                     "компьютере"));
    Button40 = makeButton(this, QStringLiteral("Button40"), QStringLiteral("Загрузить файлы с сервера"));
    setHint(Button40, QStringLiteral("Нажав на эту кнопку вы можете загрузить все файлы с сервера содержащие в себе сбор "
                                     "налогов за определённый день (период) созданные \"ответственным за сбор "
                                     "налога\""));
    Button49 = makeButton(this, QStringLiteral("Button49"), QStringLiteral("Выгрузить выбранный файл на серв"));
    setHint(Button49, QStringLiteral("Выгружает на сервер только выбранный вами файл"));
    Label37 = makeFtpStatusLabel(this, QStringLiteral("Label37"));
    // Counting and uploading everything start out disabled, so both stay out of reach until some
    // code enables them.
    Button24->setEnabled(false);
    Button26->setEnabled(false);

    // Passing the tab to the layout installs it at once. Columns 0 and 1 form the left side and
    // columns 2 to 4 the right.
    auto* layout = new QGridLayout(this);
    layout->addWidget(nameLabel, 0, 0);
    layout->addWidget(ComboBox1, 1, 0);
    layout->addWidget(Button18, 1, 1);
    layout->addWidget(Button16, 2, 0);
    layout->addWidget(commentLabel, 3, 0);
    // Spans both left columns, so the comment is as wide as the collection name and the refresh
    // button together.
    layout->addWidget(Edit19, 4, 0, 1, 2);
    layout->addWidget(membersLabel, 5, 0);
    // Six rows from row 6 end at row 11, the same row where the resource grid ends, so the buttons
    // below both start level in row 12. Changing one span means changing the other.
    layout->addWidget(ListBox2, 6, 0, 6, 1);
    layout->addWidget(Button23, 12, 0);
    layout->addWidget(Button25, 13, 0);
    layout->addWidget(gridLabel, 0, 2);
    // Eleven rows from row 1 and three columns, one for each of the buttons placed beneath it in
    // row 12.
    layout->addWidget(StringGrid2, 1, 2, 11, 3);
    layout->addWidget(Button19, 12, 2);
    layout->addWidget(Button20, 12, 3);
    layout->addWidget(Button21, 12, 4);
    // Wide buttons on this side span the same three columns as the grid, which keeps their edges
    // in line with it.
    layout->addWidget(Button22, 13, 2, 1, 3);
    layout->addWidget(Button17, 14, 0);
    layout->addWidget(Button24, 14, 2, 1, 3);
    layout->addWidget(Button40, 15, 0);
    layout->addWidget(Button26, 15, 2, 1, 3);
    layout->addWidget(Button49, 16, 0);
    layout->addWidget(Label37, 16, 2, 1, 3);
    // No other column has a stretch, so extra width goes to column 2 and widens the resource grid,
    // not the member list.
    layout->setColumnStretch(2, 1);
}

// Stores the pointers without taking ownership or checking them. All three are null until this
// call, and the objects must live as long as the tab uses them.
void TaxTab::attach(TForm3* picker, TForm5* unmatched, StringGrid* meritGrid)
{
    m_picker = picker;
    m_unmatched = unmatched;
    m_meritGrid = meritGrid;
}
