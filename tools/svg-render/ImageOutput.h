// Writing the rendered pictures. Every file is written beside its target and
// renamed into place, so an interrupted build never leaves half a picture that
// a later build would take as up to date.
#ifndef TALOMA_SVGRENDER_IMAGEOUTPUT_H
#define TALOMA_SVGRENDER_IMAGEOUTPUT_H

#include <QByteArray>
#include <QImage>
#include <QString>

bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error);
bool savePngAtomically(const QImage& image, const QString& path, QString* error);

#endif
