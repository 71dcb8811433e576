/*
 * Maps a format index to its file suffix and sorts indexes into groups by plain comparison with
 * the enum values.
 */
#include "OutputFormat.h"

namespace OutputFormat {

QString suffix(int index)
{
    // The entries follow the enum order; the recognition outputs reuse the ".pdf" and ".ofd"
    // suffixes of the plain formats.
    static const char* const suffixes[Count] = {".jpg", ".bmp", ".png", ".ppm", ".pgm",
                                                ".pbm", ".tif", ".pdf", ".ofd", ".gif",
                                                ".pdf", ".ofd", ".rtf"};
    if (index < 0 || index >= Count)
        return QString();
    return QString::fromLatin1(suffixes[index]);
}

bool isOcr(int index)
{
    return index >= OcrPdf;
}

bool usesJpegQuality(int index)
{
    return index == Jpg || index == Pdf || index == Ofd;
}

bool usesTiffCompression(int index)
{
    return index == Tif;
}

} // namespace OutputFormat
