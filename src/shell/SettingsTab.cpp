#include "shell/SettingsTab.h"

#include "ftp/FtpSettings.h"
#include "ui/AppContext.h"
#include "ui/Controls.h"
#include "ui/Hints.h"
#include "ui/Keyboard.h"

#include <QCheckBox>
#include <QComboBox>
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

SettingsTab::SettingsTab(AppContext& context, QWidget* parent) : DeferredPage(parent), m_context(context)
{
    setObjectName(QStringLiteral("TabSheet7"));
}

void SettingsTab::makeControls()
{
    aboutGroup = makeGroupBox(this, QStringLiteral("GroupBox4"), QStringLiteral("О программе"));
    aboutMemo = makeMemo(aboutGroup, QStringLiteral("Memo3"));
    aboutMemo->setPlainText(QString::fromUtf8(AboutText));
    setReadOnlyText(aboutMemo, true);
    aboutMemo->setFrameShape(QFrame::NoFrame);
    aboutMemo->setBackgroundRole(QPalette::Window);
    aboutMemo->viewport()->setAutoFillBackground(false);
    (new QGridLayout(aboutGroup))->addWidget(aboutMemo);

    staffGroup = makeGroupBox(this, QStringLiteral("GroupBox5"), QStringLiteral("Вход для Администрации"));
    staffNickEdit = makeEdit(staffGroup, QStringLiteral("Edit20"));
    staffPasswordEdit = makeEdit(staffGroup, QStringLiteral("Edit21"), true);
    staffSignInButton = makeButton(staffGroup, QStringLiteral("Button39"), QStringLiteral("Ок"));
    auto* staffLayout = new QGridLayout(staffGroup);
    const int buttonRow =
        rowsCaptioned(staffLayout, {{QStringLiteral("Edit20Label"), QStringLiteral("Логин"), staffNickEdit},
                                       {QStringLiteral("Edit21Label"), QStringLiteral("Пароль"), staffPasswordEdit}});
    staffLayout->addWidget(staffSignInButton, buttonRow, 1);

    catalogueEditorButton = makeButton(this, QStringLiteral("Button41"), QStringLiteral("Редактор ресурсов"));
    setHint(catalogueEditorButton, QStringLiteral("Открывает окно для редактирования списка ресов и их соотношение в КП"));
    unmatchedButton = makeButton(this, QStringLiteral("Button56"), QStringLiteral("Таблица не проведённых ресурсов"));
    setHint(unmatchedButton, QStringLiteral("Открывает окно с таблицей, которая поможет открывать файлы с непереведёнными "
                                            "ресурсами в КП"));

    backupsButton = makeButton(this, QStringLiteral("BackupsButton"), QStringLiteral("Резервные копии"));
    setHint(backupsButton, QStringLiteral("Копии файлов, заменённых загрузкой с сервера или сохранением, и возврат к "
                                          "одной из них"));
    ftpGroup =
        makeGroupBox(this, QStringLiteral("GroupBox10"), QStringLiteral("Настройки FTP сервера для обмена данными"));
    ftpServerEdit = makeEdit(ftpGroup, QStringLiteral("Edit31"));
    ftpLoginEdit = makeEdit(ftpGroup, QStringLiteral("Edit32"));
    ftpPasswordEdit = makeEdit(ftpGroup, QStringLiteral("Edit33"), true);
    ftpServerLabel = makeLabel(ftpGroup, QStringLiteral("Label63"), QStringLiteral("Сервер FTP"), ftpServerEdit);
    ftpLoginLabel = makeLabel(ftpGroup, QStringLiteral("Label64"), QStringLiteral("Логин"), ftpLoginEdit);
    ftpPasswordLabel = makeLabel(ftpGroup, QStringLiteral("Label65"), QStringLiteral("Пароль"), ftpPasswordEdit);
    passiveModeCheck = makeCheckBox(ftpGroup, QStringLiteral("CheckBox2"), QStringLiteral("Пассивный режим"));
    setHint(passiveModeCheck,
        QStringLiteral("Включите, если загрузка и выгрузка не проходят из-за роутера или брандмауэра: "
                       "тогда соединение для данных открывает программа, а не сервер"));
    connectionsSpin = new QSpinBox(ftpGroup);
    connectionsSpin->setObjectName(QStringLiteral("SpinEdit1"));
    connectionsSpin->setRange(1, FtpSettings::MostConnections);
    connectionsSpin->setValue(FtpSettings::MostConnections);
    connectionsLabel =
        makeLabel(ftpGroup, QStringLiteral("Label66"), QStringLiteral("Соединений для папок"), connectionsSpin);
    setHint(connectionsSpin, QStringLiteral("Сколько соединений с сервером открывать сразу, когда загружается или "
                                            "выгружается целая папка; 1, если сервер разрешает только одно"));
    encryptionBox = new QComboBox(ftpGroup);
    encryptionBox->setObjectName(QStringLiteral("ComboBoxEncryption"));
    encryptionBox->addItems(
        {QStringLiteral("Только с шифрованием"), QStringLiteral("Если сервер умеет"), QStringLiteral("Без шифрования")});
    encryptionBox->setCurrentIndex(int(FtpEncryption::IfOffered));
    encryptionLabel = makeLabel(ftpGroup, QStringLiteral("LabelEncryption"), QStringLiteral("Шифрование"), encryptionBox);
    setHint(encryptionBox, QStringLiteral("Шифрование (TLS) защищает пароль и файлы от чужих глаз в сети; «Если сервер "
                                          "умеет» включает его везде, где сервер его поддерживает"));
    saveFtpButton = makeButton(ftpGroup, QStringLiteral("Button57"), QStringLiteral("Сохранить"));
    setHint(saveFtpButton, QStringLiteral("Сохраняет автозаполнение полей настройки сервера"));
    setUpServerButton = makeButton(ftpGroup, QStringLiteral("Button58"), QStringLiteral("Настроить FTP сервер"));
    setHint(setUpServerButton, QStringLiteral("Необходимо для настройки сервера под программу (при первом запуске), "
                                              "производится создание необходимых папок на сервере"));
    auto* ftpLayout = new QGridLayout(ftpGroup);
    ftpLayout->addWidget(ftpServerLabel, 0, 0);
    ftpLayout->addWidget(ftpServerEdit, 0, 1);
    ftpLayout->addWidget(ftpLoginLabel, 1, 0);
    ftpLayout->addWidget(ftpLoginEdit, 1, 1);
    ftpLayout->addWidget(ftpPasswordLabel, 2, 0);
    ftpLayout->addWidget(ftpPasswordEdit, 2, 1);
    ftpLayout->addWidget(passiveModeCheck, 3, 1);
    ftpLayout->addWidget(connectionsLabel, 4, 0);
    ftpLayout->addWidget(connectionsSpin, 4, 1);
    ftpLayout->addWidget(encryptionLabel, 5, 0);
    ftpLayout->addWidget(encryptionBox, 5, 1);
    ftpLayout->addWidget(saveFtpButton, 6, 0);
    ftpLayout->addWidget(setUpServerButton, 6, 1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(aboutGroup, 0, 0, 4, 1);
    layout->addWidget(staffGroup, 0, 1);
    layout->addWidget(catalogueEditorButton, 1, 1);
    layout->addWidget(unmatchedButton, 2, 1);
    layout->addWidget(backupsButton, 3, 1);
    layout->addWidget(ftpGroup, 4, 0, 1, 2);
    layout->setRowStretch(5, 1);
    pressOnEnter(staffPasswordEdit, staffSignInButton);
}
