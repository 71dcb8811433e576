// Scanning the virtual device directly, page by page, as the layer's scan
// loop does.
#ifndef TALOMA_TESTS_VIRTUALSCANHELPERS_H
#define TALOMA_TESTS_VIRTUALSCANHELPERS_H

#include "ScanDevice.h"
#include "XMTwain.h"

#include <cstdint>
#include <string>
#include <vector>

struct ScannedPage
{
    // Filled by scanPage from the device's parameters before any bytes are read; bytes holds every
    // line at its full bytesPerLine, padding included.
    xmscan::FrameParameters parameters;
    std::vector<uint8_t> bytes;

    // Mean level of an 8-bit grey page, or of all channels of a colour one.
    double mean() const
    {
        // Every byte counts, line padding too; two bytes 0 and 255 give 127.5, and an empty page
        // gives 0 instead of dividing by zero.
        double sum = 0;
        for (uint8_t b : bytes)
            sum += b;
        return bytes.empty() ? 0 : sum / bytes.size();
    }
    // Share of pixels darker than 128 (8-bit pages) or set (line art).
    double darkShare() const
    {
        // For line art only the pixelsPerLine bits of each line are counted and the padding bits
        // are skipped; bits are taken high bit first, so pixel 9 of a line is bit 6 of the line's
        // byte 1.
        size_t dark = 0, total = 0;
        if (parameters.depth == 1) {
            for (int y = 0; y < parameters.lines; ++y)
                for (int x = 0; x < parameters.pixelsPerLine; ++x, ++total)
                    dark += (bytes[y * parameters.bytesPerLine + x / 8] >> (7 - x % 8)) & 1;
        } else {
            // Every other depth counts raw bytes, so each colour channel byte and each line's
            // padding weighs the same as a grey pixel.
            for (uint8_t b : bytes)
                dark += b < 128;
            total = bytes.size();
        }
        return total ? double(dark) / total : 0;
    }
};

// Starts a frame, reads its parameters and then reads until a read returns zero length; the first
// code that is not XM_OK is returned at once, and any bytes read before it stay in page.
inline int scanPage(xmscan::ScanDevice& device, ScannedPage* page)
{
    int rc = device.start();
    if (rc != XM_OK)
        return rc;
    rc = device.parameters(&page->parameters);
    if (rc != XM_OK)
        return rc;
    // 64 KiB on the stack per read; a read can return fewer bytes, and each chunk is appended as
    // it arrives.
    uint8_t buffer[65536];
    for (;;) {
        int length = 0;
        rc = device.read(buffer, sizeof buffer, &length);
        if (rc != XM_OK)
            return rc;
        if (length == 0)
            return XM_OK;
        page->bytes.insert(page->bytes.end(), buffer, buffer + length);
    }
}

// Every page until the device says no more; the code it ended with.
inline int scanAll(xmscan::ScanDevice& device, std::vector<ScannedPage>* pages)
{
    // The normal end is scanPage returning a code that is not XM_OK, such as the device having no
    // more pages; that code is returned after cancel, with the earlier pages kept, and 10000 pages
    // without such a code gives XM_FAILED.
    for (int guard = 0; guard < 10000; ++guard) {
        ScannedPage page;
        const int rc = scanPage(device, &page);
        if (rc != XM_OK) {
            device.cancel();
            return rc;
        }
        pages->push_back(std::move(page));
    }
    return XM_FAILED;
}

// Looks the option up by name; string options take the text as it is, and every other type goes
// through std::stod, which throws on text that does not begin with a number. info receives the
// flags from setOption, and an unknown name returns XMTWAIN_INVALID_OPTION.
inline int setText(xmscan::ScanDevice& device, const std::string& name, const std::string& text,
                   int* info = nullptr)
{
    for (const auto& d : device.options())
        if (d.name == name) {
            xmscan::OptionValue v;
            if (d.type == xmscan::OptionType::String)
                v.text = text;
            else
                v.numbers = {std::stod(text)};
            int flags = 0;
            const int rc = device.setOption(d.index, v, &flags);
            if (info)
                *info = flags;
            return rc;
        }
    return XMTWAIN_INVALID_OPTION;
}

// Gives a default-constructed descriptor when no option has that name.
inline xmscan::OptionDescriptor descriptor(xmscan::ScanDevice& device, const std::string& name)
{
    for (const auto& d : device.options())
        if (d.name == name)
            return d;
    return {};
}

// Returns whatever getOption left in v, which stays default-constructed if nothing was written;
// the return code of getOption is not passed on.
inline xmscan::OptionValue value(xmscan::ScanDevice& device, const std::string& name)
{
    xmscan::OptionValue v;
    device.getOption(descriptor(device, name).index, &v);
    return v;
}

#endif
