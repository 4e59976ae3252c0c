/*
 * Checks that the hint settings reach the whole application, and that a widget can keep a hint
 * without showing it as a tool tip.
 */
#include "support/TestMain.h"

#include "ui/Hints.h"

#include <QPushButton>
#include <QStyle>
#include <QToolTip>

class HintsTest : public QObject {
    Q_OBJECT
private slots:
    void applicationSettings();
    void hintShownOrKept();
};

void HintsTest::applicationSettings()
{
    installHintSettings(*qApp);
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0, 255, 0));
    // The delay is in milliseconds and is asked of the application's style, so setting a palette
    // alone would not pass.
    QCOMPARE(qApp->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 10);
}

void HintsTest::hintShownOrKept()
{
    QPushButton shown;
    setHint(&shown, QStringLiteral("Подсказка"));
    QCOMPARE(shown.toolTip(), QStringLiteral("Подсказка"));
    QCOMPARE(shown.toolTipDuration(), 7000);

    QPushButton silent;
    setHint(&silent, QStringLiteral("Не показывается"), false);
    QCOMPARE(silent.toolTip(), QString());
    QCOMPARE(hintOf(&silent), QStringLiteral("Не показывается"));
}

TEVRIN_TEST_MAIN(HintsTest)
#include "test_hints.moc"
