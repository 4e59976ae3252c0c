#pragma once

#include <QTest>

// A test that links widgets runs in a QApplication, one without in a QCoreApplication, as
// QTEST_MAIN chooses.
#ifdef QT_WIDGETS_LIB
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

// Every test lays out at 96 dpi, whatever the screen.
#define TEVRIN_TEST_MAIN(TestClass)                                                                                       \
    int main(int argc, char* argv[])                                                                                      \
    {                                                                                                                     \
        TestApplication application(argc, argv);                                                                          \
        application.setAttribute(Qt::AA_Use96Dpi, true);                                                                  \
        TestClass test;                                                                                                   \
        return QTest::qExec(&test, argc, argv);                                                                           \
    }
