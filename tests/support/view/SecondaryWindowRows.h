#pragma once

#include <QTest>

// The secondary windows a button of the main window opens: the rows ("button", "window") that
// the tests of their placement share.
inline void addSecondaryWindowRows()
{
    QTest::addColumn<QString>("button"); // what opens it
    QTest::addColumn<QString>("window");
    QTest::newRow("picker") << "Button19"
                            << "TForm3";
    QTest::newRow("unmatched resources") << "Button56"
                                         << "TForm5";
    QTest::newRow("catalogue editor") << "Button41"
                                      << "TForm4";
    QTest::newRow("create account") << "Button2"
                                    << "TForm2";
    QTest::newRow("backups") << "BackupsButton"
                             << "BackupsWindow";
}
