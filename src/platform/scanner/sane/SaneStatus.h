// One place where SANE's statuses become the layer's result codes.
#ifndef TALOMA_SCANNER_SANESTATUS_H
#define TALOMA_SCANNER_SANESTATUS_H

#include <sane/sane.h>

namespace xmscan {

// SANE_STATUS_GOOD and SANE_STATUS_EOF are XM_OK; every failure gets its own
// XMTWAIN_* code where one fits, else XM_FAILED.
int saneStatusToResult(SANE_Status status);

} // namespace xmscan

#endif
