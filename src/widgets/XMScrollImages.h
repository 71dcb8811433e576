// The picture set of the self-drawn scroll bars: grooves, corner, the four
// arrows and the two sliders, arrows and sliders in the states normal, hot
// and pushed. Each image is an owned copy. In every setter a null pointer
// deletes that image and a pointer to a null QImage leaves it unchanged.
// GUI thread; copyable value.
#ifndef TALOMA_XMSCROLLIMAGES_H
#define TALOMA_XMSCROLLIMAGES_H

#include "XMNinePatch.h"
#include "XMScrollGeometry.h"

#include <QImage>

enum XMScrollState
{
    XM_STATE_NORMAL = 0,
    XM_STATE_HOT = 1,
    XM_STATE_PUSH = 2
};

class XMScrollImages
{
public:
    void setNullScrollImage(const QImage* image);
    void setHScrollImage(const QImage* image, const XMStretch& stretch = XMStretch());
    void setVScrollImage(const QImage* image, const XMStretch& stretch = XMStretch());
    void setLeftImage(const QImage* normal, const QImage* hot, const QImage* push);
    void setRightImage(const QImage* normal, const QImage* hot, const QImage* push);
    void setTopImage(const QImage* normal, const QImage* hot, const QImage* push);
    void setBottomImage(const QImage* normal, const QImage* hot, const QImage* push);
    void setHScrollSliderImage(const QImage* normal, const XMStretch& normalStretch,
                               const QImage* hot, const XMStretch& hotStretch, const QImage* push,
                               const XMStretch& pushStretch);
    void setVScrollSliderImage(const QImage* normal, const XMStretch& normalStretch,
                               const QImage* hot, const XMStretch& hotStretch, const QImage* push,
                               const XMStretch& pushStretch);

    // The whole set from the program's resources (":images/image_rsc/scroll/"),
    // with the slider stretch rectangles the program uses. Missing pictures
    // stay unset, so the bars fall back to plain colours.
    static XMScrollImages fromResources();

    // Lookup by scroll part code (arrows, sliders, grooves, corner) and state;
    // grooves and the corner have only the normal state. A null image means
    // "draw the colour".
    const QImage& image(int part, int state) const;
    // The stretch rectangle to use for a groove or slider image.
    QRect stretchRect(int part, int state) const;

private:
    struct Entry
    {
        QImage image;
        XMStretch stretch;
    };
    static void assign(Entry& entry, const QImage* image, const XMStretch& stretch = XMStretch());
    const Entry* entry(int part, int state) const;

    Entry m_corner;
    Entry m_hGroove;
    Entry m_vGroove;
    Entry m_left[3];
    Entry m_right[3];
    Entry m_top[3];
    Entry m_bottom[3];
    Entry m_hSlider[3];
    Entry m_vSlider[3];
};

#endif
