// taloma-img convert IN... OUT: pages from any readable files into one file.
// One page in all gives a single file of OUT's format; more pages (all pages
// of all inputs, in order) need a multi-page OUT: TIFF, PDF, OFD or GIF (the
// GIF canvas is the largest width and the largest height among the pages).
// Compression follows the write settings' rule: 1-bit pages take the
// black-and-white TIFF compression, all others the colour one.
#include "Command.h"
#include "ImgFmtCommon.h"
#include "XMHandles.h"
#include "XMImgFmt.h"

#include <QFileInfo>

#include <functional>
#include <memory>

namespace {

// Lets unique_ptr close a reader with XMImgFmt_CloseImageReader, so every early return releases
// the readers already opened.
struct ReaderCloser
{
    void operator()(XMImgReaderStruct* reader) const { XMImgFmt_CloseImageReader(reader); }
};
using ReaderPtr = std::unique_ptr<XMImgReaderStruct, ReaderCloser>;

struct Settings
{
    // These defaults apply unless an option overrides them.
    uint32_t jpegQuality = 80;
    uint32_t tiffBw = 4;     // CCITT G4
    uint32_t tiffColour = 5; // LZW
    uint32_t tiffQuality = 80;

    ImageSaveInfo forType(uint32_t type) const
    {
        // Positional initialisation follows ImageSaveInfo's field order: JPEG quality, TIFF
        // compression, TIFF quality. Only XM_IMAGE_BW pages take the black-and-white compression.
        return {jpegQuality, type == XM_IMAGE_BW ? tiffBw : tiffColour, tiffQuality};
    }
};

bool parseQuality(const QString& text, uint32_t* value)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    // Accepts 0 to 100 inclusive; "abc" or 101 fails and leaves *value unchanged.
    if (!ok || n < 0 || n > 100)
        return false;
    *value = uint32_t(n);
    return true;
}

bool parseCompression(const QString& text, bool bw, uint32_t* value)
{
    // Lower-casing accepts "LZW" as well as "lzw".
    const QString t = text.toLower();
    if (t == "none")
        *value = 1;
    else if (t == "lzw")
        *value = 5;
    else if (bw && t == "g4")
        *value = 4;
    else if (!bw && t == "jpeg")
        *value = 7;
    else
        return false;
    return true;
}

// Splits options from file names; an empty string when all is well, else the complaint.
QString parseArguments(const QStringList& args, QStringList* files, Settings* settings)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Every non-option argument is a file name, kept in order; the caller takes the last one
        // as the output.
        if (!arg.startsWith("--")) {
            *files << arg;
            continue;
        }
        // Every option takes a value, so an option given last on the line is an error.
        if (i + 1 >= args.size())
            return QStringLiteral("%1 needs a value").arg(arg);
        const QString value = args[++i];
        bool ok = false;
        if (arg == "--jpeg-quality")
            ok = parseQuality(value, &settings->jpegQuality);
        else if (arg == "--tiff-quality")
            ok = parseQuality(value, &settings->tiffQuality);
        else if (arg == "--tiff-bw")
            ok = parseCompression(value, true, &settings->tiffBw);
        else if (arg == "--tiff-color")
            ok = parseCompression(value, false, &settings->tiffColour);
        else
            return QStringLiteral("unknown option %1").arg(arg);
        if (!ok)
            return QStringLiteral("bad value \"%1\" for %2").arg(value, arg);
    }
    // At least two names are needed: one input and the output.
    if (files->size() < 2)
        return QStringLiteral("convert needs at least one input and an output");
    return {};
}

struct Input
{
    QString name;
    ReaderPtr reader;
    uint32_t pages = 0;
};

// Opens every input and counts its pages; 0 or the failing call's exit status.
int openInputs(const QStringList& names, std::vector<Input>* inputs, uint32_t* total)
{
    *total = 0;
    for (const QString& name : names) {
        XMImgReader raw = nullptr;
        int rc = XMImgFmt_OpenImageReader(name.toUtf8().constData(), 0, &raw);
        if (rc != XM_OK)
            return failWith(name, rc);
        // The reader is owned before the page count is read, so a count failure still closes it.
        // Inputs already pushed are closed when the caller's vector is destroyed.
        Input input{name, ReaderPtr(raw), 0};
        rc = XMImgFmt_GetImagePageCount(raw, &input.pages);
        if (rc != XM_OK)
            return failWith(name, rc);
        *total += input.pages;
        inputs->push_back(std::move(input));
    }
    return 0;
}

// Calls write(image) for every page of every input, in order. On failure
// *failed names what failed: the page that did not load, or `out`.
int forEachPage(std::vector<Input>& inputs, const std::function<int(XMImage)>& write,
                const QString& out, QString* failed)
{
    for (Input& input : inputs)
        for (uint32_t page = 0; page < input.pages; ++page) {
            XMImage raw = nullptr;
            int rc = XMImgFmt_LoadImageFromReader(input.reader.get(), page, nullptr, 0, 1, &raw);
            // Ownership is taken before checking rc, so the image is released on every path.
            xm::ImagePtr image(raw);
            if (rc != XM_OK) {
                *failed = QStringLiteral("%1: page %2").arg(input.name).arg(page + 1);
                return rc;
            }
            if ((rc = write(raw)) != XM_OK) {
                *failed = out;
                return rc;
            }
        }
    return XM_OK;
}

int writeGif(std::vector<Input>& inputs, const QString& out)
{
    XMGifCanvas canvas{0, 0};
    for (Input& input : inputs)
        for (uint32_t page = 0; page < input.pages; ++page) {
            XMImgFmtPageInfo info{};
            const int rc =
                XMImgFmt_LoadImageFromReader(input.reader.get(), page, &info, 0, 0, nullptr);
            if (rc != XM_OK)
                return failWith(QStringLiteral("%1: page %2").arg(input.name).arg(page + 1), rc);
            canvas.width = std::max(canvas.width, info.width);
            canvas.height = std::max(canvas.height, info.height);
        }
    XMGifWriter writer = nullptr;
    int rc = XMImgFmt_OpenGifWriter(out.toUtf8().constData(), &canvas, &writer);
    if (rc != XM_OK)
        return failWith(out, rc);
    QString failed;
    rc = forEachPage(
        inputs,
        [&](XMImage image) {
            return XMImgFmt_SaveImageToGifWriter(writer, 200, 0xFFFFFFFF, image);
        },
        out, &failed);
    // The writer is closed even after a page failure. The page failure is reported first, and a
    // close failure only when every page was written.
    const int closed = XMImgFmt_CloseGifWriter(writer);
    if (rc != XM_OK)
        return failWith(failed, rc);
    return closed == XM_OK ? 0 : failWith(out, closed);
}

int writeDocument(std::vector<Input>& inputs, const QString& out, const Settings& settings)
{
    XMImgWriter writer = nullptr;
    int rc = XMImgFmt_OpenImageWriter(out.toUtf8().constData(), 0, &writer);
    if (rc != XM_OK)
        return failWith(out, rc);
    QString failed;
    rc = forEachPage(
        inputs,
        [&](XMImage image) {
            XMImageInfo info{};
            XMBase_GetImageInfo(image, &info);
            // Each page chooses its compression from its own type, so black-and-white and colour
            // pages can share one document with different TIFF compression.
            const ImageSaveInfo save = settings.forType(info.type);
            return XMImgFmt_SaveImageToWriter(writer, image, &save);
        },
        out, &failed);
    if (rc != XM_OK) {
        // A document without all its pages must not replace the old file.
        XMImgFmt_AbortImageWriter(writer);
        return failWith(failed, rc);
    }
    // The close status decides the result, so a failure while finishing the file is still
    // reported.
    const int closed = XMImgFmt_CloseImageWriter(writer);
    return closed == XM_OK ? 0 : failWith(out, closed);
}

int runConvert(const QStringList& args)
{
    QStringList files;
    Settings settings;
    const QString complaint = parseArguments(args, &files, &settings);
    if (!complaint.isEmpty())
        return usageError(complaint);
    // After this, files holds only the inputs.
    const QString out = files.takeLast();
    const uint32_t format = imgfmt::formatFromFileName(out.toStdString());
    // An unknown suffix fails before any input is opened.
    if (format == XM_FMT_UNKNOWN)
        return failWith(out, XM_IMGFMT_ERROR);

    std::vector<Input> inputs;
    uint32_t total = 0;
    // openInputs has already printed its message, so its status is returned unchanged.
    if (const int status = openInputs(files, &inputs, &total))
        return status;
    // When every input has zero pages, the first input is blamed with a data error.
    if (total == 0)
        return failWith(files.first(), XM_FILE_DATA_ERROR);
    // A single page overall is saved straight to OUT in any format, and the multi-page format
    // check is skipped, so one PDF page can become a PNG.
    if (total == 1) {
        QString failed;
        const int rc = forEachPage(
            inputs,
            [&](XMImage image) {
                XMImageInfo info{};
                XMBase_GetImageInfo(image, &info);
                const ImageSaveInfo save = settings.forType(info.type);
                const int saved = XMImgFmt_SaveImage(image, 0, &save, out.toUtf8().constData());
                if (saved != XM_OK)
                    failed = out;
                return saved;
            },
            out, &failed);
        return rc == XM_OK ? 0 : failWith(failed, rc);
    }
    // GIF output goes through writeGif, which takes no Settings.
    if (format == XM_FMT_GIF)
        return writeGif(inputs, out);
    // Several pages into a single-page format is a usage error that states the page count, e.g.
    // "scan.png holds one page; 3 pages need TIFF, PDF, OFD or GIF".
    if (format != XM_FMT_TIFF && format != XM_FMT_PDF && format != XM_FMT_OFD)
        return usageError(QStringLiteral("%1 holds one page; %2 pages need TIFF, PDF, OFD or GIF")
                              .arg(QFileInfo(out).fileName())
                              .arg(total));
    return writeDocument(inputs, out, settings);
}

// The constructor runs during static initialisation and adds "convert" to commandTable().
CommandRegistrar convert("convert",
                         "convert IN... OUT [--jpeg-quality N] [--tiff-bw none|lzw|g4] "
                         "[--tiff-color none|lzw|jpeg] [--tiff-quality N]",
                         "write the pages of the inputs into one file (format from OUT's suffix)",
                         runConvert);

} // namespace
