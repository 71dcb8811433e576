// The one widget inside the main window's status bar: a message (black, or
// red for errors), the page position, the image size and depth, the pointer's
// image coordinates and the zoom buttons around the zoom percentage.
//
// It has no logic of its own; the main window pushes every value in. Lives on
// the user-interface thread, owned by its Qt parent.
#ifndef TALOMA_WIDGET_STATUSBAR_H
#define TALOMA_WIDGET_STATUSBAR_H

#include <QWidget>

class QAction;
class QLabel;
class QToolBar;

namespace Ui {
class Widget_StatusBar;
}

class Widget_StatusBar : public QWidget
{
    Q_OBJECT

public:
    // zoomIn and zoomOut stay owned by the caller; they are shown as buttons.
    Widget_StatusBar(QAction* zoomIn, QAction* zoomOut, QWidget* parent = nullptr);
    ~Widget_StatusBar() override;

    void setStatusInfo(const QString& text, bool error);
    // Shows index + 1 of count, so the first of n pages reads 1/n.
    void setPageInfo(int count, int index);
    void setImageSize(int width, int height, int depth);
    void setMousePos(int x, int y);
    // Shows the integer part of scale * 100 as a percentage.
    void setScale(double scale);

    // For tests and the main window's own checks.
    QString statusText() const;
    QColor statusColor() const;
    QString pageText() const;
    QString sizeText() const;
    QString mousePosText() const;
    QString scaleText() const;

signals:
    void statusInfoDblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ui::Widget_StatusBar* ui;
    QToolBar* m_zoomBar = nullptr;
    QLabel* m_zoomLabel = nullptr;
};

#endif
