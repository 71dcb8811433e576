#include "ThumbPaths.h"

#include "ConfigStore.h"
#include "XMBase.h"
#include "XMImgFmt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString thumbStandardiseFileName(const QString& fileName)
{
    const QString absolute =
        QDir::isRelativePath(fileName) ? QDir::current().absoluteFilePath(fileName) : fileName;
    char buffer[512];
    if (XMBase_StandardiseFileName(absolute.toUtf8().constData(), buffer, sizeof buffer) != XM_OK)
        return QString();
    return QString::fromUtf8(buffer);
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
    return XMImgFmt_GetImgFmtTypeFromFileName(QFile::encodeName(fileName).constData(), &type) ==
               XM_OK &&
           type != 0;
}

QString thumbCacheFolder()
{
    char documents[512] = {};
    char process[256] = {};
    XMBase_GetDocumentsPath(documents, sizeof documents);
    XMBase_GetProcessName(process, sizeof process);
    const QString fallback = thumbStandardiseFileName(
        QString::fromUtf8(documents) + QString::fromUtf8(process) + QStringLiteral("/Cache/"));
    return getConfigString("save", "cachePath", fallback);
}
