/*
 * Turns one manifest entry into its output file. produceEntry joins outDir with entry.resource for
 * the target and iconsDir with entry.source for the SVG path, then dispatches on entry.kind: "svg"
 * and "ico" rasterise that SVG, "spinner" paints and encodes the animated GIF, and any other kind
 * paints a crop example named by entry.source. Each producer sets *error and returns false on
 * failure. Each one writes through savePngAtomically or writeFileAtomically.
 */
#include "Produce.h"

#include "CropExamples.h"
#include "GifWriter.h"
#include "IcoWriter.h"
#include "ImageOutput.h"
#include "Spinner.h"
#include "SvgRaster.h"

namespace {

bool produceSvg(const ManifestEntry& entry, const QString& svg, const QString& target,
                QString* error)
{
    // A PNG entry must list exactly one size; zero or several sizes is an error, not a fall-back
    // to the first.
    if (entry.sizes.size() != 1) {
        *error = QStringLiteral("%1: a PNG has exactly one size").arg(entry.resource);
        return false;
    }
    const QImage image = renderSvg(svg, entry.sizes[0], error);
    // A null image means renderSvg has already set *error, and the short-circuit then skips the
    // save.
    return !image.isNull() && savePngAtomically(image, target, error);
}

bool produceIco(const ManifestEntry& entry, const QString& svg, const QString& target,
                QString* error)
{
    QVector<QImage> images;
    for (const QSize& size : entry.sizes) {
        // Each size is rendered in manifest order, and the loop stops at the first failure,
        // keeping renderSvg's message.
        images.append(renderSvg(svg, size, error));
        if (images.last().isNull())
            return false;
    }
    const QByteArray ico = encodeIco(images);
    // An empty encoding is reported as a size-range problem.
    if (ico.isEmpty()) {
        *error = QStringLiteral("%1: icon sizes must be 1 to 256").arg(entry.resource);
        return false;
    }
    return writeFileAtomically(target, ico, error);
}

bool produceSpinner(const ManifestEntry& entry, const QString& target, QString* error)
{
    // Only the first size is used, so the manifest must give at least one. The side is the smaller
    // dimension: a 32x24 entry gives 24-pixel frames.
    const QSize size = entry.sizes[0];
    const QByteArray gif = encodeAnimatedGif(spinnerFrames(qMin(size.width(), size.height())),
                                             kSpinnerTransparentIndex, kSpinnerDelayCs);
    if (gif.isEmpty()) {
        *error = QStringLiteral("%1: GIF encoding failed").arg(entry.resource);
        return false;
    }
    return writeFileAtomically(target, gif, error);
}

bool produceExample(const ManifestEntry& entry, const QString& target, QString* error)
{
    const QImage image = paintCropExample(entry.source, entry.sizes[0]);
    if (image.isNull()) {
        *error = QStringLiteral("%1: no example called %2").arg(entry.resource, entry.source);
        return false;
    }
    return savePngAtomically(image, target, error);
}

} // namespace

bool produceEntry(const ManifestEntry& entry, const QString& iconsDir, const QString& outDir,
                  QString* error)
{
    const QString target = outDir + QLatin1Char('/') + entry.resource;
    const QString svg = iconsDir + QLatin1Char('/') + entry.source;
    if (entry.kind == QLatin1String("svg"))
        return produceSvg(entry, svg, target, error);
    if (entry.kind == QLatin1String("ico"))
        return produceIco(entry, svg, target, error);
    if (entry.kind == QLatin1String("spinner"))
        return produceSpinner(entry, target, error);
    // Any kind not matched above falls through here, so a misspelt kind is reported as an unknown
    // example.
    return produceExample(entry, target, error);
}
