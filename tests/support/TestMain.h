// Entry points for test programs. Use instead of QTEST_MAIN / QTEST_GUILESS_MAIN:
//   TALOMA_TEST_MAIN(TestFoo)          widgets (QApplication, offscreen)
//   TALOMA_TEST_GUILESS_MAIN(TestFoo)  logic only (QCoreApplication)
// Both first give the program a private temporary HOME and XDG folders.
#ifndef TALOMA_TESTMAIN_H
#define TALOMA_TESTMAIN_H

#include "TestEnvironment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QtTest>

#define TALOMA_TEST_MAIN_IMPL(TestObject, AppClass)                                                \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        TestEnvironment environment;                                                               \
        AppClass app(argc, argv);                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

#define TALOMA_TEST_MAIN(TestObject) TALOMA_TEST_MAIN_IMPL(TestObject, QApplication)
#define TALOMA_TEST_GUILESS_MAIN(TestObject) TALOMA_TEST_MAIN_IMPL(TestObject, QCoreApplication)

#endif
