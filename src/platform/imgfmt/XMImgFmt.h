// XMImgFmt: reading and writing image and document files.
//
// Every call returns an XMResult code (XMBase.h): 0 success, 9 no such file,
// 4 no access, 11 damaged or unsupported data, 2 out of memory, 8193 any other
// format error. File names are UTF-8 (the local 8-bit encoding here). Readers
// and writers are opaque handles released by their close call on every path;
// every image handed out is the caller's to destroy with XMBase_DestroyImage.
// Pixel types follow XMBase.h (type 1 is 1 = black).
//
// Writers never truncate a target in place: they write beside it and rename
// over it only when the file is complete.
#ifndef TALOMA_XMIMGFMT_H
#define TALOMA_XMIMGFMT_H

#include "XMBase.h"

#ifdef __cplusplus
extern "C" {
#endif

// Format types, as XMImgFmt_GetImgFmtTypeFromFileName reports them.
enum XMImgFmtType
{
    XM_FMT_UNKNOWN = 0,
    XM_FMT_JPEG = 1,
    XM_FMT_BMP = 2,
    XM_FMT_PNG = 3,
    XM_FMT_TIFF = 4,
    XM_FMT_PDF = 5,
    XM_FMT_OFD = 6,
    XM_FMT_GIF = 7,
    XM_FMT_PPM = 8,
    XM_FMT_PGM = 9,
    XM_FMT_PBM = 10
};

typedef struct ImageSaveInfo
{
    uint32_t jpegQuality;     // 0..100
    uint32_t tiffCompression; // TIFF tag value: 1 none, 4 CCITT G4, 5 LZW, 7 JPEG
    uint32_t tiffJpegQuality; // 0..100, for compression 7
} ImageSaveInfo;

typedef struct TiffSaveInfo
{
    uint32_t compression;
    uint32_t jpegQuality;
    uint16_t resolutionUnit; // 2 = inch
    float xResolution;
    float yResolution;
} TiffSaveInfo;

// Filled by readers. The first two fields are what callers rely on.
typedef struct XMImgFmtPageInfo
{
    uint32_t width;
    uint32_t height;
    uint32_t type; // the XMImage type the page loads as (1, 2, 4 or 6)
    uint32_t xDpi; // 0 when the file does not say
    uint32_t yDpi;
    uint32_t format; // XMImgFmtType of the file
} XMImgFmtPageInfo;

// TIFF page information; the fourth field is the stored compression tag.
typedef struct XMTiffPageInfo
{
    uint32_t width;
    uint32_t height;
    uint32_t bitsPerPixel;
    uint32_t compression;
    uint32_t photometric;
    uint32_t xDpi;
    uint32_t yDpi;
} XMTiffPageInfo;

typedef struct XMGifCanvas
{
    uint32_t width;
    uint32_t height;
} XMGifCanvas;

// Load modes of XMImgFmt_LoadImage: with XM_LOAD_THUMBNAIL the reader may
// return a smaller picture (at least 240 pixels on its long side when the page
// is that large) and does the least work that gives it; XM_LOAD_FULL gives the
// whole page.
#define XM_LOAD_FULL 0u
#define XM_LOAD_THUMBNAIL 4u

// Damaged files (corrupt compressed data, a page chain cut short, pixel data
// that does not fit the header) give XM_FILE_DATA_ERROR and nothing, so no
// caller passes a damaged page off as a good one. A caller that can show
// the damage (a viewer's status bar) passes XM_LOAD_ACCEPT_DAMAGED in the
// flags of XMImgFmt_LoadImage or XMImgFmt_OpenImageReader: it then gets
// XM_FILE_DAMAGED together with what could be decoded (the image, which it
// destroys as any other, or the pages found before the damage).
#define XM_LOAD_ACCEPT_DAMAGED 1u

typedef struct XMImgReaderStruct* XMImgReader;
typedef struct XMPdfReaderStruct* XMPdfReader;
typedef struct XMTiffReaderStruct* XMTiffReader;
typedef struct XMImgWriterStruct* XMImgWriter;
typedef struct XMGifWriterStruct* XMGifWriter;
typedef struct XMTiffWriterStruct* XMTiffWriter;

// Decided by the file's content when it exists and is readable, otherwise by
// its suffix; 0 for anything that is no supported image.
int XMImgFmt_GetImgFmtTypeFromFileName(const char* file, uint32_t* type);

// XMImgFmt_LoadImage(file, 0, 0, 4, 1, &image): the first page, as a thumbnail.
// flags: 0; info: optional XMImgFmtPageInfo* receiving the full page's size;
// mode: XM_LOAD_THUMBNAIL (4) or XM_LOAD_FULL (0); minSide: 1 means "at
// least 240 pixels on the long side" for thumbnails.
int XMImgFmt_LoadImage(const char* file, uint32_t flags, XMImgFmtPageInfo* info, uint32_t mode,
                       uint32_t minSide, XMImage* image);

int XMImgFmt_OpenImageReader(const char* file, uint32_t flags, XMImgReader* reader);
int XMImgFmt_GetImagePageCount(XMImgReader reader, uint32_t* count);
// loadPixels 1 with an image address: the page; loadPixels 0 and image 0:
// only the page's information (cheap: no decoding).
int XMImgFmt_LoadImageFromReader(XMImgReader reader, uint32_t page, XMImgFmtPageInfo* info,
                                 uint32_t reserved, uint32_t loadPixels, XMImage* image);
int XMImgFmt_CloseImageReader(XMImgReader reader);

// Only for PDF files (by content); other files give XM_FILE_DATA_ERROR and no reader.
int XMImgFmt_OpenPdfReader(const char* file, XMPdfReader* reader);
int XMImgFmt_GetPdfPageCount(XMPdfReader reader, uint32_t* count);
// Zoom 1.0 is 72 dpi; 200/72 renders at 200 dpi. The image's resolution is set.
int XMImgFmt_LoadImageFromPdfReader(XMPdfReader reader, uint32_t page, float xZoom, float yZoom,
                                    uint32_t flags, uint32_t loadPixels, XMImage* image);
int XMImgFmt_ClosePdfReader(XMPdfReader reader);

// type 0: format from the suffix (jpg/jpeg, bmp, png, ppm, pgm, pbm, tif/tiff,
// pdf, ofd, gif); any XMImgFmtType forces that format whatever the suffix
// says (4: TIFF, used for files handed to text recognition under a ".pdf" or
// ".ofd" name). Unknown formats give XM_IMGFMT_ERROR.
// info 0: defaults (JPEG 80, TIFF LZW for grey and colour, G4 for 1-bit,
// JPEG 80 inside TIFF). A page is converted to what the format holds: JPEG
// writes 1-bit and grey as grey; BMP 1-bit as 1 bpp, grey as 8 bpp; PGM takes
// colour as luma, PBM thresholds at half brightness; alpha is laid over white
// except in PNG and TIFF. TIFF asked for G4 on a grey or colour page uses LZW;
// asked for JPEG on a 1-bit page, G4. The resolution is stored where the
// format has a place for it. Large JPEG and TIFF pages carry a small preview
// (EXIF thumbnail, reduced-resolution SubIFD) for quick thumbnails.
int XMImgFmt_SaveImage(XMImage image, uint32_t type, const ImageSaveInfo* info, const char* file);

// Multi-page writers for TIFF, PDF and OFD (type as for SaveImage; other
// formats give XM_IMGFMT_ERROR). Pages are streamed to disk, so memory does
// not grow with the page count; closing completes the file and moves it into
// place. A page that fails (full disk, write error) dooms the document:
// further pages return the same result, and closing discards the file and
// returns it, leaving an existing target as it was. Closed without any page
// a writer writes nothing and returns XM_FAILED. A caller whose own input
// failed calls XMImgFmt_AbortImageWriter instead of closing: the target
// stays as it was and the writer is freed. PDF
// and OFD pages are JPEG at info->jpegQuality (CCITT G4 in PDF, PNG in OFD
// for 1-bit pages), sized by the page's resolution (200 dpi when unknown).
int XMImgFmt_OpenImageWriter(const char* file, uint32_t type, XMImgWriter* writer);
int XMImgFmt_SaveImageToWriter(XMImgWriter writer, XMImage image, const ImageSaveInfo* info);
int XMImgFmt_CloseImageWriter(XMImgWriter writer);
void XMImgFmt_AbortImageWriter(XMImgWriter writer);

// Animated GIF, looping forever: each page centred on a white canvas of the
// given size (scaled down if larger), a median-cut palette with dithering
// per colour frame. XMImgFmt_SaveImageToGifWriter(writer, delay, transparent,
// image): delay in hundredths of a second (callers pass 200: two seconds a
// page); transparent 0xFFFFFFFF for none, else 0x00RRGGBB, the colour shown
// transparent.
int XMImgFmt_OpenGifWriter(const char* file, const XMGifCanvas* canvas, XMGifWriter* writer);
int XMImgFmt_SaveImageToGifWriter(XMGifWriter writer, uint32_t delay, uint32_t transparent,
                                  XMImage image);
int XMImgFmt_CloseGifWriter(XMGifWriter writer);

int XMImgFmt_OpenTiffReader(const char* file, XMTiffReader* reader);
// (reader, page, info, 0, 0, 0): information only; with loadPixels 1 and an
// image address the page's pixels too.
int XMImgFmt_LoadImageFromTiffReader(XMTiffReader reader, uint32_t page, XMTiffPageInfo* info,
                                     uint32_t reserved, uint32_t loadPixels, XMImage* image);
int XMImgFmt_CloseTiffReader(XMTiffReader reader);

// A TIFF with the compression and resolution of a TiffSaveInfo (info 0: as
// SaveImage's defaults, the image's own resolution). Usually one page; more
// calls append pages.
int XMImgFmt_OpenTiffWriter(const char* file, XMTiffWriter* writer);
int XMImgFmt_SaveImageToTiffWriter(XMTiffWriter writer, XMImage image, const TiffSaveInfo* info);
int XMImgFmt_CloseTiffWriter(XMTiffWriter writer);

#ifdef __cplusplus
}
#endif

#endif
