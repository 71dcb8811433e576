// The pure page edits behind the adjustment dialog, the side bar and the
// auto-crop command: image in, new image out, the source never changed. The
// dialogs and the main window only choose the values and show the results.
//
// Every call returns a result code of the base layer (XM_OK on success) and
// hands out its result only on success, so a failed edit can never put a
// half-made image in front of the operator. Any thread; one image handle
// from one thread at a time.
#ifndef TALOMA_IMAGEEDITS_H
#define TALOMA_IMAGEEDITS_H

#include "XMHandles.h"
#include "XMImgProc.h"

#include <QMetaType>
#include <QSize>

// Page handles travel in the editing widgets' signals.
Q_DECLARE_OPAQUE_POINTER(XMImage)
Q_DECLARE_METATYPE(XMImage)

// Brightness, contrast and gamma, and the side bar's text enhancement.
struct ColorAdjustment
{
    int brightness = 0; // -255 .. 255
    int contrast = 0;   // -127 .. 127
    double gamma = 1.0; // 0.01 .. 5.0
    bool enhanceText = false;

    bool operator==(const ColorAdjustment& other) const;
    bool operator!=(const ColorAdjustment& other) const { return !(*this == other); }
};

// The choices of the auto-crop dialog.
struct AutoCropOptions
{
    bool autoCrop = false;
    bool deskew = false;
    bool fillBlank = false;
    bool convex = true;
    bool autoColor = true;
    bool useAdvancedParam = false;
    int threshold = 40;
    int noise = 8;
    int indent = 5;

    bool anyCorrection() const { return autoCrop || deskew || fillBlank; }
};

namespace ImageEdits {

// The adjusted copy of source (its resolution kept). With enhanceText the
// copy is then turned into crisp black-and-white text.
int adjust(XMImage source, const ColorAdjustment& adjustment, xm::ImagePtr* result);

// The record the auto-crop call reads: the fill's shape and colour only when
// the frame is filled, the advanced values only when they are in use.
ImageAutoCropParam autoCropParam(const AutoCropOptions& options);

// Cropped, deskewed and/or frame-filled copy of source with its resolution.
// XM_INVALID_ARG (and nothing done) when no correction is chosen.
int autoCrop(XMImage source, const AutoCropOptions& options, xm::ImagePtr* result);

// A copy small enough to fit within bound, reduced by a whole factor with
// each pixel the mean of its block (1-bit pages by sampling, so they stay
// 1-bit); a plain copy when source already fits. Previews are computed on
// it while a control moves, so that each step stays quick on a full page.
int previewCopy(XMImage source, const QSize& bound, xm::ImagePtr* result);

// The screen-sized bound previews are made for.
QSize previewBound();

// The gamma slider's position for a gamma value: gamma x 100 rounded to the
// nearest step. Rounding (not truncation) lets every position hold: 0.29 x 100
// is just below 29 in double precision and would otherwise pull the slider
// back to 28 and the spin box to 0.28 under the operator's hand.
int gammaSliderPosition(double gamma);

} // namespace ImageEdits

#endif
