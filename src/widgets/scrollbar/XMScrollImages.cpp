/*
 * Holds the images for each scroll bar element: one for the corner and for each groove, and one
 * per state for arrows and sliders, each with the stretch used when drawn as a nine-patch. Every
 * setter goes through assign, which clears the entry on a null pointer, ignores a null image and
 * otherwise copies the image. fromResources builds the built-in set from the application's
 * resources, and image and stretchRect look entries up by part and state while painting.
 */
#include "XMScrollImages.h"

#include <QString>

void XMScrollImages::assign(Entry& entry, const QImage* image, const XMStretch& stretch)
{
    if (!image) {
        entry = Entry();
        return;
    }
    if (image->isNull())
        return;
    entry.image = image->copy();
    entry.stretch = stretch;
}

void XMScrollImages::setNullScrollImage(const QImage* image)
{
    // The corner and groove setters pass no stretch, so assign's default stretch argument applies.
    assign(m_corner, image);
}

void XMScrollImages::setHScrollImage(const QImage* image, const XMStretch& stretch)
{
    assign(m_hGroove, image, stretch);
}

void XMScrollImages::setVScrollImage(const QImage* image, const XMStretch& stretch)
{
    assign(m_vGroove, image, stretch);
}

namespace {
// Applies one assign function to the normal, hot and push entries, each with its own stretch; the
// arrow setters leave all three stretches at their defaults.
template <typename E>
void assignStates(E (&entries)[3], const QImage* normal, const QImage* hot, const QImage* push,
                  void (*assignOne)(E&, const QImage*, const XMStretch&),
                  const XMStretch& sNormal = XMStretch(), const XMStretch& sHot = XMStretch(),
                  const XMStretch& sPush = XMStretch())
{
    assignOne(entries[XM_STATE_NORMAL], normal, sNormal);
    assignOne(entries[XM_STATE_HOT], hot, sHot);
    assignOne(entries[XM_STATE_PUSH], push, sPush);
}
} // namespace

void XMScrollImages::setLeftImage(const QImage* normal, const QImage* hot, const QImage* push)
{
    assignStates(m_left, normal, hot, push, &XMScrollImages::assign);
}

void XMScrollImages::setRightImage(const QImage* normal, const QImage* hot, const QImage* push)
{
    assignStates(m_right, normal, hot, push, &XMScrollImages::assign);
}

void XMScrollImages::setTopImage(const QImage* normal, const QImage* hot, const QImage* push)
{
    assignStates(m_top, normal, hot, push, &XMScrollImages::assign);
}

void XMScrollImages::setBottomImage(const QImage* normal, const QImage* hot, const QImage* push)
{
    assignStates(m_bottom, normal, hot, push, &XMScrollImages::assign);
}

void XMScrollImages::setHScrollSliderImage(const QImage* normal, const XMStretch& normalStretch,
                                           const QImage* hot, const XMStretch& hotStretch,
                                           const QImage* push, const XMStretch& pushStretch)
{
    assignStates(m_hSlider, normal, hot, push, &XMScrollImages::assign, normalStretch, hotStretch,
                 pushStretch);
}

void XMScrollImages::setVScrollSliderImage(const QImage* normal, const XMStretch& normalStretch,
                                           const QImage* hot, const XMStretch& hotStretch,
                                           const QImage* push, const XMStretch& pushStretch)
{
    assignStates(m_vSlider, normal, hot, push, &XMScrollImages::assign, normalStretch, hotStretch,
                 pushStretch);
}

XMScrollImages XMScrollImages::fromResources()
{
    const QString dir = QStringLiteral(":images/image_rsc/scroll/");
    // A missing resource loads as a null QImage, which assign ignores, so that element is painted
    // in its plain colour instead.
    auto load = [&dir](const char* name) { return QImage(dir + QLatin1String(name)); };
    auto states = [&load](const char* stem, QImage(&out)[3]) {
        out[0] = load((QByteArray(stem) + "_Normal.png").constData());
        out[1] = load((QByteArray(stem) + "_Hot.png").constData());
        out[2] = load((QByteArray(stem) + "_Push.png").constData());
    };
    XMScrollImages set;
    QImage img = load("nullScrollImage.png");
    set.setNullScrollImage(&img);
    img = load("hScrollImage.png");
    set.setHScrollImage(&img);
    img = load("vScrollImage.png");
    set.setVScrollImage(&img);
    // One array is refilled for each element; the setters copy the images, so refilling it does
    // not affect entries already stored.
    QImage s[3];
    states("left", s);
    set.setLeftImage(&s[0], &s[1], &s[2]);
    states("right", s);
    set.setRightImage(&s[0], &s[1], &s[2]);
    states("top", s);
    set.setTopImage(&s[0], &s[1], &s[2]);
    states("bottom", s);
    set.setBottomImage(&s[0], &s[1], &s[2]);
    const XMStretch h{4, 0, 196, 16};
    states("hScrollSlider", s);
    // All three slider states share the same stretch.
    set.setHScrollSliderImage(&s[0], h, &s[1], h, &s[2], h);
    const XMStretch v{0, 4, 16, 196};
    states("vScrollSlider", s);
    set.setVScrollSliderImage(&s[0], v, &s[1], v, &s[2], v);
    return set;
}

const XMScrollImages::Entry* XMScrollImages::entry(int part, int state) const
{
    // A state outside normal to push gives no entry; image then returns a null image and
    // stretchRect an empty rectangle.
    if (state < XM_STATE_NORMAL || state > XM_STATE_PUSH)
        return nullptr;
    switch (part) {
    case XM_SCROLL_CORNER:
        return &m_corner;
    case XM_SCROLL_HGROOVE:
        return &m_hGroove;
    case XM_SCROLL_VGROOVE:
        return &m_vGroove;
    case XM_SCROLL_LEFT:
        return &m_left[state];
    case XM_SCROLL_RIGHT:
        return &m_right[state];
    case XM_SCROLL_UP:
        // The up and down parts are drawn with the top and bottom images.
        return &m_top[state];
    case XM_SCROLL_DOWN:
        return &m_bottom[state];
    case XM_SCROLL_HSLIDER:
        return &m_hSlider[state];
    case XM_SCROLL_VSLIDER:
        return &m_vSlider[state];
    default:
        return nullptr;
    }
}

const QImage& XMScrollImages::image(int part, int state) const
{
    // A static null image lets this return a reference even when no entry exists.
    static const QImage none;
    const Entry* e = entry(part, state);
    return e ? e->image : none;
}

QRect XMScrollImages::stretchRect(int part, int state) const
{
    const Entry* e = entry(part, state);
    if (!e)
        return QRect();
    // An entry without an image has size 0x0, so any stretch fails the checks and the result is
    // the empty whole-image rectangle.
    return xmStretchRect(e->image.size(), e->stretch);
}
