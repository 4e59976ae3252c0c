/*
 * Checks that QtDialogs::inputText shows the prompt and starting text it is given, masks the field
 * when asked, and returns the typed text on OK and nothing on Cancel. The call blocks until its
 * box closes, so a zero timer queued beforehand does the answering from within the box's event
 * loop. What the timer sees is copied into locals of the test and compared once the call has
 * returned.
 */
#include "support/TestMain.h"

#include "ui/Dialogs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// The desktop's own input box, answered as a user would: type into its field, press a button.
class InputBoxTest : public QObject {
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
};

void InputBoxTest::answers_data()
{
    QTest::addColumn<bool>("masked");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<std::optional<QString>>("expected");
    QTest::newRow("typed, OK") << false << true << std::optional<QString>(QStringLiteral("Новый ник"));
    QTest::newRow("masked, OK") << true << true << std::optional<QString>(QStringLiteral("Новый ник"));
    // An empty optional, not an empty string: a cancelled box has to differ from OK pressed on an
    // emptied field.
    QTest::newRow("cancelled") << false << false << std::optional<QString>();
}

void InputBoxTest::answers()
{
    QFETCH(bool, masked);
    QFETCH(bool, accept);
    QFETCH(std::optional<QString>, expected);
    QString prompt;
    QString initial;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        auto* field = box->findChild<QLineEdit*>();
        auto* label = box->findChild<QLabel*>();
        QVERIFY(field && label);
        prompt = label->text();
        initial = field->text();
        echo = field->echoMode();
        // The buddy link is what lets a mnemonic in the prompt move the focus to the field.
        QCOMPARE(label->buddy(), field);
        // insert() adds at the cursor, so without this the answer would hold the starting text as
        // well.
        field->clear();
        field->insert(QStringLiteral("Новый ник"));
        auto* buttons = box->findChild<QDialogButtonBox*>();
        QTest::mouseClick(buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    QtDialogs dialogs;
    const std::optional<QString> answer = dialogs.inputText(nullptr, QStringLiteral("Смена ника"),
        QStringLiteral("Новый ник:"), QStringLiteral("Старый"), masked);
    QCOMPARE(answer, expected);
    QCOMPARE(prompt, QStringLiteral("Новый ник:"));
    QCOMPARE(initial, QStringLiteral("Старый"));
    QCOMPARE(echo, masked ? QLineEdit::Password : QLineEdit::Normal);
}

TEVRIN_TEST_MAIN(InputBoxTest)
#include "test_input_box.moc"
