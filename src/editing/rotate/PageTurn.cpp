/*
 * Converts a stored integer to a PageTurn and builds a turned copy of an image with the XMBase
 * rotation calls.
 */
#include "PageTurn.h"

bool pageTurnFromInt(int value, PageTurn* turn)
{
    // Only 0 to 2 are accepted; otherwise *turn is left untouched.
    if (value < 0 || value > 2)
        return false;
    *turn = static_cast<PageTurn>(value);
    return true;
}

int turnedImage(XMImage src, PageTurn turn, xm::ImagePtr* out)
{
    // Reset first, so out is empty after any failure; turned frees the new image on those returns.
    out->reset();
    XMImageInfo info{};
    if (const int rc = XMBase_GetImageInfo(src, &info); rc != XM_OK)
        return rc;
    const bool quarter = turn != PageTurn::Half;
    XMImage raw = nullptr;
    // A quarter turn swaps the sides and the resolutions: 2480 x 3508 at 300 x 200 dpi becomes
    // 3508 x 2480 at 200 x 300 dpi.
    const int created = quarter ? XMBase_CreateImage(info.height, info.width, info.type, 1, &raw)
                                : XMBase_CreateImage(info.width, info.height, info.type, 1, &raw);
    if (created != XM_OK)
        return created;
    xm::ImagePtr turned(raw);
    uint32_t xDpi = 0, yDpi = 0;
    XMBase_GetImageDpi(src, &xDpi, &yDpi);
    if (quarter)
        XMBase_SetImageDpi(raw, yDpi, xDpi);
    else
        XMBase_SetImageDpi(raw, xDpi, yDpi);
    int rc = XM_OK;
    switch (turn) {
    case PageTurn::Clockwise:
        rc = XMBase_ImageRotateRight(src, raw);
        break;
    case PageTurn::Half:
        rc = XMBase_ImageRotate180(src, raw);
        break;
    case PageTurn::Anticlockwise:
        rc = XMBase_ImageRotateLeft(src, raw);
        break;
    }
    if (rc != XM_OK)
        return rc;
    *out = std::move(turned);
    return XM_OK;
}
