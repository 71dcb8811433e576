// The common order of output formats shared by the batch-scan scheme, save-as
// and export dialogs: the index is what their format lists show, what they
// store in the settings and what Dialog_WriteSettings is given. Pure functions,
// callable from any thread.
#ifndef TALOMA_OUTPUTFORMAT_H
#define TALOMA_OUTPUTFORMAT_H

#include <QString>

namespace OutputFormat {

enum Index
{
    Jpg = 0,
    Bmp = 1,
    Png = 2,
    Ppm = 3,
    Pgm = 4,
    Pbm = 5,
    Tif = 6,
    Pdf = 7,
    Ofd = 8,
    Gif = 9,
    OcrPdf = 10,
    OcrOfd = 11,
    OcrRtf = 12,
    Count = 13
};

// The file suffix with its dot (".jpg"); "" for an index outside the order.
QString suffix(int index);

// The text-recognition outputs (index 10 and up).
bool isOcr(int index);

// Formats whose pages are written with a JPEG quality (JPG, PDF, OFD), and
// the one written with the TIFF compressions (TIF).
bool usesJpegQuality(int index);
bool usesTiffCompression(int index);

} // namespace OutputFormat

#endif
