/*
 * Builds the text for the image information dialog: file facts from QFileInfo and image facts from
 * the XM image info and resolution. Each comes as a pair of parallel lists, labels and values, in
 * the same order. The helpers format numbers with thousands separators, sizes in units of 1024,
 * bit depth, colour model, resolution and print size.
 */
#include "ImageInfoFacts.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

const char* const kDateFormat = "yyyy-MM-dd hh:mm:ss";

// An invalid time, such as a creation time the file system does not record, shows as an empty
// string.
QString dateText(const QDateTime& time)
{
    return time.isValid() ? time.toString(QLatin1String(kDateFormat)) : QString();
}

} // namespace

QString ImageInfoFacts::groupedNumber(qint64 value)
{
    const bool negative = value < 0;
    QString digits = QString::number(negative ? -value : value);
    // Commas go in from the right every three digits. For example, 1234567 becomes 1,234,567 and
    // -1000 becomes -1,000.
    for (int at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString ImageInfoFacts::fileSizeText(qint64 bytes)
{
    // Beyond gigabytes the units go on (TB, PB), so no size shows as a huge
    // number of gigabytes.
    static const char* const kUnits[] = {"B", "KB", "MB", "GB", "TB", "PB", "EB"};
    double value = double(bytes);
    int unit = 0;
    // Divides only while the value is above 1024, so exactly 1024 bytes stays "1024.00 B (1,024)",
    // while 1536 bytes gives "1.50 KB (1,536)". Unit 6, EB, is the last.
    while (value > 1024.0 && unit < 6) {
        value /= 1024.0;
        ++unit;
    }
    return QString::number(value, 'f', 2) + QLatin1Char(' ') + QLatin1String(kUnits[unit]) +
           QLatin1String(" (") + groupedNumber(bytes) + QLatin1Char(')');
}

// Any type not listed here reports depth 1, which colorModel shows as Mono.
int ImageInfoFacts::depthForType(uint32_t type)
{
    switch (type) {
    case XM_IMAGE_GRAY:
        return 8;
    case XM_IMAGE_BGR:
    case XM_IMAGE_RGB:
        return 24;
    case XM_IMAGE_BGRA:
    case XM_IMAGE_RGBA:
        return 32;
    default:
        return 1;
    }
}

QString ImageInfoFacts::colorModel(int depth)
{
    if (depth == 1)
        return tr("Mono");
    if (depth == 8)
        return tr("Gray");
    return tr("Color");
}

QString ImageInfoFacts::dpiText(uint32_t xDpi, uint32_t yDpi)
{
    if (!xDpi || !yDpi)
        return tr("Not supported");
    return QString::number(xDpi) + QLatin1String(" x ") + QString::number(yDpi);
}

QString ImageInfoFacts::printSizeText(uint32_t width, uint32_t height, uint32_t xDpi, uint32_t yDpi)
{
    if (!xDpi || !yDpi)
        return tr("Not supported");
    // Pixels over dots per inch give inches, and times 2.54 give centimetres. For example, 2480 x
    // 3508 at 300 DPI is 21.00 x 29.70 cm and 8.27 x 11.69 inches.
    const double widthCm = width * 2.54 / xDpi;
    const double heightCm = height * 2.54 / yDpi;
    const auto two = [](double value) { return QString::number(value, 'f', 2); };
    return two(widthCm) + QLatin1String(" x ") + two(heightCm) + QLatin1String(" cm, ") +
           two(widthCm / 2.54) + QLatin1String(" x ") + two(heightCm / 2.54) +
           QLatin1String(" inches");
}

ImageInfoLists ImageInfoFacts::gather(const QFileInfo& file, XMImage image, int frame)
{
    ImageInfoLists lists;
    lists.fileNames << tr("File name") << tr("File path") << tr("File size")
                    << tr("Creation date/time") << tr("Modified date/time")
                    << tr("Accessed date/time");
    lists.fileValues << file.completeBaseName() << file.absoluteFilePath()
                     << fileSizeText(file.size()) << dateText(file.birthTime())
                     << dateText(file.lastModified()) << dateText(file.lastRead());

    XMImageInfo info{};
    // The result codes are not checked. Fields the calls leave untouched keep their zero start,
    // and a zero DPI then shows as Not supported.
    XMBase_GetImageInfo(image, &info);
    uint32_t xDpi = 0, yDpi = 0;
    XMBase_GetImageDpi(image, &xDpi, &yDpi);
    const int depth = depthForType(info.type);
    lists.imageNames << tr("Format") << tr("Width") << tr("Height") << tr("depth")
                     << tr("Color model") << tr("DPI") << tr("Print size") << tr("Frame");
    lists.imageValues << file.suffix() << QString::number(info.width)
                      << QString::number(info.height) << QString::number(depth) << colorModel(depth)
                      << dpiText(xDpi, yDpi) << printSizeText(info.width, info.height, xDpi, yDpi)
                      << QString::number(frame);
    return lists;
}
