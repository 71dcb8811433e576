/*
 * Implements the export naming rules. A fixed table of formats is rebuilt on every call, with
 * names translated in the Dialog_Export context; the name filters are derived from it. String
 * helpers add or strip the suffix, split a chosen path into folder and base name, and build each
 * numbered page name. standardisedDir runs the folder through XMBase_StandardiseFileName and ends
 * it with a slash. Length checks measure names after QFile::encodeName, so limits count encoded
 * bytes, not characters.
 */
#include "ExportNaming.h"

#include "XMBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <vector>

namespace ExportNaming {

namespace {

QString tr(const char* text)
{
    // The Dialog_Export context matches the QT_TRANSLATE_NOOP marks below, so the table's names
    // find the dialog's translations.
    return QCoreApplication::translate("Dialog_Export", text);
}

QString standardisedDir(const QString& dir)
{
    const QByteArray in = dir.toUtf8();
    // The output buffer is four bytes larger than the input; when the call fails, QDir::cleanPath
    // of the original is used instead.
    std::vector<char> out(size_t(in.size()) + 4);
    QString result = XMBase_StandardiseFileName(in.constData(), out.data(), out.size()) == XM_OK
                         ? QString::fromUtf8(out.data())
                         : QDir::cleanPath(dir);
    // The trailing slash lets callers append a file name directly.
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

// The extension of a name, with its dot ("" without one).
QString extensionOf(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 counts as no extension, so a name typed as ".pdf" becomes ".pdf.pdf" in
    // nameWithSuffix.
    return dot <= 0 ? QString() : name.mid(dot);
}

} // namespace

QList<Format> formats()
{
    struct Row
    {
        const char* name;
        const char* suffix;
        bool option, multiPage, ocr;
    };
    // The row position is the index stored under "export"/"suffix" and handed to the
    // write-settings dialog, so reordering rows changes what stored values mean.
    static const Row rows[] = {
        {QT_TRANSLATE_NOOP("Dialog_Export", "JPG - JPEG / JFIF"), ".jpg", true, false, false},
        {QT_TRANSLATE_NOOP("Dialog_Export", "BMP - Windows Bitmap"), ".bmp", false, false, false},
        {QT_TRANSLATE_NOOP("Dialog_Export", "PNG - Portable Network Graphics"), ".png", false,
         false, false},
        {QT_TRANSLATE_NOOP("Dialog_Export", "PPM - Portable PixMap"), ".ppm", false, false, false},
        {QT_TRANSLATE_NOOP("Dialog_Export", "PGM - Portable GreyMap"), ".pgm", false, false, false},
        {QT_TRANSLATE_NOOP("Dialog_Export", "PBM - Portable BitMap"), ".pbm", false, false, false},
        {QT_TRANSLATE_NOOP("Dialog_Export", "TIF - TIFF Revision 6"), ".tif", true, true, false},
        {QT_TRANSLATE_NOOP("Dialog_Export", "PDF - Portable Document Format"), ".pdf", true, true,
         false},
        {QT_TRANSLATE_NOOP("Dialog_Export", "OFD - Open Fixed-layout Document"), ".ofd", true, true,
         false},
        {QT_TRANSLATE_NOOP("Dialog_Export", "GIF - Graphics Interchange Format"), ".gif", false,
         true, false},
        {QT_TRANSLATE_NOOP("Dialog_Export", "OCR->PDF - Portable Document Format"), ".pdf", false,
         true, true},
        {QT_TRANSLATE_NOOP("Dialog_Export", "OCR->OFD - Open Fixed-layout Document"), ".ofd", false,
         true, true},
        {QT_TRANSLATE_NOOP("Dialog_Export", "OCR->RTF - Rich Text Format"), ".rtf", false, true,
         true}};
    // The list is translated on each call, so it follows the language in effect at that moment.
    QList<Format> table;
    for (const Row& row : rows)
        table.append(
            {tr(row.name), QString::fromLatin1(row.suffix), row.option, row.multiPage, row.ocr});
    return table;
}

QStringList nameFilters()
{
    QStringList filters;
    for (const Format& format : formats())
        filters << format.name + QStringLiteral("(*") + format.suffix + QLatin1Char(')');
    return filters;
}

int restoredIndex(int stored)
{
    return stored < 0 || stored >= formats().size() ? 0 : stored;
}

QString nameWithSuffix(const QString& typed, const QString& suffix)
{
    // The comparison ignores case: "scan.PDF" with ".pdf" stays as it is, while "scan.jpg" becomes
    // "scan.jpg.pdf".
    if (extensionOf(typed).compare(suffix, Qt::CaseInsensitive) == 0)
        return typed;
    return typed + suffix;
}

Target splitSelected(const QString& selectedFile, const QString& suffix)
{
    const int slash = selectedFile.lastIndexOf(QLatin1Char('/'));
    Target target;
    // With no slash, slash is -1: the folder is built from an empty string and the name is the
    // whole selection.
    target.dir = standardisedDir(selectedFile.left(slash + 1));
    target.name = selectedFile.mid(slash + 1);
    // Only the format's own suffix is stripped, in any case: "scan.PDF" with ".pdf" gives "scan",
    // while "scan.png" stays whole.
    if (extensionOf(target.name).compare(suffix, Qt::CaseInsensitive) == 0)
        target.name.chop(suffix.size());
    return target;
}

QString pageFileName(const QString& name, bool numbered, int counter, const QString& suffix)
{
    if (!numbered)
        return name + suffix;
    // Example: "scan" with 7 gives "scan007", and with 1234 gives "scan1234"; the number is never
    // cut.
    return name + QStringLiteral("%1").arg(counter, 3, 10, QLatin1Char('0')) + suffix;
}

bool fitsFileName(const QString& name, bool numbered, const QString& suffix)
{
    // Counter 1 has the three-digit width shared by pages up to 999; longer numbers are checked
    // per file by the worker.
    const QString longest = pageFileName(name, numbered, 1, suffix);
    return QFile::encodeName(longest).size() <= kMaxFileNameBytes;
}

} // namespace ExportNaming
