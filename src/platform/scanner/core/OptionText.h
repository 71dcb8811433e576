// Option values as text, for XMTwain_SetDSOption / XMTwain_GetDSOption and for
// the remembered values in scanners.ini.
//
// Bool: "yes"/"no" out; "yes", "no", "true", "false", "on", "off", "1", "0" in
// (any case). Int and Fixed: decimal numbers, several of them (arrays such as
// gamma tables) separated by commas. String: as it stands. Values are checked
// against the option's range or list; a range value is moved onto the range's
// steps. Pure.
#ifndef TALOMA_SCANNER_OPTIONTEXT_H
#define TALOMA_SCANNER_OPTIONTEXT_H

#include "ScanDevice.h"

#include <string>

namespace xmscan {

std::string formatOptionValue(const OptionDescriptor& option, const OptionValue& value);
// XM_OK with *value filled, or XMTWAIN_INVALID_OPTION when the text is not a
// value of the option (wrong kind, outside the range, not in the list).
int parseOptionValue(const OptionDescriptor& option, const std::string& text, OptionValue* value);

} // namespace xmscan

#endif
