// Running the independent programs our files are checked against (Poppler,
// qpdf, libtiff tools, ImageMagick, xmllint, unzip), so that a test does
// not rely on our own readers to judge our writers.
#ifndef TALOMA_TEST_PEERS_H
#define TALOMA_TEST_PEERS_H

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

namespace Peers {

struct Result
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The program's path in PATH, or empty.
QString find(const QString& program);
Result run(const QString& program, const QStringList& args, int timeoutMs = 120000);

// A field of the first page as libtiff's tiffinfo reports it ("Compression
// Scheme", "Resolution"), trimmed; empty when it is not reported.
QString tiffinfoField(const QString& file, const QString& field);

// Pixels of a raster file (first frame, or the frame given) through
// ImageMagick: map "gray", "rgb" or "rgba", 8 bits per sample.
QByteArray pixels(const QString& file, const char* map, QSize* size, int frame = 0);

// Pixels of page `page` (from 1) of a PDF rendered by pdftoppm at dpi.
QByteArray renderPdfPage(const QString& pdf, int page, int dpi, QSize* size);

// Means of block x block tiles of a grey image (partial tiles at the edges included).
QByteArray blockMeans(const QByteArray& grey, QSize size, int block);

// Mean absolute difference of two equally long byte arrays (-1 if they differ in length).
double meanAbsDiff(const QByteArray& a, const QByteArray& b);

} // namespace Peers

#define REQUIRE_PEER(program)                                                                      \
    do {                                                                                           \
        if (Peers::find(program).isEmpty())                                                        \
            QSKIP(program " is not installed");                                                    \
    } while (0)

#endif
