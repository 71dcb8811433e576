// Turns a drawn or loaded page into the frame a SANE device would deliver.
#ifndef TALOMA_SCANNER_VIRTUALFRAME_H
#define TALOMA_SCANNER_VIRTUALFRAME_H

#include "ScanDevice.h"

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace xmscan {

struct VirtualFrame
{
    FrameParameters parameters;
    std::vector<uint8_t> bytes;
};

class VirtualFrameBuilder
{
public:
    // mode "Color": Rgb, depth 8; "Gray": Gray, depth 8; "Lineart": Gray,
    // depth 1, 1 = black, rows padded to whole bytes. Brightness and contrast
    // (-100..100) change the levels; for line art brightness moves the
    // threshold instead (brighter: fewer black pixels).
    static VirtualFrame build(const QImage& page, const std::string& mode, int brightness,
                              int contrast);
    // The same page scaled from its own resolution to another (0: unknown,
    // taken as the target's).
    static QImage rescale(const QImage& page, int fromDpi, int toDpi);
};

} // namespace xmscan

#endif
