// Helpers of the reader tests: running peer programs, decoding through the
// public reader calls and comparing with what a peer decodes.
#ifndef TALOMA_READTESTSUPPORT_H
#define TALOMA_READTESTSUPPORT_H

#include "XMHandles.h"
#include "XMImgFmt.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace ReadTest {

// Runs a program; false (with the output in *log) if it fails or is missing.
bool run(const QString& program, const QStringList& args, QByteArray* output = nullptr,
         QString* log = nullptr, int timeoutMs = 120000);
bool haveProgram(const QString& program);

// The page as ImageMagick decodes it: RGBA8888 (frame n of the file).
QImage peerDecode(const QString& file, int frame = 0);

// Loads page `page` through the generic reader.
xm::ImagePtr loadPage(const QString& file, uint32_t page, int* rc = nullptr,
                      XMImgFmtPageInfo* info = nullptr);
// Our image as RGBA8888 (type 1: 1 black, 0 white).
QImage toRgba(XMImage image);

// Largest difference of one channel, and the mean absolute difference.
struct Difference
{
    int max = 255;
    double mean = 255;
};
Difference compare(const QImage& a, const QImage& b);

// The test card the conversions start from: gradients, saturated patches and
// a few pure grey steps, optionally with an alpha ramp.
QImage testCard(int width, int height, bool alpha = false);

// A zip package written with libzip: entry name -> bytes (stored if
// `store`, otherwise deflated).
bool writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries,
              bool store = false);

QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& bytes);

// Integers as the bytes a file format stores them in, for hand-built headers.
QByteArray le16(uint16_t v);
QByteArray le32(uint32_t v);
QByteArray be16(uint16_t v);
QByteArray be32(uint32_t v);

} // namespace ReadTest

#endif
