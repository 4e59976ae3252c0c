#include "support/view/PaintRecorder.h"
#include "support/TestMain.h"

#include "ui/TabPages.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>


// A page's control that takes another text repaints itself, not the whole page; what moves
// is still laid out and repainted.
class TabPagesTest : public QObject {
    Q_OBJECT
private slots:
    void newLabelTextRepaintsNoOtherControl();
    void longerCaptionWidensTheBar();
    void widerBarRepaintsNoControlOfThePage();
};

void TabPagesTest::newLabelTextRepaintsNoOtherControl()
{
    TabPages tabs(nullptr);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(QStringLiteral("Статус: свободен"));
    auto* button = new QPushButton(QStringLiteral("Подсчитать КП и добавить"));
    layout->addWidget(label);
    layout->addWidget(button);
    tabs.addTab(page, QStringLiteral("Сбор"));
    tabs.resize(600, 300);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    PaintRecorder counter;
    button->installEventFilter(&counter);
    label->setText(QStringLiteral("Начислено 12345,5 КП для 100 соклановцев"));
    QTRY_COMPARE(label->text(), QStringLiteral("Начислено 12345,5 КП для 100 соклановцев"));
    QTest::qWait(50);
    QCOMPARE(counter.paints, 0);
    QCOMPARE(label->width(), button->width());
}

void TabPagesTest::longerCaptionWidensTheBar()
{
    TabPages tabs(nullptr);
    tabs.addTab(new QWidget, QStringLiteral("Таблица КП"));
    tabs.addTab(new QWidget, QStringLiteral("Займ"));
    tabs.resize(600, 300);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    const int before = tabs.tabBar()->width();
    const QRect page = tabs.currentWidget()->geometry();
    tabs.setTabText(0, QStringLiteral("Таблица КП*"));
    QTRY_VERIFY(tabs.tabBar()->width() > before);
    QCOMPARE(tabs.currentWidget()->geometry(), page);
}

// A caption that gains a mark, set through the bar, widens the bar: the bar and the frame
// beside it are painted anew, the page's controls are not, and the screen shows what a whole
// repaint would.
void TabPagesTest::widerBarRepaintsNoControlOfThePage()
{
    TabPages tabs(nullptr);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* button = new QPushButton(QStringLiteral("Подсчитать КП и добавить"));
    layout->addWidget(button);
    tabs.addTab(page, QStringLiteral("Сбор"));
    tabs.addTab(new QWidget, QStringLiteral("Таблица КП"));
    tabs.resize(600, 300);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    QTest::qWait(20);
    PaintRecorder counter;
    button->installEventFilter(&counter);
    const int before = tabs.tabBar()->width();
    tabs.tabBar()->setTabText(1, QStringLiteral("Таблица КП *"));
    QTRY_VERIFY(tabs.tabBar()->width() > before);
    QTest::qWait(50);
    QCOMPARE(counter.paints, 0);
    const QImage onScreen = tabs.screen()->grabWindow(tabs.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(onScreen, tabs.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEVRIN_TEST_MAIN(TabPagesTest)
#include "test_tab_pages.moc"
