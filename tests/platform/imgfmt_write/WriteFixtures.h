// Pages for the writer tests and what an independent reader should see in
// the files written from them.
#ifndef TALOMA_TEST_WRITEFIXTURES_H
#define TALOMA_TEST_WRITEFIXTURES_H

#include "ImageFixtures.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace WriteFixtures {

// Fixtures::makeImage with a resolution (0: none).
xm::ImagePtr page(uint32_t type, uint32_t width, uint32_t height, uint32_t dpi = 0,
                  uint32_t seed = 0);

// Smooth gradients (large blocks for 1-bit): fair material for lossy formats,
// where the pattern of makeImage is noise that no photo codec keeps.
xm::ImagePtr smoothPage(uint32_t type, uint32_t width, uint32_t height);

enum class Seen
{
    Grey,
    Rgb,
    Rgba,
    Bits
};

// The samples a reader sees in a file without alpha: 1-bit as 0/255, colour
// in R,G,B order, alpha laid over white; Grey takes luma
// (77 R + 150 G + 29 B + 128) >> 8; Bits thresholds that at 128 and gives
// 0 (black) or 255.
QByteArray expected(XMImage image, Seen seen);

// Files in a folder that are not in `keep` (left-over temporary files).
QStringList strayFiles(const QString& dir, const QStringList& keep);

QByteArray readFile(const QString& path);

} // namespace WriteFixtures

#endif
