/*
 * Builds the save-as filter list, restores the stored filter index and turns the chosen name into
 * the final path. The filter positions match the OutputFormat indexes, so one index serves for the
 * list, the suffix and the option button. Paths are standardised by the image library, with Qt's
 * path cleaning used when that call fails.
 */
#include "SaveAsNaming.h"

#include "OutputFormat.h"
#include "XMBase.h"

#include <QCoreApplication>
#include <QDir>

#include <vector>

namespace SaveAsNaming {

namespace {

QString standardised(const QString& path)
{
    const QByteArray in = path.toUtf8();
    // The output gets four bytes beyond the UTF-8 input; if the library reports a failure,
    // QDir::cleanPath is used instead.
    std::vector<char> out(size_t(in.size()) + 4);
    if (XMBase_StandardiseFileName(in.constData(), out.data(), out.size()) != XM_OK)
        return QDir::cleanPath(path);
    return QString::fromUtf8(out.data());
}

} // namespace

QStringList filters(bool saveAs)
{
    // Twelve entries, indexes 0 to 11; only save-as adds RTF as index 12.
    QStringList list{
        QCoreApplication::translate("Dialog_SaveAs", "JPG - JPEG / JFIF(*.jpg)"),
        QCoreApplication::translate("Dialog_SaveAs", "BMP - Windows Bitmap(*.bmp)"),
        QCoreApplication::translate("Dialog_SaveAs", "PNG - Portable Network Graphics(*.png)"),
        QCoreApplication::translate("Dialog_SaveAs", "PPM - Portable PixMap(*.ppm)"),
        QCoreApplication::translate("Dialog_SaveAs", "PGM - Portable GreyMap(*.pgm)"),
        QCoreApplication::translate("Dialog_SaveAs", "PBM - Portable BitMap(*.pbm)"),
        QCoreApplication::translate("Dialog_SaveAs", "TIF - TIFF Revision 6(*.tif)"),
        QCoreApplication::translate("Dialog_SaveAs", "PDF - Portable Document Format(*.pdf)"),
        QCoreApplication::translate("Dialog_SaveAs", "OFD - Open Fixed-layout Document(*.ofd)"),
        QCoreApplication::translate("Dialog_SaveAs", "GIF - Graphics Interchange Format(*.gif)"),
        QCoreApplication::translate("Dialog_SaveAs", "OCR->PDF - Portable Document Format(*.pdf)"),
        QCoreApplication::translate("Dialog_SaveAs",
                                    "OCR->OFD - Open Fixed-layout Document(*.ofd)")};
    if (saveAs)
        list << QCoreApplication::translate("Dialog_SaveAs", "OCR->RTF - Rich Text Format(*.rtf)");
    return list;
}

int restoredIndex(int stored)
{
    if (stored < 0)
        return OutputFormat::Jpg;
    // A stored 11 or 12 reopens as 10, and a negative value reopens as JPG.
    return stored > OutputFormat::OcrPdf ? int(OutputFormat::OcrPdf) : stored;
}

bool optionEnabledAtOpen(int index)
{
    return index == OutputFormat::Jpg || index == OutputFormat::Tif;
}

bool optionEnabledForChosenFilter(int index)
{
    return OutputFormat::usesJpegQuality(index) || OutputFormat::usesTiffCompression(index);
}

QString fileNamePattern()
{
    // One or more characters, none of which is a backslash, colon, asterisk, question mark, quote,
    // angle bracket or bar.
    return QStringLiteral("[^\\\\:*?\"<>|]+$");
}

bool namesAFile(const QString& typed)
{
    // Only the text after the last "/" is checked: "scans/" gives an empty name and is refused,
    // and so are "a/." and "..".
    const QString name = typed.mid(typed.lastIndexOf(QLatin1Char('/')) + 1);
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
}

Target target(const QString& selectedFile, int index, bool subFolder, const QDateTime& now)
{
    const int slash = selectedFile.lastIndexOf(QLatin1Char('/'));
    // For "/d/scan", slash is 2, folder is "/d/" and name is "scan"; with no slash, folder is ""
    // and name is the whole text.
    QString folder = selectedFile.left(slash + 1);
    const QString name = selectedFile.mid(slash + 1);
    const QString suffix = OutputFormat::suffix(index);

    Target result;
    if (subFolder) {
        folder += now.toString(QStringLiteral("yy-MM-dd hh.mm.ss"));
        result.newFolder = standardised(folder);
    }
    // The match is case-sensitive: with TIF, "scan" becomes "scan.tif", while "scan.TIF" becomes
    // "scan.TIF.tif".
    const QString fileName = name.endsWith(suffix, Qt::CaseSensitive) ? name : name + suffix;
    // The folder ends with "/" unless it is the dated sub-folder; doubled
    // separators go in the clean-up. A bare name stays relative.
    result.path = standardised(folder.isEmpty() ? fileName : folder + QLatin1Char('/') + fileName);
    return result;
}

} // namespace SaveAsNaming
