// The XML files of an OFD package (GB/T 33190-2016) with image pages. Every
// element carries the prefix "ofd:" bound to http://www.ofdspec.org/2016;
// units are millimetres, y down; numbers are written locale-independently.
#ifndef TALOMA_IMGFMT_OFDXML_H
#define TALOMA_IMGFMT_OFDXML_H

#include "TextLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace imgfmt::writer::ofd {

std::string escape(const std::string& text);
// "0 0 209.973 297.011"
std::string box(double x, double y, double w, double h);

struct PageEntry
{
    uint32_t pageId;
    std::string baseLoc; // "Pages/Page_0/Content.xml"
};

struct MediaEntry
{
    uint32_t id;
    bool png;
    std::string file; // "Img_7.jpg"
};

struct TextObjects
{
    uint32_t fontId = 0;
    std::vector<uint32_t> ids; // one per placed run
    std::vector<PlacedRun> runs;
};

std::string ofdXml(const std::string& docId, const std::string& title, const std::string& date);
std::string documentXml(uint32_t maxUnitId, double pageWidth, double pageHeight, bool publicRes,
                        const std::vector<PageEntry>& pages);
std::string publicResXml(uint32_t fontId);
std::string documentResXml(const std::vector<MediaEntry>& media);
std::string pageXml(double width, double height, uint32_t layerId, uint32_t imageId,
                    uint32_t mediaId, const TextObjects& text);

} // namespace imgfmt::writer::ofd

#endif
