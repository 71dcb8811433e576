// The layout behind the opaque XMImage handle. Only the base layer sees it.
#ifndef TALOMA_XMIMAGEINTERNAL_H
#define TALOMA_XMIMAGEINTERNAL_H

#include "XMBase.h"

struct XMImageStruct
{
    XMImageInfo info{};
    unsigned char* pixels = nullptr; // info.widthStep * info.height bytes
    uint32_t xDpi = 0;
    uint32_t yDpi = 0;
};

#endif
