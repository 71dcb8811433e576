// The facts the image information command shows: texts for the file of the
// current page and for the page image held in memory (which may differ from
// the file after an unsaved edit). Pure rules; tests call them directly.
#ifndef TALOMA_IMAGEINFOFACTS_H
#define TALOMA_IMAGEINFOFACTS_H

#include "XMBase.h"

#include <QCoreApplication>
#include <QStringList>

class QFileInfo;

struct ImageInfoLists
{
    QStringList fileNames, fileValues;
    QStringList imageNames, imageValues;
};

class ImageInfoFacts
{
    Q_DECLARE_TR_FUNCTIONS(ImageInfoFacts)

public:
    // "1.50 KB (1,536)": two decimals of the largest unit the size exceeds
    // 1024 of, then the exact byte count in groups of three.
    static QString fileSizeText(qint64 bytes);
    // "1,536": decimal digits grouped by three with ",".
    static QString groupedNumber(qint64 value);
    // Bits per pixel of an image type: 8 grey, 24 colour, 32 with alpha, else 1.
    static int depthForType(uint32_t type);
    // "Mono", "Gray" or "Color" (translated).
    static QString colorModel(int depth);
    // "300 x 300", or "Not supported" when either resolution is unknown.
    static QString dpiText(uint32_t xDpi, uint32_t yDpi);
    // "21.00 x 29.70 cm, 8.27 x 11.69 inches", or "Not supported".
    static QString printSizeText(uint32_t width, uint32_t height, uint32_t xDpi, uint32_t yDpi);
    // Both groups for a file, the page image shown from it and that page's
    // index within the file (from 0).
    static ImageInfoLists gather(const QFileInfo& file, XMImage image, int frame);
};

#endif
