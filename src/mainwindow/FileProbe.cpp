/*
 * Checks a path from the cheapest test to the costliest, stopping at the first problem and
 * returning a translated reason. readable applies this check to a list and splits the accepted
 * paths from the refused ones.
 */
#include "FileProbe.h"

#include "XMHandles.h"
#include "XMImgFmt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FileProbe {

namespace {

QString text(const char* source)
{
    return QCoreApplication::translate("FileProbe", source);
}

} // namespace

QString problem(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return text("the file does not exist");
    if (!info.isFile())
        return text("it is not a file");
    QFile file(path);
    // The open only proves the file can be read; the file is closed before the image layer reads
    // it by name.
    if (!file.open(QIODevice::ReadOnly))
        return text("it cannot be read (%1)").arg(file.errorString());
    if (file.size() == 0)
        return text("the file is empty");
    file.close();
    const QByteArray local = QFile::encodeName(path);
    uint32_t type = 0;
    // A type of 0 counts as unknown even when the call succeeds.
    if (XMImgFmt_GetImgFmtTypeFromFileName(local.constData(), &type) != XM_OK || type == 0)
        return text("it is not an image or document in a format this program reads");
    XMImage first = nullptr;
    XMImgFmtPageInfo page{};
    // A damaged file whose first page partly decodes is listed: the viewer
    // shows what could be read and says the page is damaged.
    const int rc = XMImgFmt_LoadImage(local.constData(), 0, &page,
                                      XM_LOAD_THUMBNAIL | XM_LOAD_ACCEPT_DAMAGED, 1, &first);
    // Owns whatever was loaded, so the page is freed on every return.
    const xm::ImagePtr owned(first);
    if ((rc != XM_OK && rc != XM_FILE_DAMAGED) || !first)
        return text("it is damaged: its first page cannot be decoded");
    return QString();
}

QStringList readable(const QStringList& paths, QStringList* refused)
{
    QStringList good;
    // Accepted paths keep their order. refused may be null, and the reasons are then dropped.
    for (const QString& path : paths) {
        const QString reason = problem(path);
        if (reason.isEmpty())
            good << path;
        else if (refused)
            *refused << QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
    }
    return good;
}

} // namespace FileProbe
