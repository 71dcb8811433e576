/*
 * Maps SANE statuses to the layer's result codes; GOOD and EOF both mean success, and any status
 * without a code of its own becomes XM_FAILED.
 */
#include "SaneStatus.h"

#include "XMTwain.h"

namespace xmscan {

int saneStatusToResult(SANE_Status status)
{
    switch (status) {
    case SANE_STATUS_GOOD:
    // EOF counts as success here; read() handles EOF itself before it would get this far.
    case SANE_STATUS_EOF:
        return XM_OK;
    case SANE_STATUS_UNSUPPORTED:
        return XMTWAIN_NOT_SUPPORTED;
    case SANE_STATUS_CANCELLED:
        return XMTWAIN_CANCELLED;
    case SANE_STATUS_DEVICE_BUSY:
        return XMTWAIN_BUSY;
    case SANE_STATUS_INVAL:
        return XMTWAIN_INVALID_OPTION;
    case SANE_STATUS_JAMMED:
        return XMTWAIN_PAPER_JAM;
    case SANE_STATUS_NO_DOCS:
        return XMTWAIN_NO_DOCS;
    case SANE_STATUS_COVER_OPEN:
        return XMTWAIN_COVER_OPEN;
    case SANE_STATUS_IO_ERROR:
        return XMTWAIN_IO_ERROR;
    case SANE_STATUS_NO_MEM:
        return XM_OUT_OF_MEMORY;
    case SANE_STATUS_ACCESS_DENIED:
        return XMTWAIN_ACCESS_DENIED;
    default:
        return XM_FAILED;
    }
}

} // namespace xmscan
