// Numbers in file formats (PDF operators, OFD attributes) must not follow
// the user's locale: a German locale would write "209,973". These helpers
// always write a '.' and drop trailing zeros ("209.973", "12", "-0.5").
#ifndef TALOMA_IMGFMT_NUMBERTEXT_H
#define TALOMA_IMGFMT_NUMBERTEXT_H

#include <string>

namespace imgfmt::writer {

std::string numberText(double value, int decimals = 3);

// The current local time through a strftime format of digits and
// separators, for date stamps in document metadata.
std::string localTimeText(const char* format);

} // namespace imgfmt::writer

#endif
