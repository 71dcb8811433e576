// bench_mainwindowscan startup        time until the window shows and until
//                                     the default device has opened
// bench_mainwindowscan startup-close  the same, closed before the search ends
// bench_mainwindowscan scan [pages]   a feeder scan of the virtual scanner
//                                     into the list: resident memory every 50
//                                     pages and the longest stretches the
//                                     user-interface thread was unavailable
// Runs in a private temporary home; SANE_CONFIG_DIR is the caller's choice
// (run-bench.sh sets it).
#include "DeviceUser.h"
#include "MainWindow.h"
#include "XMImgThumb.h"
#include "XMTwain.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

int itemCount(MainWindow& w)
{
    int count = 0;
    w.findChild<XMImgThumb*>()->getItemCount(&count);
    return count;
}

// The window closed at once while the device search still runs: how long
// the destructor waits for the search.
int startupClose()
{
    QElapsedTimer clock;
    clock.start();
    auto* w = new MainWindow(QStringLiteral("english"));
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return 1;
    const qint64 shown = clock.elapsed();
    w->hide();
    QElapsedTimer closing;
    closing.start();
    delete w;
    std::printf("window shown after %lld ms; closed at once, destroyed after %lld ms\n",
                (long long)shown, (long long)closing.elapsed());
    return 0;
}

int startup()
{
    QElapsedTimer clock;
    clock.start();
    MainWindow w(QStringLiteral("english"));
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return 1;
    const qint64 shown = clock.elapsed();
    const bool opened = QTest::qWaitFor([&w] { return w.device() != nullptr; }, 60000);
    const qint64 device = clock.elapsed();
    std::printf("window shown after %lld ms; default device %s after %lld ms%s\n", (long long)shown,
                opened ? "open" : "not open", (long long)device,
                opened ? qPrintable(" (" + w.device()->name() + ")") : "");
    return 0;
}

// Answers the end-of-scan question with No.
void answerNo()
{
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        if (QAbstractButton* no = box->button(QMessageBox::No))
            no->click();
}

int scan(int pages)
{
    MainWindow w(QStringLiteral("english"));
    w.show();
    if (!QTest::qWaitFor([&w] { return w.device() != nullptr; }, 60000))
        return 1;
    XMTwain_SetDSOption(w.device()->handle(), "page-count", QByteArray::number(pages).constData());
    // Event-loop availability: a 2 ms timer; a late tick means the thread
    // was busy (ours or Qt's drawing of what we asked for).
    QElapsedTimer sinceTick;
    std::vector<qint64> gaps;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        gaps.push_back(sinceTick.nsecsElapsed() / 1000);
        sinceTick.restart();
    });
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, &answerNo);
    answerer.start(20);

    const long before = residentKiB();
    std::printf("resident before the scan: %ld KiB\n", before);
    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    ticker.start(2);
    w.findChild<QAction*>(QStringLiteral("act_acquire"))->trigger();
    // Watched from a timer of the event loop (QTest::qWait would sleep on
    // this thread and show up as gaps).
    int reported = 0;
    QEventLoop loop;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const int count = itemCount(w);
        if (count / 50 > reported / 50) {
            reported = count;
            std::printf("%4d pages listed after %6lld ms: resident %ld KiB\n", count,
                        (long long)clock.elapsed(), residentKiB());
        }
        if ((count >= pages && !w.isScanning()) || clock.elapsed() > 600000)
            loop.quit();
    });
    watch.start(10);
    loop.exec();
    ticker.stop();
    if (itemCount(w) < pages)
        return 1;
    std::sort(gaps.begin(), gaps.end());
    const auto over = std::count_if(gaps.begin(), gaps.end(), [](qint64 g) { return g > 20000; });
    std::printf("%d pages in %lld ms; ticks %zu, median gap %lld us, 99%% %lld us, longest %lld "
                "us, gaps over 20 ms: %ld\n",
                pages, (long long)clock.elapsed(), gaps.size(), (long long)gaps[gaps.size() / 2],
                (long long)gaps[gaps.size() * 99 / 100], (long long)gaps.back(), long(over));
    std::printf("resident after the scan: %ld KiB\n", residentKiB());
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    for (const char* name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.path().toUtf8() + "/" + name);
    qputenv("HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("scan");
    if (mode == QLatin1String("startup"))
        return startup();
    if (mode == QLatin1String("startup-close"))
        return startupClose();
    return scan(argc > 2 ? atoi(argv[2]) : 200);
}
