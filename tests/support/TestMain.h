// Entry points for test programs. Use instead of QTEST_MAIN / QTEST_GUILESS_MAIN:
//   TALOMA_TEST_MAIN(TestFoo)          widgets (QApplication, offscreen)
//   TALOMA_TEST_GUILESS_MAIN(TestFoo)  logic only (QCoreApplication)
// Both first give the program a private temporary HOME and XDG folders; the
// widget one also fails a test on a modal dialog nobody answers.
#ifndef TALOMA_TESTMAIN_H
#define TALOMA_TESTMAIN_H

#include "ModalDialogAnswerer.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QtTest>

#define TALOMA_TEST_MAIN_IMPL(TestObject, AppClass, setUp)                                         \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        TestEnvironment environment;                                                               \
        AppClass app(argc, argv);                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        setUp;                                                                                     \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

#define TALOMA_TEST_MAIN(TestObject)                                                               \
    TALOMA_TEST_MAIN_IMPL(TestObject, QApplication, ModalDialogAnswerer::guardUnanswered())
#define TALOMA_TEST_GUILESS_MAIN(TestObject)                                                       \
    TALOMA_TEST_MAIN_IMPL(TestObject, QCoreApplication, (void)0)

#endif
