// Making one manifest entry's file from its source.
#ifndef TALOMA_SVGRENDER_PRODUCE_H
#define TALOMA_SVGRENDER_PRODUCE_H

#include "Manifest.h"

#include <QString>

// Writes `outDir`/entry.resource from the SVG sources under `iconsDir` or
// from the pictures painted in code. False with a message on any failure.
bool produceEntry(const ManifestEntry& entry, const QString& iconsDir, const QString& outDir,
                  QString* error);

#endif
