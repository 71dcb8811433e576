// Turning one image file on disk, as the multiple rotation does for each
// file it is given.
//
// Only single-page files are turned; others are left alone. A JPEG file is
// turned without decoding when its size allows (JpegLosslessTurn.h); every
// other file is loaded, turned and written back in its own format with the
// image-format layer's default parameters. Either way the new file is
// written beside the old one and renamed over it only when complete, so a
// failure or a killed process leaves the old file whole. Any thread.
#ifndef TALOMA_IMAGEFILEROTATION_H
#define TALOMA_IMAGEFILEROTATION_H

#include "PageTurn.h"

#include <QString>

struct FileRotation
{
    enum Outcome
    {
        Turned,         // decoded, turned and written again
        TurnedLossless, // JPEG blocks rearranged, nothing decoded
        Skipped,        // not exactly one page: left as it is
        Failed          // code says why; the file is unchanged
    };
    Outcome outcome = Failed;
    int code = 0; // XM_OK unless Failed
};

FileRotation rotateImageFile(const QString& path, PageTurn turn);

#endif
