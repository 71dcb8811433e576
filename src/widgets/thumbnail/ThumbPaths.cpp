/*
 * Wraps base-layer path services for the thumbnail bar: making paths absolute and standardised,
 * taking the bare file name (with a Qt fallback when the base layer fails), and asking the
 * image-format layer whether a name denotes an image.
 */
#include "ThumbPaths.h"

#include "BasePaths.h"
#include "XMBase.h"
#include "XMImgFmt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString thumbStandardiseFileName(const QString& fileName)
{
    const QString absolute =
        QDir::isRelativePath(fileName) ? QDir::current().absoluteFilePath(fileName) : fileName;
    return BasePaths::standardised(absolute);
}

QString thumbFileName(const QString& fileName)
{
    char buffer[256];
    if (XMBase_GetFileName(fileName.toUtf8().constData(), buffer, sizeof buffer) == XM_OK)
        return QString::fromUtf8(buffer);
    return QFileInfo(fileName).fileName();
}

bool thumbIsImageFile(const QString& fileName)
{
    uint32_t type = 0;
    // A zero type counts as not an image even when the call succeeds.
    return XMImgFmt_GetImgFmtTypeFromFileName(QFile::encodeName(fileName).constData(), &type) ==
               XM_OK &&
           type != 0;
}
