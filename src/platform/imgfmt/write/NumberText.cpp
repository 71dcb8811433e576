/*
 * Turns doubles into fixed-point text with std::to_chars, and the current time into text with
 * strftime.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <ctime>

namespace imgfmt::writer {

std::string numberText(double value, int decimals)
{
    if (!std::isfinite(value))
        return "0";
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return "0";
    std::string text(buffer, end);
    // Zeros are trimmed only after a '.', so with 0 decimals "120" stays whole. The value -0.0001
    // at 3 decimals gives "-0.000", then "-0", which the next check turns into "0".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    if (text == "-0")
        text = "0";
    return text;
}

std::string localTimeText(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

} // namespace imgfmt::writer
