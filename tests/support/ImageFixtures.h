// Small test images made by code, so every fixture is visible in the test
// that uses it and no binary file is needed.
#ifndef TALOMA_IMAGEFIXTURES_H
#define TALOMA_IMAGEFIXTURES_H

#include "XMHandles.h"

#include <QImage>
#include <QString>

namespace Fixtures {

// A deterministic pattern for an image type 1..6 (seed varies the pattern):
// diagonal gradients, a cross and a border, so turns and crops are visible.
xm::ImagePtr makeImage(uint32_t type, uint32_t width, uint32_t height, uint32_t seed = 0);

// A page-like picture: white paper with dark text-like bars.
QImage makePageQImage(int width, int height, QImage::Format format = QImage::Format_RGB888);

// The same pixels as a QImage (type 1 as Format_Mono with 0 = white, 1 = black).
QImage toQImage(XMImage image);
// And back; the QImage format picks the type (Mono 1, Grayscale8 2, RGB888 4, RGBA8888 6).
xm::ImagePtr fromQImage(const QImage& image);

// True when both images have the same size, type and pixels (row padding ignored).
bool samePixels(XMImage a, XMImage b);

// Writes with Qt's own writers (for formats Qt has); returns the path.
QString writeQImage(const QImage& image, const QString& path, const char* format = nullptr,
                    int quality = -1);

} // namespace Fixtures

#endif
