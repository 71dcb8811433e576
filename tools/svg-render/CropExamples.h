// The before/after pictures of the auto-crop dialog, painted from a small
// model of a scanned page: a sheet with a heading, a picture block and text
// lines, lying on the dark scanner lid, possibly skewed, with torn notches or
// tinted paper. Each picture shows what one option does to such a page.
#ifndef TALOMA_SVGRENDER_CROPEXAMPLES_H
#define TALOMA_SVGRENDER_CROPEXAMPLES_H

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// The example names (without "example_"), e.g. "deskew_before".
QStringList cropExampleNames();

// The picture `name` at `size`; a null image for an unknown name.
QImage paintCropExample(const QString& name, const QSize& size);

#endif
