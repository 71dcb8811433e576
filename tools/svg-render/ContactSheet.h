// A contact sheet of the built pictures for a designer's eye: every icon at
// 16, 24, 32 and 48 pixels, normal and disabled, on light and dark window
// colours; the main tool bar as the program lays it out; the scroll bar
// pieces assembled in their three states; the auto-crop example pairs; the
// logo sizes, the waiting animation's frames and the default thumbnail.
#ifndef TALOMA_SVGRENDER_CONTACTSHEET_H
#define TALOMA_SVGRENDER_CONTACTSHEET_H

#include "Manifest.h"

#include <QImage>
#include <QVector>

// `builtDir` holds the files the build wrote for `entries`.
QImage contactSheet(const QVector<ManifestEntry>& entries, const QString& builtDir);

#endif
