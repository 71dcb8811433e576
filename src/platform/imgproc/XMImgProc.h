// XMImgProc: image processing and text recognition.
// Every call returns an XMResult code (XMBase.h); 12289 for a processing
// failure, 12290/12291 for recognition set-up and recognition failures.
// The pixel calls (adjust, binarize, blank check, auto crop) keep no state:
// any thread may call them, each image handle from one thread at a time.
#ifndef TALOMA_XMIMGPROC_H
#define TALOMA_XMIMGPROC_H

#include "XMBase.h"

#ifdef __cplusplus
extern "C" {
#endif

// 32 bytes, little-endian, as the auto-crop dialog fills it.
typedef struct ImageAutoCropParam
{
    uint32_t convex;    // 1 convex, 0 concave frame fill
    uint32_t autoColor; // 1 fill with the paper's colour, 0 with white
    double threshold;   // background threshold, 0..255
    int32_t noise;      // background noise suppression, 2..80
    int32_t indent;     // edge indent in pixels, 0..20
    int32_t reserved0;  // always 0
    int32_t reserved1;  // always 1
} ImageAutoCropParam;

#ifdef __cplusplus
static_assert(sizeof(ImageAutoCropParam) == 32, "ImageAutoCropParam is 32 bytes");
#endif

typedef struct XMOCRMgrStruct* XMOCRMgr;

// Brightness (-255..255), contrast (-127..127) and gamma (0.01..5.0) through
// one table of 256 levels, applied to every colour channel (alpha keeps its
// values). For each level v, in this order:
//   v = v + brightness
//   v = (v - 127.5) * f + 127.5, f = 128 / (128 - contrast) for contrast > 0,
//                                f = (128 + contrast) / 128  for contrast <= 0
//   v = clamp(v, 0, 255)
//   v = 255 * (v / 255) ^ (1 / gamma)          (gamma > 1 brightens mid-tones)
//   result = round(v), clamped to 0..255
// (0, 0, 1.0) leaves every pixel unchanged. A 1-bit page (type 1) stays
// 1-bit: black (level 0) and white (level 255) go through the table and come
// out black where the result is below 128, so strong changes can turn a whole
// page black or white, milder ones leave it as it is.
// src and dst may be the same image; otherwise dst must have src's width,
// height and type and receives src's resolution. XM_INVALID_ARG (nothing
// changed) for a null or mismatched image or an argument out of range.
int XMImgProc_ImageAdjustColors(XMImage src, XMImage dst, int32_t brightness, int32_t contrast,
                                float gamma);

// Black-and-white conversion. dst (which may be src) becomes a 1-bit page of
// src's size and resolution; its previous pixels are replaced. A 1-bit source
// is copied as it is.
//   method 1  fixed threshold: black where luma < threshold (0..255).
//   method 2  Otsu's global threshold (other parameters unused).
//   method 3  Sauvola over windowSize x windowSize pixels (3..1001):
//             black where luma <= m * (1 + k * (s / R - 1)), m and s the
//             window's mean and deviation, R = threshold, k = contrast / 100.
//   method 4  "Enhance Text", called as (src, dst, 4, 120, 51, 41). The paper
//             is first brought to white: luma is divided by a background
//             estimate (a grey closing over windowSize pixels, so shadows,
//             uneven light, grey and coloured paper vanish while strokes
//             thinner than the window remain). On that page, with d the ink
//             depth (255 - level) and P the deepest ink within windowSize / 6
//             pixels, a pixel is black where d > threshold / 255 * max(P,
//             contrast): each stroke is cut at 120/255 of its own depth, so
//             faint pencil and heavy print both come out crisp, and nothing
//             fainter than 41 * 120 / 255 levels (about 8 % of the paper) turns
//             black, which keeps sensor noise and paper texture white.
// XM_INVALID_ARG for a null image or a parameter out of range.
int XMImgProc_ImageBinarization(XMImage src, XMImage dst, int32_t method, int32_t threshold,
                                int32_t windowSize, int32_t contrast);

// *blank = 1 for a page with nothing a reader would keep: sensor noise, paper
// texture or tint, dust specks (under about a millimetre), punched holes and
// their shadows, faint show-through from the back (under a fifth of the paper's
// brightness) and dark scanner strips along the edge do not count. A single
// word, a short line of text or a signature does. Works on a copy reduced to
// about 75 dpi (the image's resolution, or A4 width when it has none).
// flags must be 0. XM_INVALID_ARG (and *blank = 0) for bad arguments.
int XMImgProc_ImageBlankCheck(XMImage image, uint32_t flags, int* blank);

// (image, crop, deskew, fillBlank, &param, width, height, type, 1, &out):
// width, height and type must be the image's (XM_INVALID_ARG otherwise, as for
// flags other than 1 and parameters out of range). *out is a new image of the
// same type and resolution, owned by the caller; the source is not changed.
//   crop       cut to the document lying on a darker scanner background:
//              to its own rectangle when deskewing, else to its bounding box.
//   deskew     turn the page straight: the skew is fitted to the page's edges
//              (sub-pixel, on the full image) or, when no edge shows, found
//              from the text lines (projection profiles within +-20 degrees);
//              the page is resampled once, with cubic interpolation. Without
//              crop the output keeps the image's size.
//   fillBlank  paint what lies outside the page: param.convex 1 fills outside
//              the page's convex hull, 0 outside its exact outline (notches and
//              torn edges too); param.autoColor 1 uses the paper's colour (the
//              median along the page's margin), 0 white.
//   param.threshold  levels at or below this are scanner background. When the
//              background along the image's edge is clearly darker than the
//              paper, the cut sits half-way between the two (never below the
//              threshold), where a blurred edge is at half height.
//   param.noise  background specks up to this many pixels are ignored.
//   param.indent pixels cut away inside the page's edge (crop), and the width
//              of the page rim painted over (fillBlank).
//   reserved0 and reserved1 are not read.
// With no page on a darker background, crop and fillBlank leave the picture as
// it is and deskew relies on the text lines.
int XMImgProc_ImageAutoCrop(XMImage image, int crop, int deskew, int fillBlank,
                            const ImageAutoCropParam* param, uint32_t width, uint32_t height,
                            uint32_t type, uint32_t flags, XMImage* out);

int XMImgProc_CreateOCRMgr(uint32_t flags, XMOCRMgr* mgr);
int XMImgProc_ImageOCRToFile(XMOCRMgr mgr, XMImage image, uint32_t flags, const char* file);
int XMImgProc_AddToImageOCRList(XMOCRMgr mgr, XMImage image);
int XMImgProc_ImageListOCRToFile(XMOCRMgr mgr, uint32_t flags, const char* file, void* reserved1,
                                 void* reserved2);
int XMImgProc_DestroyOCRMgr(XMOCRMgr mgr);

#ifdef __cplusplus
}
#endif

#endif
