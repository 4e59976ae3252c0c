#pragma once

#include <QApplication>
#include <QTest>

// Every GUI test runs with the program's application title and offscreen windows.
#define TEVRIN_TEST_MAIN(TestClass)                                                                                       \
    int main(int argc, char* argv[])                                                                                      \
    {                                                                                                                     \
        QApplication application(argc, argv);                                                                             \
        application.setAttribute(Qt::AA_Use96Dpi, true);                                                                  \
        TestClass test;                                                                                                   \
        return QTest::qExec(&test, argc, argv);                                                                           \
    }
