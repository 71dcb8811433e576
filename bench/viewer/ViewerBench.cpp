// Speed of the image viewer on a scanned A4 page (see README.md):
//   bench_viewer [page file]
// Prints the cost of setImage against one plain copy of the pixels, and per
// zoom level the first paint, repaints while panning and still repaints.
#include "ViewerPage.h"
#include "XMImgView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {
// nsecsElapsed gives sub-millisecond resolution that elapsed() would round away.
double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// v is taken by value so sorting leaves the caller's samples alone. The index is size * p / 100,
// clamped to the last element: 40 pans at p95 give index 38, and 10 samples at p50 give index 5,
// the upper middle. An empty vector gives 0.
double percentile(std::vector<double> v, int p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, v.size() * size_t(p) / 100)];
}

double median(const std::vector<double>& v)
{
    return percentile(v, 50);
}

// The rest of a 60 Hz frame goes to the event loop, as between two real
// mouse moves; the viewer makes the tiles next to the view then.
void idleUntil(const QElapsedTimer& frame, double frameMs)
{
    // If the frame has already overrun frameMs, the loop returns at once without processing
    // events.
    while (ms(frame) < frameMs)
        QCoreApplication::processEvents();
}

// Nine rounds are run and medians reported. The plain memcpy of widthStep * height bytes (the
// stride, including any row padding) is the floor any copy must pay. clearImage before each
// setImage makes every timed call start from an empty view.
void benchSetImage(XMImgView& view, XMImage page)
{
    XMImageInfo info;
    XMBase_GetImageInfo(page, &info);
    unsigned char* data = nullptr;
    XMBase_GetImageData(page, &data);
    const size_t bytes = size_t(info.widthStep) * info.height;
    std::vector<double> copy, clone, set;
    for (int i = 0; i < 9; ++i) {
        QElapsedTimer t;
        t.start();
        {
            // One copy into fresh memory, as any copy of the page must be.
            std::unique_ptr<unsigned char[]> target(new unsigned char[bytes]);
            std::memcpy(target.get(), data, bytes);
        }
        copy.push_back(ms(t));
        XMImage raw = nullptr;
        t.start();
        XMBase_CloneImage(page, 0, 1, &raw);
        XMBase_DestroyImage(raw);
        clone.push_back(ms(t));
        view.clearImage();
        t.start();
        view.setImage(page);
        set.push_back(ms(t));
    }
    std::printf("setImage %ux%u type %u: %.1f ms; one copy of its %.1f MB into new memory "
                "%.1f ms; XMBase_CloneImage %.1f ms\n",
                info.width, info.height, info.type, median(set), bytes / 1e6, median(copy),
                median(clone));
}

// Times in milliseconds for one zoom level.
struct Frame
{
    double first = 0, panMedian = 0, pan95 = 0, panMax = 0, still = 0;
};

// Level 0 sends no wheel, so first is a plain repaint. After 100 ms of idle, 40 timed moves run
// with the button held: 20 steps of (-9, -13), then 20 of (9, 13), ending back at the press point.
// Each move is followed by a synchronous repaint and the rest of a 16.7 ms frame. The 10 still
// repaints have no events between them.
Frame measureLevel(XMImgView& view, const QPoint& at, bool zoomIn)
{
    Frame f;
    QElapsedTimer t;
    t.start();
    if (zoomIn) {
        QWheelEvent e(QPointF(at), QPointF(view.mapToGlobal(at)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &e);
    }
    view.repaint();
    f.first = ms(t);
    idleUntil(t, 100);
    std::vector<double> pans, still;
    QPoint pos = at;
    QMouseEvent press(QEvent::MouseButtonPress, pos, view.mapToGlobal(pos), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    for (int i = 0; i < 40; ++i) {
        pos += (i < 20) ? QPoint(-9, -13) : QPoint(9, 13);
        QMouseEvent move(QEvent::MouseMove, pos, view.mapToGlobal(pos), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        t.start();
        QApplication::sendEvent(&view, &move);
        view.repaint();
        pans.push_back(ms(t));
        idleUntil(t, 16.7);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, pos, view.mapToGlobal(pos), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
    for (int i = 0; i < 10; ++i) {
        t.start();
        view.repaint();
        still.push_back(ms(t));
    }
    f.panMedian = median(pans);
    f.pan95 = percentile(pans, 95);
    // pans always holds 40 samples here, so max_element never sees an empty range.
    f.panMax = *std::max_element(pans.begin(), pans.end());
    f.still = median(still);
    return f;
}

void benchPaint(XMImgView& view)
{
    // The zoom anchor sits at two fifths of the width and one third of the height.
    const QPoint at(view.width() * 2 / 5, view.height() / 3);
    std::printf("%8s %8s %8s %8s %8s %8s   (ms, view %dx%d)\n", "zoom", "first", "pan med",
                "pan p95", "pan max", "still", view.width(), view.height());
    double worstSteady = 0, worstFirst = 0;
    for (int level = 0; level < 40; ++level) {
        const double before = view.scale();
        const Frame f = measureLevel(view, at, level > 0);
        // When a wheel step no longer changes the scale, the zoom limit has been reached; that
        // level is neither printed nor counted in the worst values.
        if (level > 0 && view.scale() == before)
            break;
        std::printf("%7.1f%% %8.1f %8.1f %8.1f %8.1f %8.1f\n", view.scale() * 100, f.first,
                    f.panMedian, f.pan95, f.panMax, f.still);
        worstSteady = std::max(worstSteady, std::max(f.pan95, f.still));
        worstFirst = std::max(worstFirst, f.first);
    }
    std::printf("worst first paint after a wheel step: %.1f ms\n", worstFirst);
    std::printf("worst steady paint (95th percentile of pans, still): %.1f ms\n", worstSteady);
}
} // namespace

int main(int argc, char** argv)
{
    // The platform is chosen when QApplication is constructed, so it must be set before; offscreen
    // lets the benchmark run without a display unless the caller picked another platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    xm::ImagePtr page = ViewerPage::load(file);
    if (!page) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
        return 1;
    }
    XMImgView view;
    view.enableScroll(true);
    view.setScrollSize(16);
    view.setScrollSliderMinSize(20);
    view.resize(1264, 868);
    view.show();
    // Lets the show and resize take effect before anything is timed.
    QApplication::processEvents();
    benchSetImage(view, page.get());
    benchPaint(view);
    return 0;
}
