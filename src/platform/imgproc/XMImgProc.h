// XMImgProc: image processing and text recognition.
// Every call returns an XMResult code (XMBase.h); 12289 for a processing
// failure, 12290/12291 for recognition set-up and recognition failures.
#ifndef TALOMA_XMIMGPROC_H
#define TALOMA_XMIMGPROC_H

#include "XMBase.h"

#ifdef __cplusplus
extern "C" {
#endif

// 32 bytes, little-endian, as the auto-crop dialog fills it.
typedef struct ImageAutoCropParam {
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

int XMImgProc_ImageAdjustColors(XMImage src, XMImage dst, int32_t brightness, int32_t contrast,
                                float gamma);
// (src, dst, 4, 120, 51, 41): text enhancement. dst (which may be src)
// becomes a 1-bit page of src's size; its previous pixels are replaced.
int XMImgProc_ImageBinarization(XMImage src, XMImage dst, int32_t method, int32_t threshold,
                                int32_t windowSize, int32_t contrast);
int XMImgProc_ImageBlankCheck(XMImage image, uint32_t flags, int* blank);
// (image, crop, deskew, fillBlank, &param, width, height, type, 1, &out)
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
