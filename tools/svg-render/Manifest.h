// The picture manifest (resources/images/manifest.txt): one line per compiled
// resource, "<path under image_rsc> <kind> <source> <sizes>", '#' starts a
// comment. The build, the renderer and the resource test all read this one
// list, so a picture named there and not produced fails the build or the test.
#ifndef TALOMA_SVGRENDER_MANIFEST_H
#define TALOMA_SVGRENDER_MANIFEST_H

#include <QSize>
#include <QString>
#include <QVector>

struct ManifestEntry
{
    QString resource; // e.g. "actions/open.png"
    QString kind;     // "svg", "ico", "spinner" or "example"
    QString source;   // SVG file under resources/icons, or the example's name
    QVector<QSize> sizes;
    int line = 0;
};

// Reads the manifest; false with a message naming the line on any malformed
// entry (unknown kind, bad size, duplicate path).
bool readManifest(const QString& path, QVector<ManifestEntry>* entries, QString* error);

// "48" is 48x48, "200x16" is 200 wide and 16 high; a comma separates sizes.
bool parseSizes(const QString& text, QVector<QSize>* sizes);

#endif
