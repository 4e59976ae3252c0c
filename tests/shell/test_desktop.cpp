/*
 * Starts the program inside the test process and checks its texts, password masks, sizes and
 * window places. A test with a _data partner runs once per row, and a run that needs the program
 * builds its own TestProgram. Page checks select a tab, let pending events settle the layout, then
 * ask controlsOutside for the names of controls that stick out, so a failure tells the page and
 * the control.
 */
#include "support/TestMain.h"
#include "support/view/SecondaryWindowRows.h"
#include "support/view/TestProgram.h"

#include "catalogue/view/ResourcePicker.h"
#include "members/view/MainCaptions.h"
#include "members/view/CreateAccountWindow.h"
#include "tax/view/UnmatchedResources.h"
#include "ui/QtTranslations.h"
#include "ui/WindowPlacement.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>

// The program as it looks and sits on the desktop: Qt's own texts, masks, sizes, places.
class DesktopTest : public QObject {
    Q_OBJECT
private slots:
    void qtTextsInRussian();
    void passwordsShowStars_data();
    void passwordsShowStars();
    void everyControlInsideAt800x600();
    void longNickInCaptionKeepsWidth();
    void longNicksInListsKeepWidth();
    void secondaryWindowsOwnedAndCentred_data();
    void secondaryWindowsOwnedAndCentred();
    void placeKeptOnScreen_data();
    void placeKeptOnScreen();
    void sizeAndPlaceRemembered();
};

void DesktopTest::qtTextsInRussian()
{
    bool present = false;
    // One folder with the file is enough. Without it the test is skipped, not failed, because the
    // translation belongs to the system's Qt.
    for (const QString& folder : qtTranslationFolders())
        present = present || QFileInfo::exists(folder + QStringLiteral("/qtbase_ru.qm"));
    if (!present)
        QSKIP("qtbase_ru.qm is not installed (Debian package qt6-translations-l10n)");
    QVERIFY(installQtTranslations(*qApp));
    // Made after the translator is installed, so that the button's text is looked up in Russian
    // from the start.
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
}

void DesktopTest::passwordsShowStars_data()
{
    // The window column is needed beside the field's name, since Edit2 stands both in TForm1 and
    // in TForm2.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("edit");
    QTest::newRow("member sign-in") << "TForm1"
                                    << "Edit2";
    QTest::newRow("staff sign-in") << "TForm1"
                                   << "Edit21";
    QTest::newRow("FTP password") << "TForm1"
                                  << "Edit33";
    QTest::newRow("new account") << "TForm2"
                                 << "Edit2";
}

void DesktopTest::passwordsShowStars()
{
    QFETCH(QString, window);
    QFETCH(QString, edit);
    TestProgram program;
    program.start();
    QWidget* owner =
        window == QLatin1String("TForm1") ? static_cast<QWidget*>(program.form1()) : program.windows->form2.get();
    auto* field = owner->findChild<QLineEdit*>(edit);
    QVERIFY(field);
    // Keystrokes go through the field's own input handling. The value must stay 1234 while the
    // display has one star per character; a field with normal echo, or another mask character,
    // fails.
    QTest::keyClicks(field, QStringLiteral("1234"));
    QCOMPARE(field->text(), QStringLiteral("1234"));
    QCOMPARE(field->displayText(), QStringLiteral("****"));
}

namespace {

// Every visible control of the page lies inside the window.
QStringList controlsOutside(QWidget* window)
{
    QStringList outside;
    const QRect inside = window->rect();
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Controls of pages not in front are invisible and drop out here, so callers must select
        // each page and ask again. Unnamed widgets could not be told apart in a message, and the
        // qt_ prefix marks Qt's internal parts.
        if (!widget->isVisible() || widget->objectName().isEmpty() || widget->objectName().startsWith(u"qt_"))
            continue;
        // A widget's position is relative to its parent, so it is mapped to the window first. In a
        // window 800 wide, a control at x 700 with width 100 covers 700 to 799 and fits; with
        // width 101 it is reported.
        const QRect placed(widget->mapTo(window, QPoint(0, 0)), widget->size());
        if (!inside.contains(placed))
            outside.append(widget->objectName());
    }
    return outside;
}

} // namespace

void DesktopTest::everyControlInsideAt800x600()
{
    TestProgram program;
    program.start();
    MainWindow* form1 = program.form1();
    form1->resize(800, 600);
    program.show();
    QTabWidget* pages = form1->PageControl1;
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QCoreApplication::processEvents();
        // A page with a larger minimum size would push the window wider or taller, and its
        // controls would then fit for the wrong reason, so the size is checked first.
        QCOMPARE(form1->size(), QSize(800, 600));
        const QStringList outside = controlsOutside(form1);
        QVERIFY2(outside.isEmpty(),
            qPrintable(pages->tabText(page) + QStringLiteral(": ") + outside.join(QStringLiteral(", "))));
        // every tab is whole on the bar, one click away
        const QTabBar* bar = pages->tabBar();
        QVERIFY2(bar->rect().contains(bar->tabRect(page)), qPrintable(pages->tabText(page)));
    }
}

void DesktopTest::longNickInCaptionKeepsWidth()
{
    TestProgram program;
    program.start();
    program.form1()->resize(800, 600);
    program.show();
    const int width = program.form1()->frameGeometry().width();
    program.form1()->setWindowTitle(MainCaptions::SignedInPrefix + QString(100, u'Ж'));
    QCoreApplication::processEvents();
    QCOMPARE(program.form1()->frameGeometry().width(), width);
    // An unchanged frame is not enough: the layout must also not ask for more than 800.
    QVERIFY(program.form1()->minimumSizeHint().width() <= 800);
}

// The member lists may hold nicks of the longest kind; the lists' boxes must not grow with them.
void DesktopTest::longNicksInListsKeepWidth()
{
    TestProgram program;
    program.makeFolders();
    for (const QChar letter : QStringLiteral("ЖШЩ"))
        program.writeFile(QStringLiteral("\\soklan\\") + QString(100, letter) + QStringLiteral(".txt"),
            QByteArray(3168, '\0'));
    program.start();
    MainWindow* form1 = program.form1();
    form1->resize(800, 600);
    program.show();
    QVERIFY(form1->minimumSizeHint().width() <= 800);
    QTabWidget* pages = form1->PageControl1;
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QCoreApplication::processEvents();
        QCOMPARE(form1->size(), QSize(800, 600));
        const QStringList outside = controlsOutside(form1);
        QVERIFY2(outside.isEmpty(),
            qPrintable(pages->tabText(page) + QStringLiteral(": ") + outside.join(QStringLiteral(", "))));
    }
}

void DesktopTest::secondaryWindowsOwnedAndCentred_data()
{
    addSecondaryWindowRows();
}

void DesktopTest::secondaryWindowsOwnedAndCentred()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    TestProgram program;
    program.makeFolders();
    program.start();
    program.form1()->setGeometry(20, 20, 760, 560); // on the test screen of 800 x 600
    program.show();
    program.click(button);
    QCoreApplication::processEvents();
    auto* shown = program.find<QWidget>(window);
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->parentWidget(), program.form1());
    // The transient parent is a property of the native window, so its handle must exist before the
    // next line uses it. This is the link the window system sees, beside Qt's own parent checked
    // above.
    QVERIFY(shown->windowHandle());
    QCOMPARE(shown->windowHandle()->transientParent(), program.form1()->windowHandle());
    QVERIFY(shown->screen()->availableGeometry().contains(shown->frameGeometry()));
    // Leaves a little room for rounding: an offset of 2,2 sums to 4 and passes, 3,2 sums to 5 and
    // fails.
    const QPoint offset = shown->frameGeometry().center() - program.form1()->frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
}

void DesktopTest::placeKeptOnScreen_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("kept");
    const QRect area(0, 0, 800, 600);
    QTest::newRow("inside stays") << QRect(10, 20, 300, 200) << QRect(10, 20, 300, 200);
    // The right edge, 700 + 300 = 1000, is 200 too far and the bottom, 500 + 200 = 700, is 100 too
    // far, so the corner moves back to 500, 400 and the size stays.
    QTest::newRow("past the right and bottom") << QRect(700, 500, 300, 200) << QRect(500, 400, 300, 200);
    QTest::newRow("above and left") << QRect(-50, -10, 300, 200) << QRect(0, 0, 300, 200);
    // Moving alone cannot help here, so the size is cut as well and the whole area is the result.
    QTest::newRow("larger than the screen") << QRect(-5, -5, 1000, 700) << area;
}

void DesktopTest::placeKeptOnScreen()
{
    QFETCH(QRect, rect);
    QFETCH(QRect, kept);
    QCOMPARE(keptInside(rect, QRect(0, 0, 800, 600)), kept);
}

void DesktopTest::sizeAndPlaceRemembered()
{
    TestProgram program;
    program.start();
    program.show();
    program.form1()->setGeometry(60, 50, 820, 610);
    QCoreApplication::processEvents();
    // Read back after the events, because the window system may adjust the geometry that was asked
    // for.
    const QRect placed = program.form1()->geometry();
    QVERIFY(program.form1()->close());
    QVERIFY(program.exists(QStringLiteral("\\window.ini")));

    // The second start uses the same folder, where closing has left window.ini. form1() is asked
    // for again, so no pointer is kept across the restart.
    program.start();
    QCOMPARE(program.form1()->geometry(), placed);
}

TEVRIN_TEST_MAIN(DesktopTest)
#include "test_desktop.moc"
