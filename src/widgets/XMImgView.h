// The self-drawn view of one page: fitting, zooming, panning, its own scroll
// bars, the pixel position and colour readout, and dropped files.
//
// GUI thread only. The viewer keeps its own copy of the image it shows:
// setImage copies, and the caller keeps (and frees) its own handle.
// getImage lends the viewer's handle, which the caller must not destroy.
//
// Operations return 0 on success, 1 when refused in the current state
// (busy with a slider drag, pan or drop; no image; or an image shown where
// the setting needs none), 3 for an invalid argument, and pass the base
// layer's codes through.
#ifndef TALOMA_XMIMGVIEW_H
#define TALOMA_XMIMGVIEW_H

#include "ViewPictureCache.h"
#include "ViewZoomModel.h"
#include "XMHandles.h"
#include "XMScrollImages.h"

#include <QColor>
#include <QTimer>
#include <QWidget>

class XMImgView : public QWidget
{
    Q_OBJECT

public:
    explicit XMImgView(QWidget* parent = nullptr);
    ~XMImgView() override;

    int setImage(XMImage image);
    // Takes the page itself instead of a copy (no copy of its pixels).
    int setImage(xm::ImagePtr image);
    int clearImage();
    int getImage(XMImage* image) const;

    int fitWindowSize();
    int fitWindowWidth();
    int realSize();
    int zoomIn(const QPoint* center);
    int zoomOut(const QPoint* center);

    int rotate180();
    int rotateLeft();
    int rotateRight();

    int enableScroll(bool enable);
    int setScrollSize(int size);
    int setScrollSliderMinSize(int size);
    int showColorInfo(bool show);

    // The whole picture set at once (XMScrollImages::fromResources() gives
    // the program's own); refused like the single setters below.
    int setScrollImages(const XMScrollImages& images);
    int setNullScrollImage(const QImage* image);
    int setHScrollImage(const QImage* image, const XMStretch& stretch = XMStretch());
    int setVScrollImage(const QImage* image, const XMStretch& stretch = XMStretch());
    int setLeftImage(const QImage* normal, const QImage* hot, const QImage* push);
    int setRightImage(const QImage* normal, const QImage* hot, const QImage* push);
    int setTopImage(const QImage* normal, const QImage* hot, const QImage* push);
    int setBottomImage(const QImage* normal, const QImage* hot, const QImage* push);
    int setHScrollSliderImage(const QImage* normal, const XMStretch& normalStretch,
                              const QImage* hot, const XMStretch& hotStretch, const QImage* push,
                              const XMStretch& pushStretch);
    int setVScrollSliderImage(const QImage* normal, const XMStretch& normalStretch,
                              const QImage* hot, const XMStretch& hotStretch, const QImage* push,
                              const XMStretch& pushStretch);

    // Around the page: light in the main window, black in the full-screen
    // view, where nothing should stand out from the page.
    void setBackground(const QColor& colour);
    QColor background() const { return m_background; }

    // Read-only state for the status bar, the full-screen view and tests.
    double scale() const { return m_zoom.scale(); }
    const ViewZoomModel& zoomModel() const { return m_zoom; }
    bool isBusy() const;
    bool colorInfoShown() const { return m_colorInfo; }
    int hoverPart() const { return m_hoverPart; }
    int pressedPart() const { return m_pressedPart; }
    bool isPanning() const { return m_panning; }

signals:
    void escape();
    void doubleClicked();
    void mousePos(int x, int y);
    void scaleChanged(double scale);
    void drop(const QObject* source, const QStringList& fileNames);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool refusesZoom() const;
    bool refusesSetting() const;
    void replaceImage(xm::ImagePtr image);
    void endPanAndDrop();
    void refit();
    void afterZoom();
    int zoomAt(bool in, const QPoint* center, bool fine);
    void emitScale();
    int rotateQuarter(bool left);
    int scrollPartAt(const QPoint& pos) const;
    void updateCursor();
    void reportPointer(const QPoint& pos, const QPoint& globalPos);
    void moveSlider(const QPoint& pos);
    void releaseOnArrow(int pressed, const QPoint& pos);

    xm::ImagePtr m_image;
    ViewPictureCache m_picture;
    QTimer m_prefetch; // makes the tiles next to the view while idle
    ViewZoomModel m_zoom;
    XMScrollImages m_scrollImages;
    bool m_colorInfo = false;
    QColor m_background{250, 250, 250};

    bool m_mouseInside = false;
    int m_hoverPart = XM_SCROLL_NONE;
    int m_pressedPart = XM_SCROLL_NONE;
    QPoint m_scrollPressPos{-1, -1};
    bool m_panning = false;
    QPoint m_panPos{-1, -1};
    bool m_dropping = false;
};

#endif
