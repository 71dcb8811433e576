// Short English names of the layer's result codes, for the device scan logs
// (the operator's translated texts live in the application).
#ifndef TALOMA_SCANNER_RESULTNAME_H
#define TALOMA_SCANNER_RESULTNAME_H

namespace xmscan {

const char* resultName(int code);

} // namespace xmscan

#endif
