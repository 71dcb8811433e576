/*
 * Wraps XM image library calls into editing steps. These are colour adjustment into a new image of
 * the same size and type, automatic crop/deskew/fill with parameters derived from the dialog
 * options, and preview reduction and sizing. Each function returns an XM result code and stores a
 * new image in *result only on success.
 */
#include "ImageEdits.h"

#include "PreviewReduce.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGlobal>

bool ColorAdjustment::operator==(const ColorAdjustment& other) const
{
    return brightness == other.brightness && contrast == other.contrast && gamma == other.gamma &&
           enhanceText == other.enhanceText;
}

namespace ImageEdits {

int adjust(XMImage source, const ColorAdjustment& adjustment, xm::ImagePtr* result)
{
    XMImageInfo info{};
    int rc = XMBase_GetImageInfo(source, &info);
    if (rc != XM_OK)
        return rc;
    XMImage raw = nullptr;
    rc = XMBase_CreateImage(info.width, info.height, info.type, info.origin, &raw);
    if (rc != XM_OK)
        return rc;
    // Owned from here on, so every early return below frees the new image.
    xm::ImagePtr adjusted(raw);
    rc = XMImgProc_ImageAdjustColors(source, raw, adjustment.brightness, adjustment.contrast,
                                     float(adjustment.gamma));
    // Binarization works in place on the adjusted pixels, and only when the colour step succeeded.
    if (rc == XM_OK && adjustment.enhanceText)
        rc = XMImgProc_ImageBinarization(raw, raw, 4, 120, 51, 41);
    if (rc != XM_OK)
        return rc;
    *result = std::move(adjusted);
    return XM_OK;
}

ImageAutoCropParam autoCropParam(const AutoCropOptions& options)
{
    ImageAutoCropParam param{};
    // Without fill blank, the shape and colour fields get fixed values (convex, no auto colour).
    // The numbers fall back to 40, 8 and 5 unless advanced parameters are on.
    param.convex = options.fillBlank ? uint32_t(options.convex) : 1u;
    param.autoColor = options.fillBlank ? uint32_t(options.autoColor) : 0u;
    param.threshold = options.useAdvancedParam ? double(options.threshold) : 40.0;
    param.noise = options.useAdvancedParam ? options.noise : 8;
    param.indent = options.useAdvancedParam ? options.indent : 5;
    param.reserved0 = 0;
    param.reserved1 = 1;
    return param;
}

int autoCrop(XMImage source, const AutoCropOptions& options, xm::ImagePtr* result)
{
    if (!options.anyCorrection())
        return XM_INVALID_ARG;
    XMImageInfo info{};
    int rc = XMBase_GetImageInfo(source, &info);
    if (rc != XM_OK)
        return rc;
    const ImageAutoCropParam param = autoCropParam(options);
    XMImage raw = nullptr;
    rc = XMImgProc_ImageAutoCrop(source, options.autoCrop, options.deskew, options.fillBlank,
                                 &param, info.width, info.height, info.type, 1, &raw);
    // Wrapped before the result check, so an image returned together with an error is still
    // released.
    xm::ImagePtr cropped(raw);
    if (rc != XM_OK)
        return rc;
    if (!cropped)
        return XM_IMGPROC_FAILED;
    // The source's resolution is copied when it can be read; failing to copy it does not fail the
    // crop.
    uint32_t xDpi = 0, yDpi = 0;
    if (XMBase_GetImageDpi(source, &xDpi, &yDpi) == XM_OK)
        XMBase_SetImageDpi(cropped.get(), xDpi, yDpi);
    *result = std::move(cropped);
    return XM_OK;
}

int previewCopy(XMImage source, const QSize& bound, xm::ImagePtr* result)
{
    return PreviewReduce::reduce(source, bound, result);
}

QSize previewBound()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize();
    // With no screen or an empty screen size, the preview bound falls back to 1920x1080.
    return size.isValid() && !size.isEmpty() ? size : QSize(1920, 1080);
}

int gammaSliderPosition(double gamma)
{
    // Gamma 1.0 gives slider position 100; 0.456 rounds to 46.
    return qRound(gamma * 100);
}

} // namespace ImageEdits
