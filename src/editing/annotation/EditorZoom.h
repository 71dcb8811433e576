// The zoom steps of the annotation editor: a fixed table of scales, "fit"
// (the whole page in the view) and 1:1. Pure state, so every step and the
// enabled state of the zoom buttons are tested without a window.
#ifndef TALOMA_EDITORZOOM_H
#define TALOMA_EDITORZOOM_H

#include <QSize>

#include <array>

class EditorZoom
{
public:
    static constexpr int stepCount = 14;
    static const std::array<double, stepCount>& steps();
    // Index of scale 1.0.
    static constexpr int actualSizeIndex = 7;
    // Kept free around the page in a fitted view, in view pixels.
    static constexpr int fitMargin = 5;

    // Fits a page into a view of the given size; returns the scale. The
    // index becomes the first step larger than that scale (stepCount when
    // the fitted scale is beyond the table).
    double fit(const QSize& view, const QSize& page);
    // One step up or down; return the new scale. From a fitted view the
    // steps go to the nearest table scale above or below the fitted one.
    // Only call when canZoomIn() / canZoomOut().
    double zoomIn();
    double zoomOut();
    // Scale 1.0.
    double actualSize();

    bool canZoomIn() const;
    bool canZoomOut() const;
    int index() const { return m_index; }
    bool isFit() const { return m_fit; }

private:
    int m_index = actualSizeIndex;
    // After a fit: the largest step below the fitted scale (-1 for none).
    int m_below = actualSizeIndex - 1;
    bool m_fit = true;
};

#endif
