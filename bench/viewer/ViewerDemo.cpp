// The image viewer alone in a window, set up as the main window sets it up:
//   viewer_demo [page file]                 interactive; keys F fit, W fit width,
//                                           R real size, + and - zoom, L and
//                                           K turn left and right, C colour info
//   viewer_demo --script OUTDIR [page file] fits, wheels to 2000 percent, pans,
//                                           drags both sliders and clicks an arrow,
//                                           saving a screen grab after each step
//                                           and printing how long each step took
#include "ViewerPage.h"
#include "XMImgView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWheelEvent>

#include <cstdio>
#include <functional>

namespace {

// Each QShortcut is parented to the view and deleted with it. The lambdas hold the view by
// reference, which main keeps alive for the whole event loop. C toggles from the current state.
void addShortcuts(XMImgView& view)
{
    const std::pair<const char*, std::function<void()>> keys[] = {
        {"F", [&view] { view.fitWindowSize(); }},
        {"W", [&view] { view.fitWindowWidth(); }},
        {"R", [&view] { view.realSize(); }},
        {"+", [&view] { view.zoomIn(nullptr); }},
        {"-", [&view] { view.zoomOut(nullptr); }},
        {"L", [&view] { view.rotateLeft(); }},
        {"K", [&view] { view.rotateRight(); }},
        {"C", [&view] { view.showColorInfo(!view.colorInfoShown()); }},
    };
    for (const auto& key : keys) {
        auto* shortcut = new QShortcut(QKeySequence(QLatin1String(key.first)), &view);
        QObject::connect(shortcut, &QShortcut::activated, key.second);
    }
}

// Runs the steps in order, each timed and saved as a numbered screen grab in m_dir.
class Script
{
public:
    Script(XMImgView& view, const QString& outDir) : m_view(view), m_dir(outDir) {}

    void run()
    {
        // The empty action captures the view as setImage and the fit left it.
        step("fitted", [] {});
        const QPoint at(m_view.width() / 2, m_view.height() / 3);
        for (int i = 0; i < 25; ++i)
            wheel(at);
        step("zoom-2000", [] {});
        // Re-fitting before the five notches measures them from the fitted scale, not from the
        // deep zoom before.
        m_view.fitWindowSize();
        for (int i = 0; i < 5; ++i)
            wheel(at);
        step("zoom-5-steps", [] {});
        step("panned", [this] { drag(QPoint(600, 400), QPoint(300, 250)); });
        step("vslider", [this] {
            // The slider rectangle is read at the moment of the step, so it reflects the scale and
            // position left by the steps before.
            const QRect s = geometry().partRect(XM_SCROLL_VSLIDER);
            drag(s.center(), s.center() + QPoint(0, 200));
        });
        step("hslider", [this] {
            const QRect s = geometry().partRect(XM_SCROLL_HSLIDER);
            drag(s.center(), s.center() + QPoint(150, 0));
        });
        step("arrow", [this] {
            // A press and release with no move between them is a single click on the down arrow.
            const QPoint p = geometry().partRect(XM_SCROLL_DOWN).center();
            mouse(QEvent::MouseButtonPress, p, Qt::LeftButton);
            mouse(QEvent::MouseButtonRelease, p, Qt::NoButton);
        });
        step("fit-width", [this] { m_view.fitWindowWidth(); });
    }

private:
    // A fresh geometry is fetched from the zoom model on each call.
    XMScrollGeometry geometry() const { return m_view.zoomModel().scrollGeometry(); }

    // Press and release always report LeftButton as the changing button, while moves report
    // NoButton; buttons is the held state passed by the caller.
    void mouse(QEvent::Type type, const QPoint& p, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, p, m_view.mapToGlobal(p),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(&m_view, &e);
    }
    // Real pointer moves with the button held, a few pixels per event.
    void drag(const QPoint& from, const QPoint& to)
    {
        // The view gets Enter before the press, as it would from a real pointer.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&m_view, &enter);
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        const int steps = 30;
        for (int i = 1; i <= steps; ++i) {
            // The path is interpolated in 30 equal steps: from (600, 400) to (300, 250), step 1
            // lands on (590, 395). A synchronous repaint after each move paints every frame.
            mouse(QEvent::MouseMove, from + (to - from) * i / steps, Qt::LeftButton);
            m_view.repaint();
        }
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    void wheel(const QPoint& at)
    {
        QWheelEvent e(QPointF(at), QPointF(m_view.mapToGlobal(at)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&m_view, &e);
        m_view.repaint();
    }
    // The time covers the action and one synchronous repaint only, not the event processing or the
    // grab. Files are named OUTDIR/N-name.png with N counting from 1, and grabWindow(0) captures
    // the whole screen the view is on.
    void step(const char* name, const std::function<void()>& action)
    {
        QElapsedTimer t;
        t.start();
        action();
        m_view.repaint();
        const double took = double(t.nsecsElapsed()) / 1e6;
        QApplication::processEvents();
        const QString file = QStringLiteral("%1/%2-%3.png").arg(m_dir).arg(++m_count).arg(name);
        m_view.screen()->grabWindow(0).save(file);
        std::printf("%-10s %7.1f%%  %6.1f ms  %s\n", name, m_view.scale() * 100, took,
                    qPrintable(file));
    }

    XMImgView& m_view;
    QString m_dir;
    int m_count = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString scriptDir;
    // --script is recognised only as the first argument and must be followed by a directory; the
    // remaining first argument, if any, is the page file.
    if (args.size() >= 2 && args.first() == QLatin1String("--script")) {
        scriptDir = args.at(1);
        args = args.mid(2);
    }
    // With no page argument, value(0) is empty and load draws the synthetic page.
    xm::ImagePtr page = ViewerPage::load(args.value(0));
    if (!page) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.value(0)));
        return 1;
    }
    XMImgView view;
    view.setWindowTitle(QStringLiteral("XMImgView"));
    view.enableScroll(true);
    view.setScrollSize(16);
    view.setScrollSliderMinSize(20);
    view.setScrollImages(XMScrollImages::fromResources());
    view.resize(1264, 868);
    view.move(8, 8);
    view.show();
    view.setImage(page.get());
    addShortcuts(view);
    if (scriptDir.isEmpty())
        return app.exec();
    Script script(view, scriptDir);
    // The script starts 500 ms into the event loop, after the window has been shown. The lambda
    // holds script by reference, which is valid because app.exec returns before main's locals are
    // destroyed.
    QTimer::singleShot(500, [&script] {
        script.run();
        QApplication::quit();
    });
    return app.exec();
}
