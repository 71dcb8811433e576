/*
 * Answers the questions a scan start asks before the device is used: where new pages go in the
 * list, whether a folder can take new files, and whether the disk holding a folder is low. The
 * functions share no state and can be called in any order. The probe really creates a folder and
 * then deletes it, while the disk checks only read free space.
 */
#include "ScanStartRules.h"

#include "XMBase.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

// An insert choice of 2 with current item 4 gives 5. With no current item (-1), choices 1 and 2
// both give -1, so the pages are appended, as they are for any unknown choice.
int ScanStartRules::insertPosition(int insertType, int currentIndex, int itemCount)
{
    switch (insertType) {
    case 0:
        return 0;
    case 1:
        return currentIndex;
    case 2:
        return currentIndex == -1 ? -1 : currentIndex + 1;
    case 3:
        return itemCount;
    default:
        return -1;
    }
}

// The probe sub-folder is named after a fresh UUID so that it cannot be an existing folder, which
// would then be deleted. Creation only counts if the new path really is a directory afterwards.
bool ScanStartRules::probeFolder(const QString& folder)
{
    char uuid[512] = {};
    if (XMBase_GetUuid(uuid, sizeof uuid) != XM_OK)
        return false;
    QString probe = folder;
    if (!probe.endsWith(QLatin1Char('/')))
        probe += QLatin1Char('/');
    probe += QString::fromLatin1(uuid);
    const QByteArray local = probe.toLocal8Bit();
    if (XMBase_CreateDir(local.constData()) != XM_OK || !QFileInfo(probe).isDir())
        return false;
    XMBase_DeleteDir(local.constData());
    return true;
}

// 1048576 KiB is 1 GiB. For example, 1073741823 bytes divided by 1024 gives 1048575, which counts
// as low.
bool ScanStartRules::isDiskLow(qint64 availableBytes)
{
    return availableBytes / 1024 < 1048576;
}

// Walks up the parents until one exists, so a folder that is not yet made is judged by its drive.
// Storage that cannot be read counts as not low, so the scan is not blocked.
bool ScanStartRules::isDiskLow(const QString& folder)
{
    QFileInfo existing(folder);
    while (!existing.exists() && !existing.isRoot() &&
           existing.absolutePath() != existing.absoluteFilePath())
        existing = QFileInfo(existing.absolutePath());
    const QStorageInfo storage(existing.absoluteFilePath());
    if (!storage.isValid())
        return false;
    return isDiskLow(storage.bytesAvailable());
}
