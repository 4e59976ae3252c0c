/*
 * Pins which answer the question boxes of QtDialogs give for a sequence of keys, and with it the
 * order of the buttons, the default one and the meaning of Escape. Each test queues its keys
 * through pressInNextBox and then makes the blocking call, whose event loop delivers them. A
 * second timer closes a box that the keys left open and raises the stuck flag, which is checked
 * ahead of any answer.
 */
#include "support/TestMain.h"

#include "ui/Dialogs.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include <functional>

// The desktop's own question boxes answered from the keyboard alone. The keys go to the box
// itself, as they arrive from the window system while no button of it holds the focus yet.
class QuestionKeysTest : public QObject {
    Q_OBJECT
private slots:
    void closeQuestion_data();
    void closeQuestion();
    void yesNoQuestion_data();
    void yesNoQuestion();
    void ownButtons_data();
    void ownButtons();
    void messageClosesOnSpace();
};

namespace {

// "Tab Tab Space", "Shift+Tab Return": each one keystroke.
void pressInNextBox(const QString& keys, bool& stuck)
{
    stuck = false;
    // The box does not exist yet: it opens in the blocking call the test makes next, so the keys
    // wait for its event loop. They are captured by value because this function returns before the
    // timer fires, and the flag by reference so that the caller sees it.
    QTimer::singleShot(0, [keys, &stuck] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        for (const QString& stroke : keys.split(u' ', Qt::SkipEmptyParts)) {
            // Spaces part the strokes and plus signs join the keys within one, so "Shift+Tab
            // Return" gives two strokes, and the first parses to Tab with the Shift modifier.
            const QKeySequence sequence(stroke);
            const QKeyCombination combination = sequence[0];
            QTest::keyClick(box, combination.key(), combination.keyboardModifiers());
        }
        // A box the keys did not answer is closed, so the test goes on and says so.
        QTimer::singleShot(200, [box, &stuck] {
            if (QApplication::activeModalWidget() == box) {
                stuck = true;
                // Ends the box's event loop, so the blocked call returns and the test fails on the
                // flag, where it would otherwise wait for ever.
                static_cast<QDialog*>(box)->done(-1);
            }
        });
    });
}

} // namespace

// The rows fix the order Save, Discard, Cancel with Save as the default: no Tab answers Save, one
// Discard, two Cancel, and a third comes round to Save. Shift+Tab steps back from the first to the
// last. Escape means Cancel wherever Tab has moved to.
void QuestionKeysTest::closeQuestion_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<SaveAnswer>("expected");
    QTest::newRow("Enter at once") << "Return" << SaveAnswer::Save;
    QTest::newRow("Space at once") << "Space" << SaveAnswer::Save;
    QTest::newRow("Tab, Space") << "Tab Space" << SaveAnswer::Discard;
    QTest::newRow("Tab, Enter") << "Tab Return" << SaveAnswer::Discard;
    QTest::newRow("Tab twice, Space") << "Tab Tab Space" << SaveAnswer::Cancel;
    QTest::newRow("Tab round to the first") << "Tab Tab Tab Space" << SaveAnswer::Save;
    QTest::newRow("Shift+Tab to the last") << "Shift+Tab Space" << SaveAnswer::Cancel;
    QTest::newRow("Escape") << "Escape" << SaveAnswer::Cancel;
    QTest::newRow("Escape after Tab") << "Tab Escape" << SaveAnswer::Cancel;
}

void QuestionKeysTest::closeQuestion()
{
    QFETCH(QString, keys);
    QFETCH(SaveAnswer, expected);
    bool stuck = false;
    pressInNextBox(keys, stuck);
    QtDialogs dialogs;
    const SaveAnswer answer =
        dialogs.askToSave(nullptr, QStringLiteral("Tevrin"), QStringLiteral("Таблица КП изменена и не сохранена."));
    // Checked first, because a box closed by the timer also returns an answer, which the keys did
    // not choose.
    QVERIFY2(!stuck, "the keys left the box open");
    QCOMPARE(answer, expected);
}

// No is the default, so a bare Space gives false. One Tab reaches Yes and a second returns to No,
// there being two buttons to go round.
void QuestionKeysTest::yesNoQuestion_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("expected");
    QTest::newRow("Space on the default") << "Space" << false;
    QTest::newRow("Tab, Space") << "Tab Space" << true;
    QTest::newRow("Tab, Enter") << "Tab Return" << true;
    QTest::newRow("Tab twice, Space") << "Tab Tab Space" << false;
    QTest::newRow("Escape after Tab") << "Tab Escape" << false;
}

void QuestionKeysTest::yesNoQuestion()
{
    QFETCH(QString, keys);
    QFETCH(bool, expected);
    bool stuck = false;
    pressInNextBox(keys, stuck);
    QtDialogs dialogs;
    const bool answer = dialogs.question(nullptr, QStringLiteral("Резервные копии"), QStringLiteral("Вернуть?"));
    QVERIFY2(!stuck, "the keys left the box open");
    QCOMPARE(answer, expected);
}

// Answers are indexes into the three captions, starting from the default 1: Tab moves on to 2,
// Shift+Tab back to 0. Escape gives 1 even after Tab has moved to 2.
void QuestionKeysTest::ownButtons_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("expected");
    QTest::newRow("Space on the default") << "Space" << 1;
    QTest::newRow("Tab, Space") << "Tab Space" << 2;
    QTest::newRow("Shift+Tab, Enter") << "Shift+Tab Return" << 0;
    QTest::newRow("Escape") << "Tab Escape" << 1;
}

void QuestionKeysTest::ownButtons()
{
    QFETCH(QString, keys);
    QFETCH(int, expected);
    bool stuck = false;
    pressInNextBox(keys, stuck);
    QtDialogs dialogs;
    const int answer = dialogs.choose(nullptr, QStringLiteral("Tevrin"), QStringLiteral("Что сделать?"),
        {QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("Третья")}, 1);
    QVERIFY2(!stuck, "the keys left the box open");
    QCOMPARE(answer, expected);
}

void QuestionKeysTest::messageClosesOnSpace()
{
    bool stuck = false;
    // Tab comes first to show that it does not take the focus away from what Space presses.
    pressInNextBox(QStringLiteral("Tab Space"), stuck);
    QtDialogs dialogs;
    dialogs.message(nullptr, QStringLiteral("Tevrin"), QStringLiteral("Готово."), BoxIcon::Information);
    QVERIFY2(!stuck, "the keys left the box open");
}

TEVRIN_TEST_MAIN(QuestionKeysTest)
#include "test_question_keys.moc"
