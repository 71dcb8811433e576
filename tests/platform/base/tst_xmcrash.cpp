// The crash handler, through a child process that crashes on purpose, and
// dynamic libraries.
#include "TestMain.h"
#include "XMHandles.h"

#include <QFile>
#include <QProcess>

#include <cmath>
#include <sys/wait.h>

// Every crash case runs crash_child from the test's own folder, because a crash in this process
// would end the whole test run.
class TestXMCrash : public QObject
{
    Q_OBJECT

private slots:
    void crashes_data();
    void crashes();
    void crashInsideTheFunctionEndsTheProcess();
    void reportWithoutACrash();
    void dynamicLibraries();
};

void TestXMCrash::crashes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("name");
    QTest::newRow("segv") << "segv" << SIGSEGV << "SIGSEGV";
    QTest::newRow("fpe") << "fpe" << SIGFPE << "SIGFPE";
    QTest::newRow("ill") << "ill" << SIGILL << "SIGILL";
    QTest::newRow("abort") << "abort" << SIGABRT << "SIGABRT";
    QTest::newRow("bus") << "bus" << SIGBUS << "SIGBUS";
    // Only an alternate stack lets the handler run after a stack overflow.
    QTest::newRow("stack overflow") << "overflow" << SIGSEGV << "SIGSEGV";
    // The thread mode overflows a worker thread's stack, so it expects SIGSEGV as well and also
    // needs that thread's alternate stack.
    QTest::newRow("overflow in worker thread") << "thread" << SIGSEGV << "SIGSEGV";
}

void TestXMCrash::crashes()
{
    QFETCH(QString, mode);
    QFETCH(int, signal);
    QFETCH(QString, name);
    // The report is named after the mode, so the rows do not overwrite one another's files.
    const QString report = TestEnvironment::home() + "/crash-" + mode + ".dmp";
    QProcess child;
    child.start(QCoreApplication::applicationDirPath() + "/crash_child", {mode, report});
    QVERIFY(child.waitForFinished(60000));
    // CrashExit shows the handler let the signal end the child instead of returning normally.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    const QByteArray err = child.readAllStandardError();
    // Exactly one line means the crash function ran, and ran only once.
    QCOMPARE(err.count("crash function ran"), 1);

    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.contains(QString("signal: %1 %2").arg(signal).arg(name)), qPrintable(text));
    QVERIFY(text.contains("faulting address: 0x"));
    QVERIFY(text.contains("program: " + QCoreApplication::applicationDirPath() + "/crash_child"));
    // from must be positive, so some header lines come before the backtrace, and "end of report"
    // must follow it.
    const int from = text.indexOf("backtrace:\n"), to = text.indexOf("end of report");
    QVERIFY(from > 0 && to > from);
    // The frames name the program they come from.
    QVERIFY2(text.mid(from, to - from).count('\n') >= 3, qPrintable(text));
    if (mode == "segv")
        QVERIFY2(text.contains("faulting address: 0x10\n"), qPrintable(text));
}

void TestXMCrash::crashInsideTheFunctionEndsTheProcess()
{
    const QString report = TestEnvironment::home() + "/twice.dmp";
    QProcess child;
    // In "twice" mode the crash function writes the report and then faults itself. A single "ran"
    // line shows the handler is not entered again, and the report exists because it was written
    // first.
    child.start(QCoreApplication::applicationDirPath() + "/crash_child", {"twice", report});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(child.readAllStandardError().count("crash function ran"), 1);
    QVERIFY(QFile::exists(report));
}

void TestXMCrash::reportWithoutACrash()
{
    const QString report = TestEnvironment::home() + "/now.dmp";
    // Called outside any signal, the report says no crash is being handled, but it still holds a
    // backtrace.
    QCOMPARE(XMBase_MakeCrashFile(QFile::encodeName(report).constData()), int(XM_OK));
    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("no crash is being handled"));
    QVERIFY(text.contains("backtrace:\n"));
    QCOMPARE(XMBase_MakeCrashFile("/no/such/folder/x.dmp"), int(XM_FILE_NOT_EXIST));
    QCOMPARE(XMBase_MakeCrashFile(nullptr), int(XM_INVALID_ARG));
}

void TestXMCrash::dynamicLibraries()
{
    XMDll raw = nullptr;
    QCOMPARE(XMBase_CreateDll("libm.so.6", &raw), int(XM_OK));
    // The handle is owned by DllPtr from here on, while raw stays usable for lookups in this slot.
    xm::DllPtr libm(raw);
    void* proc = nullptr;
    QCOMPARE(XMBase_GetDllProcAddress(raw, "cos", &proc), int(XM_OK));
    // cos(0.0) is exactly 1.0, so an exact compare is fine.
    QCOMPARE(reinterpret_cast<double (*)(double)>(proc)(0.0), 1.0);
    QCOMPARE(XMBase_GetDllProcAddress(raw, "no_such_function", &proc), int(XM_FAILED));

    XMDll missing = nullptr;
    QCOMPARE(XMBase_CreateDll("/no/such/libZTVersion.so", &missing), int(XM_LOAD_DLL_FAILED));
    // A failed load must leave the handle null, not stale.
    QVERIFY(!missing);
    const QString notALibrary = TestEnvironment::home() + "/libfake.so";
    QFile fake(notALibrary);
    QVERIFY(fake.open(QIODevice::WriteOnly));
    // A file with a library's name but the wrong contents must fail with the same code as a
    // missing file.
    fake.write("this is not an ELF file");
    fake.close();
    QCOMPARE(XMBase_CreateDll(QFile::encodeName(notALibrary).constData(), &missing),
             int(XM_LOAD_DLL_FAILED));
}

TALOMA_TEST_GUILESS_MAIN(TestXMCrash)
#include "tst_xmcrash.moc"
