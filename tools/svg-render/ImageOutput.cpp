/*
 * writeFileAtomically creates the parent folder, then writes through QSaveFile, which replaces the
 * target only on commit. savePngAtomically encodes into memory first, so an encoding failure never
 * touches the file. Every error message starts with the path.
 */
#include "ImageOutput.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("%1: cannot create the folder").arg(path);
        return false;
    }
    QSaveFile file(path);
    // A failed open, a short write or a failed commit all report the file's error string; an
    // uncommitted QSaveFile leaves the target as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool savePngAtomically(const QImage& image, const QString& path, QString* error)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Quality 0 is zlib's strongest compression for PNG; the pictures are
    // compiled into the program.
    writer.setQuality(0);
    if (!writer.write(image)) {
        *error = QStringLiteral("%1: %2").arg(path, writer.errorString());
        return false;
    }
    return writeFileAtomically(path, data, error);
}
