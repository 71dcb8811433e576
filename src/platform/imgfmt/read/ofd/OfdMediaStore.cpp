// Media files of an OFD document read once (see OfdMediaStore.h).
#include "OfdMediaStore.h"

#include "ImageDecoder.h"
#include "ImgFmtCommon.h"
#include "Jbig2Image.h"
#include "OfdDecoder.h"
#include "OfdPackage.h"
#include "XMBase.h"

#include <atomic>
#include <cctype>
#include <cstring>

namespace imgfmt {

namespace {

// These process-wide counters back ofdMediaReads and ofdMediaDecodes. They are atomic so that
// concurrent increments are not lost.
std::atomic<uint64_t> g_reads{0};
std::atomic<uint64_t> g_decodes{0};

// The suffix test ignores case on s only, so suffix must be written in lower case; "IMG.JB2" ends
// with ".jb2".
bool endsWith(const std::string& s, const char* suffix)
{
    const size_t n = std::strlen(suffix);
    if (s.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower((unsigned char)s[s.size() - n + i]) != suffix[i])
            return false;
    return true;
}

const unsigned char* dataOf(const std::string& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

uint64_t imageBytes(XMImage image)
{
    XMImageInfo ii{};
    XMBase_GetImageInfo(image, &ii);
    // The size is the row stride times the height, computed in 64 bits.
    return uint64_t(ii.widthStep) * ii.height;
}

} // namespace

uint64_t ofdMediaReads()
{
    return g_reads.load();
}

uint64_t ofdMediaDecodes()
{
    return g_decodes.load();
}

int OfdMediaStore::bytesOf(const std::string& path, Entry& entry,
                           std::shared_ptr<const std::string>& bytes)
{
    // Kept bytes are shared without reading the package again.
    if (entry.bytes) {
        bytes = entry.bytes;
        return XM_OK;
    }
    auto read = std::make_shared<std::string>();
    ++g_reads;
    // Each read is bounded by kMaxZipEntryBytes, and a failed read keeps nothing.
    const int rc = m_package.read(path, kMaxZipEntryBytes, *read);
    if (rc != XM_OK)
        return rc;
    bytes = read;
    // Bytes are kept only while the total stays within kOfdKeptMediaBytes. Past that, the caller
    // still gets them, but the next use reads them again.
    if (m_keptBytes + read->size() <= kOfdKeptMediaBytes) {
        m_keptBytes += read->size();
        entry.bytes = bytes;
    }
    return XM_OK;
}

int OfdMediaStore::openDecoder(const std::shared_ptr<const std::string>& bytes,
                               std::unique_ptr<ImageDecoder>& decoder) const
{
    const unsigned char* data = dataOf(*bytes);
    // Anything not sniffed as OFD goes to the general decoders.
    if (sniffFormat(data, bytes->size()) != XM_FMT_OFD)
        return createDecoderFromMemory(data, bytes->size(), decoder);
    // With m_nesting 2, a nested package would be at depth 3. That is over kMaxOfdNesting, so it
    // is refused.
    if (m_nesting + 1 > kMaxOfdNesting) {
        XMBase_WriteInfo(2, "OFD: an OFD image nested more than %d deep is refused",
                         kMaxOfdNesting);
        return XM_FILE_DATA_ERROR;
    }
    Input input;
    input.data = data;
    input.size = bytes->size();
    return makeNestedOfdDecoder(std::move(input), m_nesting + 1, decoder);
}

const OfdMediaInfo& OfdMediaStore::probe(const std::string& path, bool jbig2)
{
    const auto found = m_entries.find(path);
    if (found != m_entries.end())
        return found->second.media;
    // The entry is created before reading, so a failed probe is remembered too and is never
    // retried.
    Entry& entry = m_entries[path];
    OfdMediaInfo& media = entry.media;
    std::shared_ptr<const std::string> bytes;
    int rc = bytesOf(path, entry, bytes);
    if (rc == XM_OK) {
        const unsigned char* data = dataOf(*bytes);
        // A resource that declares itself JBIG2, has a JBIG2 name or carries the ID string takes
        // the JBIG2 path.
        media.jbig2 = jbig2 || endsWith(path, ".jb2") || endsWith(path, ".jbig2") ||
                      hasJbig2FileHeader(data, bytes->size());
        if (media.jbig2) {
            // A JBIG2 stream tells its size only once decoded; done once here.
            xm::ImagePtr decoded;
            ++g_decodes;
            rc = decodeJbig2(data, bytes->size(), decoded);
            if (rc == XM_OK)
                fillInfoFromImage(decoded.get(), XM_FMT_UNKNOWN, media.info);
        } else {
            std::unique_ptr<ImageDecoder> decoder;
            rc = openDecoder(bytes, decoder);
            if (rc == XM_OK)
                rc = decoder->pageInfo(0, media.info);
        }
    }
    // Any error other than out-of-memory is reported as damaged data; decode accepts only entries
    // whose rc is XM_OK.
    media.rc = rc == XM_OK || rc == XM_OUT_OF_MEMORY ? rc : XM_FILE_DATA_ERROR;
    return media;
}

int OfdMediaStore::decode(const std::string& path, uint32_t minLongSide, xm::ImagePtr& image)
{
    const auto found = m_entries.find(path);
    // Only probed, usable files are decoded; a path that was never probed is refused.
    if (found == m_entries.end() || found->second.media.rc != XM_OK)
        return XM_FILE_DATA_ERROR;
    std::shared_ptr<const std::string> bytes;
    int rc = bytesOf(path, found->second, bytes);
    if (rc != XM_OK)
        return rc;
    ++g_decodes;
    // The JBIG2 path ignores minLongSide and always decodes at full size.
    if (found->second.media.jbig2)
        return decodeJbig2(dataOf(*bytes), bytes->size(), image);
    std::unique_ptr<ImageDecoder> decoder;
    rc = openDecoder(bytes, decoder);
    if (rc != XM_OK)
        return rc;
    return minLongSide ? decoder->loadThumbnail(0, minLongSide, image)
                       : decoder->loadPage(0, image);
}

int OfdDecodedImages::get(const std::string& path, uint32_t minLongSide, XMImage& image)
{
    const auto found = m_images.find(path);
    // A hit returns the stored image without decoding it again.
    if (found != m_images.end()) {
        image = found->second.get();
        return XM_OK;
    }
    xm::ImagePtr decoded;
    const int rc = m_store.decode(path, minLongSide, decoded);
    if (rc != XM_OK)
        return rc;
    const uint64_t size = imageBytes(decoded.get());
    // The size check happens before storing. Clearing destroys images returned by earlier calls,
    // so a caller may use an image only until its next get. An image larger than the bound on its
    // own is still stored.
    if (m_bytes + size > kOfdDecodedCacheBytes) {
        // Over the bound the cache starts afresh; only pages that cycle
        // through many large images decode one twice.
        m_images.clear();
        m_bytes = 0;
    }
    m_bytes += size;
    image = decoded.get();
    m_images[path] = std::move(decoded);
    return XM_OK;
}

} // namespace imgfmt
