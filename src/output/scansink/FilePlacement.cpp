/*
 * Carries out the placement rules with POSIX calls. tempNameFor builds a hidden name that holds
 * the process id and six random characters. placeNoReplace moves that file with a no-replace
 * rename, or with a hard link where the rename is not supported. sweepStaleTemps later recognises
 * the same name shape by pattern and deletes files whose process no longer exists. nameTaken and
 * diskFull are plain queries: the scan writer uses them to pick the next free name and to decide
 * whether a failed write means the disk is full. The temp name and the sweep pattern must change
 * together.
 */
#include "FilePlacement.h"

#include "XMErrno.h"

#include "XMBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace FilePlacement {

namespace {

// Shared by tempNameFor; the sweep pattern spells the same text out, so the two must stay in step.
const char kTempTag[] = ".taloma-";

// Six characters from 36 lower-case letters and digits, matching the [a-z0-9]{6} of the sweep
// pattern and making a clash between two temp names of one process unlikely.
QString randomText()
{
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < 6; ++i)
        text += QLatin1Char(digits[QRandomGenerator::global()->bounded(36)]);
    return text;
}

bool processGone(qint64 pid)
{
    // Signal 0 only checks that the process exists. Only ESRCH counts as gone; EPERM (alive, owned
    // by another user) and pids of 0 or below keep their files.
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

QString tempNameFor(const QString& target)
{
    const QFileInfo info(target);
    // The target up to and including its last slash, so the temp file lands in the same folder.
    // For "/scans/p001.tif" and pid 4242 the result looks like
    // "/scans/.~p001.tif.taloma-4242-k3x9q2.tif". A name without a dot gets an empty suffix, so
    // the temp name ends in ".".
    const QString folder = target.left(target.size() - info.fileName().size());
    return folder + ".~" + info.fileName() + kTempTag + QString::number(::getpid()) + "-" +
           randomText() + "." + info.suffix();
}

Placed placeNoReplace(const QString& temp, const QString& target, int* error)
{
    const QByteArray from = QFile::encodeName(temp);
    const QByteArray to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return Placed::Done;
    // Saved at once, because the fallback calls below may change errno.
    int err = errno;
    if (err == EINVAL || err == ENOSYS) {
        // File systems without the no-replace rename: a hard link fails on an
        // existing name just the same.
        if (::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            return Placed::Done;
        }
        // A link that fails with EEXIST falls through to Taken, just like the rename.
        err = errno;
    }
    if (err == EEXIST)
        return Placed::Taken;
    // The error is written only on Failed; Done and Taken leave *error as the caller set it.
    if (error)
        *error = err;
    return Placed::Failed;
}

bool nameTaken(const QString& path)
{
    struct stat st;
    // lstat rather than stat, so a symlink whose target is missing still counts as taken.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool diskFull(const QString& folder, int error, uint64_t pageBytes)
{
    // These errno values mean a space or size limit at once. Any other error, 0 included, falls
    // through to the free-space check.
    if (error == ENOSPC || error == EFBIG || error == EDQUOT)
        return true;
    struct statvfs fs;
    // A folder that cannot be queried is not called full.
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return false;
    // Threshold example: a 10 MiB page needs 20 MiB left; a 1 MiB page, or a pageBytes of 0, still
    // needs the 8 MiB floor.
    const uint64_t room = uint64_t(fs.f_bavail) * uint64_t(fs.f_frsize);
    return room < std::max<uint64_t>(2 * pageBytes, 8u << 20);
}

void sweepStaleTemps(const QString& folder)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\.~.+\\.taloma-(\\d+)-[a-z0-9]{6}\\.[^.]*$"));
    // Hidden is needed because every temp name starts with a dot.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        // Names that do not match are skipped, and so are files whose process still runs, because
        // they may still be being written.
        if (!match.hasMatch() || !processGone(match.captured(1).toLongLong()))
            continue;
        if (QFile::remove(QDir(folder).filePath(name)))
            XMBase_WriteInfo(2, "removed the unfinished file %s left by a stopped scan",
                             QDir(folder).filePath(name).toUtf8().constData());
    }
}

int resultFromErrno(int error)
{
    return xmbase::resultFromCommonErrno(error, XM_FAILED);
}

} // namespace FilePlacement
