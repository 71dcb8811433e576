// XMImgProc_ImageBlankCheck: the C entry over BlankPageDetector.
#include "BlankPageDetector.h"
#include "ImageMat.h"
#include "XMImgProc.h"

using namespace imgproc;

extern "C" int XMImgProc_ImageBlankCheck(XMImage image, uint32_t flags, int* blank)
{
    if (!blank)
        return XM_INVALID_ARG;
    *blank = 0;
    XMImageInfo info;
    unsigned char* data = nullptr;
    // No flags are defined, so any non-zero value is rejected.
    if (flags != 0 || !readImage(image, info, data))
        return XM_INVALID_ARG;
    return guarded([&] {
        double dpi = 0;
        // The page is reduced to about kBlankWorkDpi; dpi receives the resolution that
        // analyseBlankPage needs.
        const cv::Mat grey = reduceForBlankCheck(image, dpi);
        *blank = analyseBlankPage(grey, dpi).blank ? 1 : 0;
        return int(XM_OK);
    });
}
