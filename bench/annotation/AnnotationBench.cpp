// Speed of the annotation editor on an A4 page at 300 dpi: each mouse move
// of a free-hand stroke at the fitted zoom with its repaint, and burning 50
// annotations into the page. Runs on the offscreen platform; see README.md.
#include "Dialog_ImageEditor.h"
#include "GraphicsScene.h"
#include "GraphicsTextEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// A4 at 300 dpi in pixels; makePage draws this size, pointAt spreads the stroke over it, and
// renderFifty checks getImage's result against it.
const QSize a4(2480, 3508);

// White paper with dark text-like bars.
QImage makePage()
{
    QImage page(a4, QImage::Format_RGB888);
    page.fill(Qt::white);
    QPainter painter(&page);
    for (int y = 300; y < a4.height() - 300; y += 60)
        painter.fillRect(QRect(250, y, 1500 + (y * 7) % 500, 30), QColor(30, 30, 30));
    // 11811 dots per metre is 300 dpi (300 / 0.0254 ≈ 11811), so the page carries its resolution
    // with it.
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    return page;
}

struct Stats
{
    // Milliseconds filled by stats; paints is set only by strokeRepaints and stays 0 for
    // renderFifty.
    double median, p95, max;
    int paints = 0;
};

// Counts the paints of a widget, to show each move was repainted.
class PaintCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Adds one per Paint event; returning false passes every event on, so counting never
        // changes what the viewport draws.
        count += event->type() == QEvent::Paint;
        return false;
    }
};

Stats stats(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    // `ms` must not be empty. For 600 moves the median is index 300 and the 95th percentile index
    // size_t(599 * 0.95) = 569; for 7 rounds it is index 5, the second slowest.
    return {ms[ms.size() / 2], ms[size_t(double(ms.size() - 1) * 0.95)], ms.back(), 0};
}

void sendMouse(QWidget* viewport, QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons)
{
    // Press and release name the left button as the one that changed; a move names none and
    // carries the held buttons in `buttons`.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, viewport->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

// A zig-zag stroke of `moves` pointer positions across the whole page,
// each move followed by its repaint (the event loop runs the update).
Stats strokeRepaints(int moves, int penWidth)
{
    Dialog_ImageEditor dialog;
    dialog.setImage(makePage());
    dialog.resize(1378, 900);
    dialog.show();
    // Lets the shown dialog lay out so the view has its final size before pointAt maps scene
    // points to the viewport.
    QApplication::processEvents();
    auto* view = dialog.findChild<QGraphicsView*>(QStringLiteral("graphicsView"));
    auto* scene = static_cast<GraphicsScene*>(view->scene());
    scene->setPenWidth(penWidth);
    dialog.findChild<QPushButton*>(QStringLiteral("btn_pen"))->click();
    QWidget* viewport = view->viewport();
    const auto pointAt = [&](int i) {
        // t runs from 0 to 1 over the moves: y goes linearly from 100 to 3408, while sin(t * 40)
        // swings x between 100 and 2380 about six times. At i = moves / 2, y = 100 + 3308 * 0.5 =
        // 1754.
        const double t = double(i) / moves;
        const double x = 100 + (a4.width() - 200) * (0.5 + 0.5 * std::sin(t * 40));
        const double y = 100 + (a4.height() - 200) * t;
        return view->mapFromScene(QPointF(x, y));
    };
    sendMouse(viewport, QEvent::MouseButtonPress, pointAt(0), Qt::LeftButton);
    QApplication::processEvents();
    // Installed after the press has been processed, so only the moves' repaints are counted.
    PaintCounter paints;
    viewport->installEventFilter(&paints);
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 1; i <= moves; ++i) {
        timer.start();
        sendMouse(viewport, QEvent::MouseMove, pointAt(i), Qt::LeftButton);
        // Runs the update the move scheduled, so each time covers the move and its repaint.
        QApplication::processEvents();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // The release is neither timed nor counted in the times.
    sendMouse(viewport, QEvent::MouseButtonRelease, pointAt(moves), Qt::NoButton);
    Stats result = stats(times);
    result.paints = paints.count;
    return result;
}

void sceneDrag(GraphicsScene& scene, const std::vector<QPointF>& points)
{
    // Events go straight to the scene, without a view, so no viewport mapping or repaint takes
    // part; a release holds no buttons, the others hold the left one.
    const auto send = [&](QEvent::Type type, const QPointF& pos) {
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(pos);
        event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
        event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
        QApplication::sendEvent(&scene, &event);
    };
    // `points` must not be empty; a single point gives a press and a release at the same place, as
    // the text loop uses.
    send(QEvent::GraphicsSceneMousePress, points.front());
    for (size_t i = 1; i < points.size(); ++i)
        send(QEvent::GraphicsSceneMouseMove, points[i]);
    send(QEvent::GraphicsSceneMouseRelease, points.back());
}

// 50 annotations of every kind spread over the page, then getImage().
Stats renderFifty(int rounds)
{
    Dialog_ImageEditor dialog;
    dialog.setImage(makePage());
    auto* scene = dialog.findChild<GraphicsScene*>();
    scene->setColor(QColor(200, 0, 0));
    scene->setPenWidth(5);
    const int modes[] = {GraphicsScene::ModeRect, GraphicsScene::ModeEllipse,
                         GraphicsScene::ModeLine, GraphicsScene::ModeArrow, GraphicsScene::ModePen};
    // 40 drags, 8 per mode, on a grid of 5 columns 450 apart and 8 rows 420 apart (origin y up to
    // 3040); each ends 350 to the right of its origin.
    for (int i = 0; i < 40; ++i) {
        scene->setMode(modes[i % 5]);
        const QPointF origin(100 + (i % 5) * 450, 100 + (i / 5) * 420);
        std::vector<QPointF> points{origin};
        for (int k = 1; k <= 50; ++k)
            points.push_back(origin + QPointF(k * 7, 200 + 100 * std::sin(k * 0.3)));
        sceneDrag(*scene, points);
    }
    scene->setMode(GraphicsScene::ModeText);
    for (int i = 0; i < 10; ++i) {
        // Two columns at x 150 and 1250; i / 2 from 0 to 4 puts the boxes at y 3150 down to 1950.
        sceneDrag(*scene, {QPointF(150 + (i % 2) * 1100, 3450 - 300 * (i / 2 + 1))});
        scene->textEditor()->insertPlainText(QStringLiteral("已核对 Checked %1").arg(i));
        scene->setMode(GraphicsScene::ModeText); // commits
    }
    scene->setMode(GraphicsScene::ModeNone);
    // 40 drawn shapes plus 10 texts.
    std::printf("items drawn: %d\n", scene->annotationCount());
    std::vector<double> times;
    QElapsedTimer timer;
    for (int r = 0; r < rounds; ++r) {
        // Only getImage is timed; the size check follows the measurement.
        timer.start();
        const QImage page = dialog.getImage();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (page.size() != a4)
            std::printf("wrong size\n");
    }
    return stats(times);
}

} // namespace

int main(int argc, char* argv[])
{
    // Set before QApplication is built, so the offscreen platform is the one chosen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Each pen width gets its own dialog and its own 600-move stroke.
    for (int width : {1, 8}) {
        const Stats s = strokeRepaints(600, width);
        std::printf("stroke, pen %d px, 600 moves at fit zoom: move+repaint median %.2f ms, "
                    "95th pct %.2f ms, max %.2f ms (%d paints)\n",
                    width, s.median, s.p95, s.max, s.paints);
    }
    const Stats r = renderFifty(7);
    std::printf("render 50 items into A4 300 dpi: median %.1f ms, 95th pct %.1f ms, max %.1f ms\n",
                r.median, r.p95, r.max);
    return 0;
}
