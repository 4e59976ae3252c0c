// A window that loses or gains the active state repaints in its lists and grids only what looks
// different then, the selected items, and what it paints is what a full repaint would show.
#include "support/view/PaintRecorder.h"
#include "support/TestMain.h"

#include "ui/ListBox.h"
#include "ui/StringGrid.h"

#include <QScreen>
#include <QVBoxLayout>

namespace {

// Takes the pixels now on the screen, whereas grab() on a widget paints it anew. The fixed format
// lets the two pictures be compared.
QImage onScreen(QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class ActivationRepaintTest : public QObject {
    Q_OBJECT
private slots:
    void onlySelectedItemsRepaint_data();
    void onlySelectedItemsRepaint();
};

// The four rows pair each kind of view with each direction of the change. The event type travels
// as an int and is cast back when the event is made.
void ActivationRepaintTest::onlySelectedItemsRepaint_data()
{
    QTest::addColumn<bool>("grid");
    QTest::addColumn<int>("type");
    QTest::newRow("grid, window deactivated") << true << int(QEvent::WindowDeactivate);
    QTest::newRow("grid, window activated") << true << int(QEvent::WindowActivate);
    QTest::newRow("list, window deactivated") << false << int(QEvent::WindowDeactivate);
    QTest::newRow("list, window activated") << false << int(QEvent::WindowActivate);
}

void ActivationRepaintTest::onlySelectedItemsRepaint()
{
    QFETCH(bool, grid);
    QFETCH(int, type);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QAbstractItemView* view = nullptr;
    QRect selected;
    if (grid) {
        // The view has the window as its parent, so it is destroyed along with it at the end of
        // the test.
        auto* stringGrid = new StringGrid(QStringLiteral("Grid"), 2, &window);
        std::vector<QStringList> rows;
        for (int row = 0; row < 40; ++row)
            rows.push_back({QStringLiteral("Ресурс %1").arg(row), QString::number(row)});
        stringGrid->setEntries(rows);
        layout->addWidget(stringGrid);
        view = stringGrid;
    } else {
        auto* list = new ListBox(&window);
        for (int row = 0; row < 40; ++row)
            list->addItem(QStringLiteral("Игрок %1").arg(row));
        layout->addWidget(list);
        view = list;
    }
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // In the grid a cell in the second column is chosen, so a repaint of the whole row would not
    // match the one cell's rectangle.
    const QModelIndex current = view->model()->index(3, grid ? 1 : 0);
    view->setCurrentIndex(current);
    // Taken after the window is shown, because the rectangle depends on the laid-out size.
    selected = view->visualRect(current);
    QVERIFY(!selected.isEmpty());
    // Lets the painting caused by the new selection finish before the recorder is installed;
    // otherwise it would be counted too.
    QTest::qWait(20);

    PaintRecorder regions;
    view->viewport()->installEventFilter(&regions);
    QEvent change(static_cast<QEvent::Type>(type));
    // The event goes straight to the viewport and is handled at once, but the repaint it asks for
    // comes later, hence the wait below.
    QApplication::sendEvent(view->viewport(), &change);
    QTRY_VERIFY(regions.paints > 0);
    QTest::qWait(20);
    // The match is exact: painting more than the selected item fails just as painting less does.
    QCOMPARE(regions.painted, QRegion(selected));
    // What is on screen matches a picture of the view painted afresh.
    QCOMPARE(onScreen(window), window.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEVRIN_TEST_MAIN(ActivationRepaintTest)
#include "test_activation_repaint.moc"
