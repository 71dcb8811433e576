// bench_pageswitch JPEG... | --pages FILE
//   From the Next command (next item, or next page with --pages) to the new
//   page painted in the real main window, cold (prefetch off) and with the
//   next page prefetched, next to decoding the same page alone.
// Runs offscreen in a private temporary home.
#include "MainWindow.h"
#include "PageFiles.h"
#include "XMImgView.h"
#include "prefetch/PagePrefetcher.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double decodeMs(const QString& file, int page)
{
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        xm::ImagePtr image = PageFiles::loadPage(file, page);
        times.push_back(ms(t));
    }
    return median(times);
}

// One move: the command, then a synchronous paint of the viewer.
double step(MainWindow& w, QAction* command)
{
    auto* view = w.findChild<XMImgView*>();
    QElapsedTimer t;
    t.start();
    command->trigger();
    view->repaint();
    return ms(t);
}

void settle(PagePrefetcher* prefetch)
{
    if (!QTest::qWaitFor([prefetch] { return prefetch->isIdle(); }, 30000))
        std::fprintf(stderr, "the read-ahead did not finish in 30 s\n");
    QCoreApplication::processEvents();
}

int run(const QStringList& files, bool pages)
{
    MainWindow w(QStringLiteral("english"));
    w.resize(1280, 900);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return 1;
    auto* prefetch = w.findChild<PagePrefetcher*>();
    QAction* next =
        w.findChild<QAction*>(pages ? QStringLiteral("act_nextPage") : QStringLiteral("act_next"));
    QAction* first = w.findChild<QAction*>(pages ? QStringLiteral("act_firstPage")
                                                 : QStringLiteral("act_first"));
    if (!prefetch || !next || !first)
        return 1;
    w.openGivenFiles(files);
    // The new items' thumbnails are made on a worker; they must not compete
    // with the moves timed here.
    QTest::qWait(4000);
    const int moves =
        pages ? std::min(PageFiles::pageCount(files.first()), 6) - 1 : int(files.size()) - 1;
    for (const bool prefetched : {false, true}) {
        prefetch->setEnabled(prefetched);
        prefetch->clear();
        first->trigger();
        std::vector<double> times, decode;
        for (int i = 0; i < moves; ++i) {
            if (prefetched)
                settle(prefetch);
            const QString file = pages ? files.first() : files.at(i + 1);
            decode.push_back(decodeMs(file, pages ? i + 1 : 0));
            times.push_back(step(w, next));
            QCoreApplication::processEvents();
        }
        std::printf("%-10s next %s: median %.1f ms (min %.1f, max %.1f) over %d moves; decode "
                    "alone %.1f ms; ratio %.2f; served from the read-ahead: %d\n",
                    prefetched ? "prefetched" : "cold", pages ? "page" : "item", median(times),
                    *std::min_element(times.begin(), times.end()),
                    *std::max_element(times.begin(), times.end()), moves, median(decode),
                    median(times) / median(decode), prefetch->hits());
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.path().toUtf8() + "/" + name);
    qputenv("HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList files = app.arguments().mid(1);
    const bool pages = !files.isEmpty() && files.first() == QLatin1String("--pages");
    if (pages)
        files.removeFirst();
    if (files.size() < (pages ? 1 : 2)) {
        std::fprintf(stderr, "usage: bench_pageswitch JPEG JPEG... | --pages FILE\n");
        return 2;
    }
    return run(files, pages);
}
