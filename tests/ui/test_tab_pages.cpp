#include "support/TestMain.h"

#include "ui/TabPages.h"

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

// A page's control that takes another text repaints itself, not the whole page; what moves
// is still laid out and repainted.
class TabPagesTest : public QObject {
    Q_OBJECT
private slots:
    void newLabelTextRepaintsNoOtherControl();
    void longerCaptionWidensTheBar();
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
    PaintCounter counter;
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

TEVRIN_TEST_MAIN(TabPagesTest)
#include "test_tab_pages.moc"
