// taloma-img commands over the image-processing layer: text enhancement,
// blank-page check, auto crop and deskew, colour adjustment. Each works on one
// page (the first, or --page N) and writes a single file whose format follows
// OUT's suffix; the page keeps its resolution.
#include "Command.h"
#include "XMHandles.h"
#include "XMImgFmt.h"
#include "XMImgProc.h"

#include <QMap>

#include <cstdio>

namespace {

// Options of the form --name value, or --name alone for switches.
struct Options
{
    // Non-option arguments, in the order given.
    QStringList files;
    // Maps an option name to its value. Switches map to an empty string, and a repeated option
    // keeps its last value.
    QMap<QString, QString> values;
};

// An option must appear in switches or in valued, otherwise it is unknown. A valued option takes
// the next argument even if that argument starts with "--".
QString parseOptions(const QStringList& args, const QStringList& switches,
                     const QStringList& valued, Options* options)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!arg.startsWith("--")) {
            options->files << arg;
        } else if (switches.contains(arg)) {
            // Only presence matters for a switch; callers test it with contains.
            options->values[arg] = QString();
        } else if (valued.contains(arg)) {
            if (i + 1 >= args.size())
                return QStringLiteral("%1 needs a value").arg(arg);
            options->values[arg] = args[++i];
        } else {
            return QStringLiteral("unknown option %1").arg(arg);
        }
    }
    return {};
}

bool intOption(const Options& options, const QString& name, int low, int high, int* value)
{
    // An absent option leaves *value at the caller's default and counts as valid.
    if (!options.values.contains(name))
        return true;
    bool ok = false;
    const int n = options.values[name].toInt(&ok);
    // A non-integer or out-of-range value fails: "--noise 1" against the range 2 to 80 returns
    // false.
    if (!ok || n < low || n > high)
        return false;
    *value = n;
    return true;
}

// Loads page `page` (from 1) of `file`; 0 or the exit status after a message.
int loadPage(const QString& file, const Options& options, xm::ImagePtr* image)
{
    // Pages are numbered from 1 for the user, and the first page is the default.
    int page = 1;
    if (!intOption(options, "--page", 1, 1 << 30, &page))
        return usageError(QStringLiteral("bad value for --page"));
    XMImgReader reader = nullptr;
    int rc = XMImgFmt_OpenImageReader(file.toUtf8().constData(), 0, &reader);
    if (rc != XM_OK)
        return failWith(file, rc);
    uint32_t pages = 0;
    rc = XMImgFmt_GetImagePageCount(reader, &pages);
    XMImage raw = nullptr;
    // A page past the end is reported through the same failure path with XM_INVALID_ARG.
    if (rc == XM_OK && uint32_t(page) > pages)
        rc = XM_INVALID_ARG;
    if (rc == XM_OK)
        rc = XMImgFmt_LoadImageFromReader(reader, uint32_t(page - 1), nullptr, 0, 1, &raw);
    // The reader is closed on every path after a successful open, because the loaded image does
    // not need it.
    XMImgFmt_CloseImageReader(reader);
    // The image takes whatever was loaded, possibly null, before the status is checked.
    image->reset(raw);
    if (rc != XM_OK)
        return failWith(QStringLiteral("%1: page %2").arg(file).arg(page), rc);
    return 0;
}

int save(XMImage image, const QString& file)
{
    // No save settings are passed, unlike convert, which chooses compression per page type.
    const int rc = XMImgFmt_SaveImage(image, 0, nullptr, file.toUtf8().constData());
    return rc == XM_OK ? 0 : failWith(file, rc);
}

int runEnhance(const QStringList& args)
{
    Options options;
    // enhance accepts only --page besides its two file names.
    QString complaint = parseOptions(args, {}, {"--page"}, &options);
    if (complaint.isEmpty() && options.files.size() != 2)
        complaint = QStringLiteral("enhance needs IN and OUT");
    if (!complaint.isEmpty())
        return usageError(complaint);
    xm::ImagePtr image;
    if (const int status = loadPage(options.files[0], options, &image))
        return status;
    // The same image is both source and destination, so the page is converted in place.
    const int rc = XMImgProc_ImageBinarization(image.get(), image.get(), 4, 120, 51, 41);
    if (rc != XM_OK)
        return failWith(options.files[0], rc);
    return save(image.get(), options.files[1]);
}

int runBlank(const QStringList& args)
{
    Options options;
    QString complaint = parseOptions(args, {}, {"--page"}, &options);
    if (complaint.isEmpty() && options.files.size() != 1)
        complaint = QStringLiteral("blank needs one IN");
    if (!complaint.isEmpty())
        return usageError(complaint);
    xm::ImagePtr image;
    if (const int status = loadPage(options.files[0], options, &image))
        return status;
    int blank = 0;
    // Both outcomes print a word and exit 0, so scripts read the answer from standard output.
    const int rc = XMImgProc_ImageBlankCheck(image.get(), 0, &blank);
    if (rc != XM_OK)
        return failWith(options.files[0], rc);
    std::printf("%s\n", blank ? "blank" : "content");
    return 0;
}

// The auto-crop record as the dialog fills it: fill options only with --fill,
// advanced values only when given.
QString autoCropParam(const Options& options, ImageAutoCropParam* param)
{
    *param = ImageAutoCropParam{1, 0, 40.0, 8, 5, 0, 1};
    // --color only has meaning together with --fill, and its default is auto.
    if (options.values.contains("--fill")) {
        const QString shape = options.values["--fill"];
        if (shape != "convex" && shape != "concave")
            return QStringLiteral("--fill takes convex or concave");
        param->convex = shape == "convex";
        const QString colour = options.values.value("--color", "auto");
        if (colour != "auto" && colour != "default")
            return QStringLiteral("--color takes auto or default");
        param->autoColor = colour == "auto";
    } else if (options.values.contains("--color")) {
        return QStringLiteral("--color needs --fill");
    }
    // The value goes through an int because intOption writes an int; the default of 40 matches the
    // record's default.
    int threshold = 40;
    if (!intOption(options, "--threshold", 0, 255, &threshold))
        return QStringLiteral("--threshold takes 0 to 255");
    param->threshold = threshold;
    // noise and indent are written straight into the record, keeping its defaults when the options
    // are absent.
    if (!intOption(options, "--noise", 2, 80, &param->noise))
        return QStringLiteral("--noise takes 2 to 80");
    if (!intOption(options, "--indent", 0, 20, &param->indent))
        return QStringLiteral("--indent takes 0 to 20");
    return {};
}

int runAutoCrop(const QStringList& args)
{
    Options options;
    QString complaint = parseOptions(
        args, {"--crop", "--deskew"},
        {"--fill", "--color", "--threshold", "--noise", "--indent", "--page"}, &options);
    // param is filled only when the options parsed, and it is used only after every complaint
    // check has passed.
    ImageAutoCropParam param;
    if (complaint.isEmpty())
        complaint = autoCropParam(options, &param);
    const bool crop = options.values.contains("--crop");
    const bool deskew = options.values.contains("--deskew");
    const bool fill = options.values.contains("--fill");
    if (complaint.isEmpty() && options.files.size() != 2)
        complaint = QStringLiteral("autocrop needs IN and OUT");
    // At least one operation is required; --fill alone is enough.
    if (complaint.isEmpty() && !crop && !deskew && !fill)
        complaint = QStringLiteral("autocrop needs --crop, --deskew or --fill");
    if (!complaint.isEmpty())
        return usageError(complaint);
    xm::ImagePtr image;
    if (const int status = loadPage(options.files[0], options, &image))
        return status;
    XMImageInfo info{};
    XMBase_GetImageInfo(image.get(), &info);
    XMImage raw = nullptr;
    // The page's own width, height and type are passed in from XMBase_GetImageInfo.
    const int rc = XMImgProc_ImageAutoCrop(image.get(), crop, deskew, fill, &param, info.width,
                                           info.height, info.type, 1, &raw);
    // The result is owned before rc is checked, so it is released on every path.
    xm::ImagePtr result(raw);
    if (rc != XM_OK)
        return failWith(options.files[0], rc);
    return save(result.get(), options.files[1]);
}

int runAdjust(const QStringList& args)
{
    Options options;
    QString complaint =
        parseOptions(args, {}, {"--brightness", "--contrast", "--gamma", "--page"}, &options);
    // These neutral defaults apply when an option is absent.
    int brightness = 0, contrast = 0;
    double gamma = 1.0;
    if (complaint.isEmpty() && !intOption(options, "--brightness", -255, 255, &brightness))
        complaint = QStringLiteral("--brightness takes -255 to 255");
    if (complaint.isEmpty() && !intOption(options, "--contrast", -127, 127, &contrast))
        complaint = QStringLiteral("--contrast takes -127 to 127");
    if (complaint.isEmpty() && options.values.contains("--gamma")) {
        bool ok = false;
        gamma = options.values["--gamma"].toDouble(&ok);
        // Written as a negated range test, this also rejects a NaN result.
        if (!ok || !(gamma >= 0.01 && gamma <= 5.0))
            complaint = QStringLiteral("--gamma takes 0.01 to 5.0");
    }
    if (complaint.isEmpty() && options.files.size() != 2)
        complaint = QStringLiteral("adjust needs IN and OUT");
    if (!complaint.isEmpty())
        return usageError(complaint);
    xm::ImagePtr image;
    if (const int status = loadPage(options.files[0], options, &image))
        return status;
    const int rc =
        XMImgProc_ImageAdjustColors(image.get(), image.get(), brightness, contrast, float(gamma));
    if (rc != XM_OK)
        return failWith(options.files[0], rc);
    return save(image.get(), options.files[1]);
}

// Each registrar adds its command to commandTable() during static initialisation.
CommandRegistrar enhance("enhance", "enhance IN OUT [--page N]",
                         "black-and-white text enhancement of a page", runEnhance);
CommandRegistrar blank("blank", "blank IN [--page N]", "print \"blank\" or \"content\"", runBlank);
CommandRegistrar autocrop("autocrop",
                          "autocrop IN OUT [--crop] [--deskew] [--fill convex|concave] "
                          "[--color auto|default] [--threshold T] [--noise N] [--indent I] "
                          "[--page N]",
                          "crop to the document, straighten it, fill its frame", runAutoCrop);
CommandRegistrar adjust("adjust",
                        "adjust IN OUT [--brightness B] [--contrast C] [--gamma G] "
                        "[--page N]",
                        "brightness (-255..255), contrast (-127..127), gamma (0.01..5)", runAdjust);

} // namespace
