// XMImgProc_ImageBinarization: the C entry over Binarizer.
#include "Binarizer.h"
#include "ImageMat.h"
#include "XMImgProc.h"

using namespace imgproc;

namespace {

// Returns an XM status code. It checks both images and the parameters first. A source that is
// already 1-bit is cloned as it is; any other type is reduced to grey, binarised and packed into a
// new 1-bit page that carries the source's resolution.
int binarizeImage(XMImage src, XMImage dst, int32_t method, int32_t threshold, int32_t windowSize,
                  int32_t contrast)
{
    XMImageInfo info, dstInfo;
    unsigned char *data = nullptr, *dstData = nullptr;
    if (!readImage(src, info, data) || !readImage(dst, dstInfo, dstData))
        return XM_INVALID_ARG;
    const BinarizeParams params{method, threshold, windowSize, contrast};
    if (!binarizeParamsValid(params))
        return XM_INVALID_ARG;
    // Owns the 1-bit result until it is released to XMBase_ImageAssign.
    xm::ImagePtr page;
    if (info.type == XM_IMAGE_BW) {
        XMImage copy = nullptr;
        const int rc = XMBase_CloneImage(src, 0, 0, &copy);
        if (rc != XM_OK)
            return rc;
        page.reset(copy);
    } else {
        const cv::Mat ink = binarize(greyOf(src), params);
        page = newImageLike(src, info.width, info.height, XM_IMAGE_BW);
        if (!page)
            return XM_OUT_OF_MEMORY;
        XMImageInfo pageInfo;
        unsigned char* pageData = nullptr;
        // pageInfo.widthStep is the row stride that packBits must follow in the new page.
        readImage(page.get(), pageInfo, pageData);
        packBits(ink, pageData, pageInfo.widthStep);
    }
    // dst is already this 1-bit picture, so nothing is assigned.
    if (dst == src && info.type == XM_IMAGE_BW)
        return XM_OK;
    XMImage result = page.release();
    const int rc = XMBase_ImageAssign(dst, result);
    // On success the page is handed to dst; on failure it is destroyed here.
    if (rc != XM_OK)
        XMBase_DestroyImage(result);
    return rc;
}

} // namespace

extern "C" int XMImgProc_ImageBinarization(XMImage src, XMImage dst, int32_t method,
                                           int32_t threshold, int32_t windowSize, int32_t contrast)
{
    // Exceptions from OpenCV become XM_OUT_OF_MEMORY or XM_IMGPROC_FAILED.
    return guarded(
        [&] { return binarizeImage(src, dst, method, threshold, windowSize, contrast); });
}
