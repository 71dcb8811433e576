// Mouse input straight into a scene, for tests of the scene without a view.
#ifndef TALOMA_SCENEDRIVER_H
#define TALOMA_SCENEDRIVER_H

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QVector>

namespace SceneDriver {

inline void send(QGraphicsScene& scene, QEvent::Type type, const QPointF& pos,
                 Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(pos);
    event.setButton(button);
    event.setButtons(buttons);
    QApplication::sendEvent(&scene, &event);
}

// Press at the first point, move through the others, release at the last.
inline void drag(QGraphicsScene& scene, const QVector<QPointF>& points,
                 Qt::MouseButton button = Qt::LeftButton)
{
    send(scene, QEvent::GraphicsSceneMousePress, points.first(), button, button);
    for (int i = 1; i < points.size(); ++i)
        send(scene, QEvent::GraphicsSceneMouseMove, points[i], Qt::NoButton, button);
    send(scene, QEvent::GraphicsSceneMouseRelease, points.last(), button, Qt::NoButton);
}

inline void click(QGraphicsScene& scene, const QPointF& pos)
{
    drag(scene, {pos});
}

} // namespace SceneDriver

#endif
