// Recognised text as an RTF document: paragraphs in reading order, one
// section per page. Every character outside printable ASCII is written as a
// Unicode escape (\uN with the signed 16-bit value RTF expects, followed by
// "?" for readers without Unicode), Chinese and other CJK runs in a CJK font.
#ifndef TALOMA_IMGPROC_OCRRTF_H
#define TALOMA_IMGPROC_OCRRTF_H

#include "OcrPage.h"

#include <string>

namespace imgproc::ocr {

// UTF-8 text as RTF body text (malformed bytes become U+FFFD).
std::string rtfEscape(const std::string& text);

std::string rtfHeader();
// A page's paragraphs; pages after the first start on a new page.
std::string rtfPage(const OcrPage& page, bool firstPage);
std::string rtfFooter();

} // namespace imgproc::ocr

#endif
