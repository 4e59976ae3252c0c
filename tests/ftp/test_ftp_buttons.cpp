/*
 * Starts a new program for each data row, without giving it a server port, and compares its
 * transfer buttons and status labels with the expected Russian texts. The _data functions list the
 * controls by object name, and inEditor tells whether a control is looked up in the catalogue
 * editor or in the main window. For buttons, the stored hint and the tooltip are checked
 * separately, since a hint can be present without being shown.
 */
#include "support/TestMain.h"

#include "FtpTesting.h"

#include "ui/Hints.h"
#include "ui/StatusLabel.h"

#include <QPushButton>

// The transfer buttons and status labels as the user meets them before any exchange.
class FtpButtonsTest : public QObject {
    Q_OBJECT
private slots:
    void buttons_data();
    void buttons();
    void statusLabels_data();
    void statusLabels();
};

void FtpButtonsTest::buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("inEditor");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("hintShown");
    // Names each row after its button and converts the texts: object names are plain Latin, while
    // captions and hints are Cyrillic and must be read as UTF-8. Only Button32 passes false for
    // the last argument.
    const auto row = [](const char* button, bool editor, const char* caption, const char* hint, bool shown = true) {
        QTest::newRow(button) << QString::fromLatin1(button) << editor << QString::fromUtf8(caption)
                              << QString::fromUtf8(hint) << shown;
    };
    row("Button8", false, "Загрузить из сервера",
        "Вы можете загрузить существующие профили соклановцев из сервера для дальнейшего просмотра их инфы");
    row("Button13", false, "Выгрузить на сервер",
        "Вы можете выгрузить свою инфу на сервер для того, чтобы её смогли увидеть соклановцы без возможности её "
        "редактирования");
    row("Button7", false, "Загрузить файл из серва",
        "Вы можете загрузить обновление из сервера (если оно было произведено) для данной таблицы");
    row("Button14", false, "Выгрузить файл на серв", "Вы можете выгрузить файл с данными из этой таблицы на сервер");
    row("Button40", false, "Загрузить файлы с сервера",
        "Нажав на эту кнопку вы можете загрузить все файлы с сервера содержащие в себе сбор налогов за определённый "
        "день (период) созданные \"ответственным за сбор налога\"");
    row("Button26", false, "Выгрузить все файлы на сервер",
        "Вы можете выгрузить файлы с данными о сборе налога которые вы создали на этом компьютере");
    row("Button49", false, "Выгрузить выбранный файл на серв", "Выгружает на сервер только выбранный вами файл");
    row("Button31", false, "Загрузить из сервера", "Загрузить файл с данными о заказах из сервера");
    // The hint is stored on the button, but its tooltip must be empty.
    row("Button32", false, "Выгрузить на сервер",
        "Выгрузить на сервер изменённый файл (ТОЛЬКО ПОСЛЕ ТОГО, КАК БУДЕТ СОХРАНЕНА ТАБЛИЦА)", false);
    row("Button37", false, "Загрузить с сервера", "Загрузить файл с данными займах с сервера себе на комп");
    row("Button38", false, "Выгрузить на сервер", "Выгружает файл с данными о займах на сервер");
    row("Button45", false, "Загрузить с сервера", "Загрузить последние новости в клане");
    row("Button46", false, "Выгрузить на сервер", "Выгрузить изменённый документ на сервер");
    row("Button50", false, "Загрузить все заказы с сервера", "Загружает все имеющиеся заказы с сервера на компьютер");
    row("Button51", false, "Выгрузить выбранный заказ на сервер", "Выгружает выбранный заказ на сервер");
    row("Button54", false, "Выгрузить все заказы на сервер",
        "Выгружает все сохранённые на этом компьютере заказы на сервер");
    row("Button55", false, "Удалить из компа и сервера", "Удаляет файл на компьютере и на сервере одновременно");
    // This button and the next belong to the catalogue editor, so they are searched for in that
    // window and not in the main one.
    row("Button3", true, "Загрузить из сервера", "Загрузить список ресов из сервера");
    row("Button4", true, "Выгрузить на сервер", "Выгрузить изменённый вами список на сервер");
    row("Button57", false, "Сохранить", "Сохраняет автозаполнение полей настройки сервера");
    row("Button58", false, "Настроить FTP сервер",
        "Необходимо для настройки сервера под программу (при первом запуске), производится создание необходимых "
        "папок на сервере");
}

// Looks up one button in its window and checks three things: caption, stored hint and tooltip. A
// button that was renamed or moved to the other window fails at the null check, before its text is
// read.
void FtpButtonsTest::buttons()
{
    QFETCH(QString, button);
    QFETCH(bool, inEditor);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(bool, hintShown);
    // A new program for each row, so the texts are those of a fresh start and no earlier row can
    // have changed them.
    FtpProgram program;
    program.start();
    auto* found =
        inEditor ? program.findIn<QPushButton>(program.catalogueEditor(), button) : program.find<QPushButton>(button);
    QVERIFY(found);
    QCOMPARE(found->text(), caption);
    QCOMPARE(hintOf(found), hint);
    // Where the hint is not shown the tooltip must be empty, although the check above has just
    // found the hint itself in place.
    QCOMPARE(found->toolTip(), hintShown ? hint : QString());
}

void FtpButtonsTest::statusLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("inEditor");
    QTest::addColumn<QString>("caption");
    // These five start with the text that also marks a finished transfer, StatusTexts::Free.
    for (const char* name : {"Label40", "Label36", "Label37", "Label38", "Label39"})
        QTest::newRow(name) << QString::fromLatin1(name) << false << StatusTexts::Free;
    // This label and Label55 start with the Plain text instead. Label55 changes to Free once a
    // download of the orders has succeeded, as the dialogue tests show.
    QTest::newRow("Label49") << "Label49" << false << StatusTexts::Plain;
    QTest::newRow("Label55") << "Label55" << false << StatusTexts::Plain;
    // The row name carries the window as well, because the label is looked up by its short name
    // inside the editor.
    QTest::newRow("TForm4 Label3") << "Label3" << true << StatusTexts::Free;
}

// Checks the starting text of one status label, and its hint, which is the same for all of them.
void FtpButtonsTest::statusLabels()
{
    QFETCH(QString, label);
    QFETCH(bool, inEditor);
    QFETCH(QString, caption);
    FtpProgram program;
    program.start();
    // Null stands for a label outside the editor, and the hint check below then searches the main
    // window.
    QWidget* window = inEditor ? program.catalogueEditor() : nullptr;
    QCOMPARE(program.labelText(label, window), caption);
    QCOMPARE(hintOf(window ? program.findIn<QLabel>(window, label) : program.find<QLabel>(label)),
        QStringLiteral("Статус FTP"));
}

TEVRIN_TEST_MAIN(FtpButtonsTest)
#include "test_ftp_buttons.moc"
