// SANE option descriptors and values in the layer's own terms. Pure.
#ifndef TALOMA_SCANNER_SANEOPTIONS_H
#define TALOMA_SCANNER_SANEOPTIONS_H

#include "ScanDevice.h"

#include <sane/sane.h>

#include <vector>

namespace xmscan {

// group: the title of the group option before it ("" when none).
OptionDescriptor describeSaneOption(int index, const SANE_Option_Descriptor& sane,
                                    const std::string& group);
// The raw value SANE holds (sane.size bytes) as numbers or text.
OptionValue saneValueToOption(const SANE_Option_Descriptor& sane, const void* raw);
// Fills raw (sane.size bytes); false when the value does not fit the option.
bool optionToSaneValue(const SANE_Option_Descriptor& sane, const OptionValue& value,
                       std::vector<uint8_t>* raw);

} // namespace xmscan

#endif
