// thumb_demo PAGES_DIR OUT_DIR: a thumbnail bar with real pages, driven
// through loading, selection, scrolling, zooming, a drop with its marker and
// a reorder; after each step the screen is captured with ImageMagick
// ("import -window root OUT_DIR/NN-step.png"). Run under xvfb-run.
#include "XMImgThumb.h"

#include <QApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <cstdio>

namespace {

// Runs a nested event loop for ms milliseconds, so timers, deferred paints and background loading
// queued by the bar get processed; sendEvent alone delivers an event synchronously but paints
// nothing.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits 300 ms for the last step to paint, then blocks until import exits; the path is printed so
// the caller can collect the pictures. import's exit code is not checked.
void shot(const QString& outDir, const QString& name)
{
    settle(300);
    const QString file = outDir + "/" + name + ".png";
    QProcess::execute("import", {"-window", "root", file});
    std::printf("%s\n", qPrintable(file));
}

// Item size, text height and scroll sizes are set before show, and type 1 is the layout the first
// two shots capture.
void configure(XMImgThumb& bar)
{
    const QImage def(":images/image_rsc/scroll/defItemImage.png");
    bar.setItemSize(120);
    bar.setItemTextHeight(18);
    bar.setScrollSize(16);
    bar.setScrollSliderMinSize(20);
    bar.setType(1);
    // A missing resource is skipped rather than passing a null image to the bar.
    if (!def.isNull())
        bar.setDefItemImage(&def);
    bar.setScrollImages(XMScrollImages::fromResources());
}

// Press and release at the same point; the release carries NoButton as its held buttons, and mods
// go on both events so a Shift-click arrives as a range click.
void click(QWidget* w, QPoint p, Qt::KeyboardModifiers mods = {})
{
    QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, mods);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton,
                        Qt::NoButton, mods);
    QApplication::sendEvent(w, &release);
}

// Always sends at (80, 200) inside the bar; 120 is one wheel notch, negative scrolls down, and
// with Ctrl the demo uses it to zoom.
void wheel(QWidget* w, int delta, Qt::KeyboardModifiers mods = {})
{
    const QPoint p(80, 200);
    QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: thumb_demo PAGES_DIR OUT_DIR\n");
        return 2;
    }
    const QString pagesDir = QString::fromLocal8Bit(argv[1]);
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outDir);
    QStringList files;
    // The pages are sorted by name and capped at 300, so index 299 below is the last item only
    // when the directory held at least 300 pages.
    for (const QString& n :
         QDir(pagesDir).entryList({"*.jpg", "*.png", "*.tif"}, QDir::Files, QDir::Name).mid(0, 300))
        files << pagesDir + "/" + n;

    XMImgThumb bar;
    bar.setWindowTitle("Thumbnail bar");
    configure(bar);
    bar.setGeometry(20, 20, 220, 740);
    bar.show();
    // Four seconds let loading finish before the first shot.
    bar.addItems(files, true);
    settle(4000);
    shot(outDir, "01-loaded-strip-end");

    bar.setCurrItem(0);
    // A plain click on cell 1 followed by a Shift-click on cell 3 gives the range captured in shot
    // 02.
    click(&bar, bar.geometry().cellInWidget(1).center());
    click(&bar, bar.geometry().cellInWidget(3).center(), Qt::ShiftModifier);
    wheel(&bar, -120);
    shot(outDir, "02-range-selected-scrolled");

    // The bar switches to type 2 and widens from 220 to 700 px for the grid shot.
    bar.setType(2);
    bar.setGeometry(20, 20, 700, 740);
    settle(500);
    shot(outDir, "03-grid");

    wheel(&bar, 120, Qt::ControlModifier);
    wheel(&bar, 120, Qt::ControlModifier);
    settle(3000);
    shot(outDir, "04-zoomed-in");

    // Three notches out after two notches in leave the zoom one step below where it started.
    wheel(&bar, -120, Qt::ControlModifier);
    wheel(&bar, -120, Qt::ControlModifier);
    wheel(&bar, -120, Qt::ControlModifier);
    settle(3000);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(files[1]), QUrl::fromLocalFile(files[2])});
    // The target is 20 px left of cell 6's centre; both dropped URLs are files[1] and files[2], so
    // at least three pages are needed.
    const QPoint target = bar.geometry().cellInWidget(6).center() + QPoint(-20, 0);
    // Enter then move, as a real drag would send them, so the drop marker is on screen for shot
    // 05.
    QDragEnterEvent enter(target, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&bar, &enter);
    QDragMoveEvent move(target, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&bar, &move);
    shot(outDir, "05-zoomed-out-drop-marker");
    QDropEvent drop(target, Qt::CopyAction, &mime, Qt::LeftButton, {});
    // The connection is made before the drop is sent, so the handler runs inside sendEvent and the
    // move shows in shot 06.
    QObject::connect(
        &bar, &XMImgThumb::drop, &bar,
        [&bar](const QObject*, const QStringList& f, int pos) { bar.moveItems(f, pos); });
    QApplication::sendEvent(&bar, &drop);
    shot(outDir, "06-reordered");

    bar.sortItems();
    bar.setCurrItem(299);
    shot(outDir, "07-sorted-last-current");
    // No app.exec() is needed, because every wait ran in the nested loops of settle.
    return 0;
}
