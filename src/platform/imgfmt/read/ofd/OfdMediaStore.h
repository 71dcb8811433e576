// The image files of one OFD document, each read and checked once however
// many objects and pages use it, so a small hostile file cannot multiply
// the work by naming one large image many times.
//
// An image file may itself be an OFD package (a stamped page drawn as an
// image); such packages nest at most kMaxOfdNesting deep below the
// document, deeper ones are refused as damaged.
#ifndef TALOMA_OFDMEDIASTORE_H
#define TALOMA_OFDMEDIASTORE_H

#include "XMHandles.h"
#include "XMImgFmt.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace imgfmt {

class OfdPackage;

constexpr int kMaxOfdNesting = 2;
// Encoded image bytes kept between uses; beyond it they are read again.
constexpr uint64_t kOfdKeptMediaBytes = 128ull << 20;
// Decoded images one page render keeps for objects that share them.
constexpr uint64_t kOfdDecodedCacheBytes = 512ull << 20;

// What one media file is: XM_OK and its first page's header, or the reason
// it cannot be drawn.
struct OfdMediaInfo
{
    int rc = XM_FILE_DATA_ERROR;
    XMImgFmtPageInfo info{};
    bool jbig2 = false;
};

class OfdMediaStore
{
public:
    // nesting: how deep the package itself is inside other OFD packages.
    OfdMediaStore(const OfdPackage& package, int nesting) : m_package(package), m_nesting(nesting)
    {}

    // The header of a media file (normalised package path), read once.
    // jbig2 says the resource declares itself JBIG2.
    const OfdMediaInfo& probe(const std::string& path, bool jbig2);
    // The pixels of a probed, usable media file; minLongSide > 0 asks for
    // a thumbnail at least that large.
    int decode(const std::string& path, uint32_t minLongSide, xm::ImagePtr& image);

private:
    struct Entry
    {
        OfdMediaInfo media;
        std::shared_ptr<const std::string> bytes; // null when not kept
    };
    int bytesOf(const std::string& path, Entry& entry, std::shared_ptr<const std::string>& bytes);
    int openDecoder(const std::shared_ptr<const std::string>& bytes,
                    std::unique_ptr<class ImageDecoder>& decoder) const;

    const OfdPackage& m_package;
    int m_nesting;
    uint64_t m_keptBytes = 0;
    std::map<std::string, Entry> m_entries;
};

// Decoded images of one page render, by media path, within
// kOfdDecodedCacheBytes: a resource drawn by many objects is decoded once.
class OfdDecodedImages
{
public:
    explicit OfdDecodedImages(OfdMediaStore& store) : m_store(store) {}
    // The image at the size asked for (0: full size). Owned by this cache.
    int get(const std::string& path, uint32_t minLongSide, XMImage& image);

private:
    OfdMediaStore& m_store;
    std::map<std::string, xm::ImagePtr> m_images;
    uint64_t m_bytes = 0;
};

// Counters for tests: media files inflated from the package and images
// decoded to pixels, since the process started.
uint64_t ofdMediaReads();
uint64_t ofdMediaDecodes();

} // namespace imgfmt

#endif
