/*
 * Writes a binary Netpbm file: a text header with magic, size and, except for PBM, the maxval 255,
 * then each row converted for the chosen kind and written in turn. The first failed write stops
 * the output and returns the sink's error.
 */
#include "PnmEncoder.h"

#include <string>
#include <vector>

namespace imgfmt::writer {

int encodePnm(const ImageView& view, PnmKind kind, ByteSink& sink)
{
    const char* magic = kind == PnmKind::Ppm ? "P6" : (kind == PnmKind::Pgm ? "P5" : "P4");
    std::string header = std::string(magic) + "\n" + std::to_string(view.width) + " " +
                         std::to_string(view.height) + "\n";
    if (kind != PnmKind::Pbm)
        header += "255\n";
    if (!sink.write(header.data(), header.size()))
        return sink.error();

    const size_t rowBytes = kind == PnmKind::Ppm   ? size_t(view.width) * 3
                            : kind == PnmKind::Pgm ? size_t(view.width)
                                                   : (size_t(view.width) + 7) / 8;
    // 3 bytes per pixel fits the largest row. rowBytes decides how much of it goes out.
    std::vector<unsigned char> row(size_t(view.width) * 3);
    for (uint32_t y = 0; y < view.height; ++y) {
        if (kind == PnmKind::Ppm)
            rowToRgb(view, y, row.data());
        else if (kind == PnmKind::Pgm)
            rowToGrey(view, y, row.data());
        else
            rowToBits(view, y, row.data());
        if (!sink.write(row.data(), rowBytes))
            return sink.error();
    }
    return XM_OK;
}

} // namespace imgfmt::writer
