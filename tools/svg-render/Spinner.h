// The waiting animation: a ring of twelve dots whose bright head runs round
// clockwise, the trail shrinking and fading towards the accent's tint. Hard
// edges (one transparent palette entry) so it sits on light and dark dialogs
// alike without a halo.
#ifndef TALOMA_SVGRENDER_SPINNER_H
#define TALOMA_SVGRENDER_SPINNER_H

#include <QImage>
#include <QVector>

constexpr int kSpinnerTransparentIndex = 0;
constexpr int kSpinnerDelayCs = 7;

// Twelve Format_Indexed8 frames of `side` pixels sharing one colour table;
// index kSpinnerTransparentIndex is the background.
QVector<QImage> spinnerFrames(int side);

#endif
