// The global write (compression) settings, section "saveParam" of the
// settings store. Every writer of pages reads them when its operation begins,
// so a change made in Dialog_WriteSettings applies to the next operation.
// load() and store() touch the settings file: user-interface thread.
#ifndef TALOMA_WRITESETTINGS_H
#define TALOMA_WRITESETTINGS_H

struct WriteSettings
{
    // Codes of tiffCompBW: 0 none, 1 LZW, 2 CCITT G4.
    // Codes of tiffCompClr: 0 none, 1 LZW, 2 JPEG.
    // Any other code (a box left without a selection stores -1) means none.
    enum TiffCode
    {
        TiffNone = 0,
        TiffLzw = 1,
        TiffG4OrJpeg = 2
    };

    int jpegQuality = 80; // 0..100, also for PDF and OFD pages
    int tiffCompBW = TiffLzw;
    int tiffCompClr = TiffLzw;
    int tiffQuality = 80; // JPEG quality inside TIFF when tiffCompClr is 2

    // Missing keys give the defaults above.
    static WriteSettings load();
    // Writes the four keys in the order jpegQuality, tiffCompBW, tiffCompClr,
    // tiffQuality.
    void store() const;

    bool operator==(const WriteSettings& other) const;
};

#endif
