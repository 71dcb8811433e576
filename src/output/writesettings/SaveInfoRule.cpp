/*
 * Turns the stored write settings into the save parameters for one image. JPEG qualities are
 * clamped to 0..100. The TIFF compression tag depends on whether the image is one-bit: code
 * TiffG4OrJpeg gives CCITT G4 for bilevel images and JPEG for the others.
 */
#include "SaveInfoRule.h"

#include <algorithm>

namespace {

uint32_t quality(int value)
{
    // For example, 150 becomes 100 and -5 becomes 0, so the writers never see a quality outside
    // 0..100.
    return uint32_t(std::clamp(value, 0, 100));
}

uint32_t bwCompression(int code)
{
    switch (code) {
    case WriteSettings::TiffLzw:
        return TiffTagLzw;
    case WriteSettings::TiffG4OrJpeg:
        return TiffTagCcittG4;
    default:
        return TiffTagNone;
    }
}

uint32_t colourCompression(int code)
{
    switch (code) {
    case WriteSettings::TiffLzw:
        return TiffTagLzw;
    case WriteSettings::TiffG4OrJpeg:
        return TiffTagJpeg;
    default:
        return TiffTagNone;
    }
}

} // namespace

ImageSaveInfo saveInfoForImageType(uint32_t imageType, const WriteSettings& settings)
{
    ImageSaveInfo info;
    info.jpegQuality = quality(settings.jpegQuality);
    info.tiffJpegQuality = quality(settings.tiffQuality);
    // Only type 1 takes the bilevel rule; types 2 to 6 and an unknown type 0 take the colour rule.
    info.tiffCompression = imageType == XM_IMAGE_BW ? bwCompression(settings.tiffCompBW)
                                                    : colourCompression(settings.tiffCompClr);
    return info;
}

ImageSaveInfo saveInfoForImage(XMImage image, const WriteSettings& settings)
{
    XMImageInfo imageInfo{};
    uint32_t type = 0;
    // A null handle or a failed info call leaves type 0, so the colour rule applies.
    if (image && XMBase_GetImageInfo(image, &imageInfo) == XM_OK)
        type = imageInfo.type;
    return saveInfoForImageType(type, settings);
}

// Fixed LZW and full JPEG quality, whatever the stored settings hold.
ImageSaveInfo scannedPageSaveInfo()
{
    ImageSaveInfo info;
    info.jpegQuality = 100;
    info.tiffCompression = TiffTagLzw;
    info.tiffJpegQuality = 0;
    return info;
}
