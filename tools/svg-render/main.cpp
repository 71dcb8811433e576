// taloma-svg-render: paints the program's pictures at build time.
//   build MANIFEST ICONS_DIR OUT_DIR    every manifest entry into OUT_DIR
//   png SVG OUT.png SIZE                one SVG at one size (desktop icons)
//   sheet MANIFEST OUT_DIR SHEET.png    a contact sheet of the built pictures
//                                       on light and dark backgrounds
#include "ContactSheet.h"
#include "ImageOutput.h"
#include "Manifest.h"
#include "Produce.h"
#include "SvgRaster.h"

#include <QApplication>
#include <QCoreApplication>

#include <memory>

#include <cstdio>

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "taloma-svg-render: %s\n", qUtf8Printable(message));
    return 1;
}

int buildAll(const QStringList& args)
{
    QVector<ManifestEntry> entries;
    QString error;
    if (!readManifest(args[0], &entries, &error))
        return fail(error);
    for (const ManifestEntry& entry : entries) {
        if (!produceEntry(entry, args[1], args[2], &error))
            return fail(error);
    }
    return 0;
}

int renderOne(const QStringList& args)
{
    QVector<QSize> sizes;
    QString error;
    if (!parseSizes(args[2], &sizes) || sizes.size() != 1)
        return fail(QStringLiteral("bad size: %1").arg(args[2]));
    const QImage image = renderSvg(args[0], sizes[0], &error);
    if (image.isNull() || !savePngAtomically(image, args[1], &error))
        return fail(error);
    return 0;
}

int makeSheet(const QStringList& args)
{
    QVector<ManifestEntry> entries;
    QString error;
    if (!readManifest(args[0], &entries, &error))
        return fail(error);
    const QImage sheet = contactSheet(entries, args[1]);
    if (!savePngAtomically(sheet, args[2], &error))
        return fail(error);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool sheet = argc > 1 && qstrcmp(argv[1], "sheet") == 0;
    // Rendering SVG and painting need no windowing system; only the contact
    // sheet wants fonts and the style's disabled-icon look, and then the build
    // machine has no display.
    std::unique_ptr<QCoreApplication> app;
    if (sheet) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.value(0);
    if (args.size() == 4 && command == QLatin1String("build"))
        return buildAll(args.mid(1));
    if (args.size() == 4 && command == QLatin1String("png"))
        return renderOne(args.mid(1));
    if (args.size() == 4 && sheet)
        return makeSheet(args.mid(1));
    std::fprintf(stderr, "usage: taloma-svg-render build MANIFEST ICONS_DIR OUT_DIR\n"
                         "       taloma-svg-render png SVG OUT.png SIZE\n"
                         "       taloma-svg-render sheet MANIFEST OUT_DIR SHEET.png\n");
    return 2;
}
