/*
 * Maps each result code of the layer to a short fixed English name for the scan logs. Every code
 * not listed, including codes from other layers, reads as "failed". The names are string literals,
 * so the returned pointers stay valid for the whole run and must not be freed.
 */
#include "ResultName.h"

#include "XMTwain.h"

namespace xmscan {

const char* resultName(int code)
{
    switch (code) {
    case XM_OK:
        return "ok";
    case XM_OUT_OF_MEMORY:
        return "out of memory";
    case XMTWAIN_CANCELLED:
        return "cancelled";
    case XMTWAIN_NO_DEVICE:
        return "no device";
    case XMTWAIN_NOT_SUPPORTED:
        return "not supported";
    case XMTWAIN_BUSY:
        return "device busy";
    case XMTWAIN_PAPER_JAM:
        return "paper jam";
    case XMTWAIN_COVER_OPEN:
        return "cover open";
    case XMTWAIN_NO_DOCS:
        return "feeder empty";
    case XMTWAIN_DEVICE_LOST:
        return "device lost";
    case XMTWAIN_IO_ERROR:
        return "input/output error";
    case XMTWAIN_ACCESS_DENIED:
        return "access denied";
    case XMTWAIN_INVALID_OPTION:
        return "invalid option";
    default:
        return "failed";
    }
}

} // namespace xmscan
