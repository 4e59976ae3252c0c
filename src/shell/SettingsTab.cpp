/*
 * Builds the settings page: the about text, the staff sign-in, three buttons for other windows and
 * the FTP settings. The constructor makes the controls group by group, lays out each group in its
 * own grid and then places the groups in the page's grid. Apart from Enter in the password field
 * it attaches no behaviour: MainWindow reaches the controls through the public pointers, connects
 * the buttons and hands the FTP fields to the exchange.
 */
#include "shell/SettingsTab.h"

#include "ftp/FtpSettings.h"
#include "ui/AppContext.h"
#include "ui/Controls.h"
#include "ui/Hints.h"
#include "ui/Keyboard.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

// Only the \n marks break a line. The other pieces are joined into one paragraph, so each needs
// its own space at the end. The text is read back with fromUtf8, so the source has to stay in
// UTF-8.
const char* const AboutText = "Проект Tevrin был разработан \n"
                              "для того, чтобы вести учёт ресурсов и денежных потоков внутри клана в игре Lineage2 "
                              "просто и удобно: профили соклановцев, таблица КП, сбор налога, крафт, займы, новости "
                              "и стол заказов в одной программе.\n"
                              "----------------------------------------\n"
                              "Разработчики: команда Tevrin.";

SettingsTab::SettingsTab(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("TabSheet7"));

    GroupBox4 = makeGroupBox(this, QStringLiteral("GroupBox4"), QStringLiteral("О программе"));
    AboutMemo = makeMemo(GroupBox4, QStringLiteral("Memo3"));
    AboutMemo->setPlainText(QString::fromUtf8(AboutText));
    setReadOnlyText(AboutMemo, true);
    // With no frame, the window's colour role and an unfilled viewport, the memo looks like plain
    // text on the page and not like a field to type in.
    AboutMemo->setFrameShape(QFrame::NoFrame);
    AboutMemo->setBackgroundRole(QPalette::Window);
    AboutMemo->viewport()->setAutoFillBackground(false);
    (new QGridLayout(GroupBox4))->addWidget(AboutMemo);

    GroupBox5 = makeGroupBox(this, QStringLiteral("GroupBox5"), QStringLiteral("Вход для Администрации"));
    Edit20 = makeEdit(GroupBox5, QStringLiteral("Edit20"));
    Edit21 = makeEdit(GroupBox5, QStringLiteral("Edit21"), true);
    Button39 = makeButton(GroupBox5, QStringLiteral("Button39"), QStringLiteral("Ок"));
    auto* staffLayout = new QGridLayout(GroupBox5);
    // The button takes the row that rowsCaptioned returns, so no row number has to change here
    // when a field is added.
    const int buttonRow =
        rowsCaptioned(staffLayout, {{QStringLiteral("Edit20Label"), QStringLiteral("Логин"), Edit20},
                                       {QStringLiteral("Edit21Label"), QStringLiteral("Пароль"), Edit21}});
    staffLayout->addWidget(Button39, buttonRow, 1);

    // This button and the next two do nothing until MainWindow::connectSettingsButtons connects
    // them, which happens once the secondary windows are attached.
    Button41 = makeButton(this, QStringLiteral("Button41"), QStringLiteral("Редактор ресурсов"));
    setHint(Button41, QStringLiteral("Открывает окно для редактирования списка ресов и их соотношение в КП"));
    Button56 = makeButton(this, QStringLiteral("Button56"), QStringLiteral("Таблица не проведённых ресурсов"));
    setHint(Button56, QStringLiteral("Открывает окно с таблицей, которая поможет открывать файлы с непереведёнными "
                                     "ресурсами в КП"));

    BackupsButton = makeButton(this, QStringLiteral("BackupsButton"), QStringLiteral("Резервные копии"));
    setHint(BackupsButton, QStringLiteral("Копии файлов, заменённых загрузкой с сервера или сохранением, и возврат к "
                                          "одной из них"));
    GroupBox10 =
        makeGroupBox(this, QStringLiteral("GroupBox10"), QStringLiteral("Настройки FTP сервера для обмена данными"));
    // The fields are made before their captions because each makeLabel call takes its field as an
    // argument. By default Qt's Tab key also follows the order of creation, so moving these lines
    // changes the way through the form.
    Edit31 = makeEdit(GroupBox10, QStringLiteral("Edit31"));
    Edit32 = makeEdit(GroupBox10, QStringLiteral("Edit32"));
    Edit33 = makeEdit(GroupBox10, QStringLiteral("Edit33"), true);
    Label63 = makeLabel(GroupBox10, QStringLiteral("Label63"), QStringLiteral("Сервер FTP"), Edit31);
    Label64 = makeLabel(GroupBox10, QStringLiteral("Label64"), QStringLiteral("Логин"), Edit32);
    Label65 = makeLabel(GroupBox10, QStringLiteral("Label65"), QStringLiteral("Пароль"), Edit33);
    CheckBox2 = makeCheckBox(GroupBox10, QStringLiteral("CheckBox2"), QStringLiteral("Пассивный режим"));
    setHint(CheckBox2, QStringLiteral("Включите, если загрузка и выгрузка не проходят из-за роутера или брандмауэра: "
                                      "тогда соединение для данных открывает программа, а не сервер"));
    SpinEdit1 = new QSpinBox(GroupBox10);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The range goes first because setValue clamps to the range in force, and a new spin box stops
    // at 99. The box then starts at the most connections allowed, and 1 is the least that can be
    // chosen.
    SpinEdit1->setRange(1, FtpSettings::MostConnections);
    SpinEdit1->setValue(FtpSettings::MostConnections);
    Label66 = makeLabel(GroupBox10, QStringLiteral("Label66"), QStringLiteral("Соединений для папок"), SpinEdit1);
    setHint(SpinEdit1, QStringLiteral("Сколько соединений с сервером открывать сразу, когда загружается или "
                                      "выгружается целая папка; 1, если сервер разрешает только одно"));
    Button57 = makeButton(GroupBox10, QStringLiteral("Button57"), QStringLiteral("Сохранить"));
    setHint(Button57, QStringLiteral("Сохраняет автозаполнение полей настройки сервера"));
    Button58 = makeButton(GroupBox10, QStringLiteral("Button58"), QStringLiteral("Настроить FTP сервер"));
    setHint(Button58, QStringLiteral("Необходимо для настройки сервера под программу (при первом запуске), "
                                     "производится создание необходимых папок на сервере"));
    // Captions stand in column 0 and fields in column 1. The check box carries its own caption, so
    // column 0 of row 3 stays empty.
    auto* ftpLayout = new QGridLayout(GroupBox10);
    ftpLayout->addWidget(Label63, 0, 0);
    ftpLayout->addWidget(Edit31, 0, 1);
    ftpLayout->addWidget(Label64, 1, 0);
    ftpLayout->addWidget(Edit32, 1, 1);
    ftpLayout->addWidget(Label65, 2, 0);
    ftpLayout->addWidget(Edit33, 2, 1);
    ftpLayout->addWidget(CheckBox2, 3, 1);
    ftpLayout->addWidget(Label66, 4, 0);
    ftpLayout->addWidget(SpinEdit1, 4, 1);
    ftpLayout->addWidget(Button57, 5, 0);
    ftpLayout->addWidget(Button58, 5, 1);

    auto* layout = new QGridLayout(this);
    // The about box spans rows 0 to 3, beside the sign-in group and the three buttons, which take
    // one row each. Another button on the right needs a larger span here and moves the FTP group
    // down from row 4.
    layout->addWidget(GroupBox4, 0, 0, 4, 1);
    layout->addWidget(GroupBox5, 0, 1);
    layout->addWidget(Button41, 1, 1);
    layout->addWidget(Button56, 2, 1);
    layout->addWidget(BackupsButton, 3, 1);
    layout->addWidget(GroupBox10, 4, 0, 1, 2);
    // Row 5 holds nothing. As the only row with a stretch it takes the spare height, which keeps
    // the groups together at the top of a tall window.
    layout->setRowStretch(5, 1);
    pressOnEnter(Edit21, Button39);
}
