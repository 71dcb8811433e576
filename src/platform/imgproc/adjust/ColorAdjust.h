// Brightness, contrast and gamma as one 256-entry table (see
// XMImgProc_ImageAdjustColors for the formulas). Pure functions.
#ifndef TALOMA_IMGPROC_COLORADJUST_H
#define TALOMA_IMGPROC_COLORADJUST_H

#include <array>
#include <cstdint>

namespace imgproc {

using LevelTable = std::array<uint8_t, 256>;

bool adjustArgumentsValid(int32_t brightness, int32_t contrast, float gamma);

// The output level for each input level 0..255.
LevelTable adjustTable(int32_t brightness, int32_t contrast, float gamma);

// For 1-bit pages: the table of packed bytes that the two levels black (0)
// and white (255) map to through `levels` (a level below 128 is black).
LevelTable bitByteTable(const LevelTable& levels);

} // namespace imgproc

#endif
