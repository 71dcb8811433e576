/*
 * Builds an OFD package one image page at a time. open claims the target through an AtomicFile and
 * a scratch SpillFile. addPage encodes each image into the spill file and keeps that page's XML
 * and IDs in State. close writes the zip and commits it over the target. addPage and close return
 * XM_INVALID_ARG unless open has succeeded, and every ID comes from State::lastId.
 */
#include "OfdDocumentWriter.h"

#include "JpegEncoder.h"
#include "NumberText.h"
#include "OfdXml.h"
#include "OutputFile.h"
#include "PngEncoder.h"
#include "ZipPackage.h"

#include <random>

namespace imgfmt::writer {

namespace {

// offset and length locate this page's encoded image in the spill file; width and height are in
// millimetres.
struct StoredPage
{
    ofd::PageEntry entry;
    ofd::MediaEntry media;
    uint64_t offset, length; // image in the scratch file
    std::string xml;
    double width, height;
};

// 32 hex digits, each taken from the low four bits of one random_device draw.
std::string randomDocId()
{
    std::random_device device;
    static const char digits[] = "0123456789abcdef";
    std::string id(32, '0');
    for (char& c : id)
        c = digits[device() & 15];
    return id;
}

// Drops the last extension: "report.ofd" gives "report" and "a.b.ofd" gives "a.b", while ".scan"
// stays whole.
std::string titleOf(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace

struct OfdDocumentWriter::State
{
    AtomicFile file;
    SpillFile spill;
    std::string title;
    std::vector<StoredPage> pages;
    uint32_t lastId = 0;
    uint32_t fontId = 0;
    bool open = false;
};

OfdDocumentWriter::OfdDocumentWriter() : m_state(std::make_unique<State>()) {}

OfdDocumentWriter::~OfdDocumentWriter() = default;

int OfdDocumentWriter::open(const char* target)
{
    State& s = *m_state;
    std::string name;
    const int result = openTargetWithSpill(s.file, s.spill, target, &name);
    if (result != XM_OK)
        return result;
    s.title = titleOf(name);
    s.open = true;
    return XM_OK;
}

uint32_t OfdDocumentWriter::pageCount() const
{
    return uint32_t(m_state->pages.size());
}

int OfdDocumentWriter::addPage(const ImageView& view, const ImageSaveInfo& info,
                               const xm::DocumentPageText* text)
{
    State& s = *m_state;
    if (!s.open)
        return XM_INVALID_ARG;
    // Flushing before and after encoding makes the spill sink's position the exact start and end
    // of this page's image.
    uint64_t start = 0, end = 0;
    int result = s.spill.flush(&start);
    if (result != XM_OK)
        return result;
    if (view.isBw()) {
        result = encodePng(view, s.spill.sink());
    } else {
        JpegOptions options;
        options.quality = int(info.jpegQuality);
        result = encodeJpeg(view, options, s.spill.sink());
    }
    if (result == XM_OK)
        result = s.spill.flush(&end);
    if (result != XM_OK)
        return result;

    // Millimetres per pixel: at 300 dpi this is 25.4/300 = 0.08467, so 2480 pixels give about
    // 209.97 mm.
    const double mmX = 25.4 / pageDpiX(view), mmY = 25.4 / pageDpiY(view);
    StoredPage page;
    page.width = view.width * mmX;
    page.height = view.height * mmY;
    page.offset = start;
    page.length = end - start;
    // IDs are drawn from a local copy and stored into lastId only after the page is kept. With
    // lastId 0, the page gets 1, the layer 2, the image 3 and the media 4. If this is the first
    // page with text and it has two runs, the font gets 5 and the runs 6 and 7, leaving lastId at
    // 7.
    uint32_t id = s.lastId;
    const uint32_t pageId = ++id, layerId = ++id, imageId = ++id, mediaId = ++id;
    ofd::TextObjects objects;
    if (text) {
        objects.runs = placeRuns(*text, mmX, mmY);
        if (!objects.runs.empty() && !s.fontId)
            s.fontId = ++id;
        objects.fontId = s.fontId;
        for (size_t i = 0; i < objects.runs.size(); ++i)
            objects.ids.push_back(++id);
    }
    // Page folders are numbered from zero by position. Image files are named after their media ID,
    // so no two names collide.
    const std::string index = std::to_string(s.pages.size());
    page.entry = {pageId, "Pages/Page_" + index + "/Content.xml"};
    page.media = {mediaId, view.isBw(),
                  "Img_" + std::to_string(mediaId) + (view.isBw() ? ".png" : ".jpg")};
    try {
        page.xml = ofd::pageXml(page.width, page.height, layerId, imageId, mediaId, objects);
        s.pages.push_back(std::move(page));
    } catch (const std::bad_alloc&) {
        return XM_OUT_OF_MEMORY;
    }
    s.lastId = id;
    return XM_OK;
}

int OfdDocumentWriter::close()
{
    State& s = *m_state;
    if (!s.open)
        return XM_INVALID_ARG;
    // open is cleared first, so a second close returns XM_INVALID_ARG instead of writing again.
    s.open = false;
    // With no pages, nothing is written: the temporary is dropped, and any existing target is left
    // as it was.
    if (s.pages.empty()) {
        s.file.abandon();
        return XM_FAILED;
    }
    ZipPackage zip;
    int result = zip.open(s.file.fd());
    std::vector<ofd::PageEntry> entries;
    std::vector<ofd::MediaEntry> media;
    for (const StoredPage& page : s.pages) {
        entries.push_back(page.entry);
        media.push_back(page.media);
    }
    // The first page's size becomes the document's default PageArea; each page's XML still carries
    // its own Area.
    const StoredPage& first = s.pages.front();
    if (result == XM_OK)
        result =
            zip.addText("OFD.xml", ofd::ofdXml(randomDocId(), s.title, localTimeText("%Y-%m-%d")));
    if (result == XM_OK)
        result =
            zip.addText("Doc_0/Document.xml", ofd::documentXml(s.lastId, first.width, first.height,
                                                               s.fontId != 0, entries));
    // PublicRes.xml is written only once some page has placed text, since all it declares is the
    // font.
    if (result == XM_OK && s.fontId)
        result = zip.addText("Doc_0/PublicRes.xml", ofd::publicResXml(s.fontId));
    if (result == XM_OK)
        result = zip.addText("Doc_0/DocumentRes.xml", ofd::documentResXml(media));
    for (size_t i = 0; result == XM_OK && i < s.pages.size(); ++i) {
        const StoredPage& page = s.pages[i];
        result = zip.addText("Doc_0/" + page.entry.baseLoc, page.xml);
        if (result == XM_OK)
            result = zip.addSpillRange("Doc_0/Res/" + page.media.file, s.spill, page.offset,
                                       page.length);
    }
    if (result == XM_OK)
        result = zip.close();
    if (result != XM_OK) {
        s.file.abandon();
        return result;
    }
    return s.file.commit();
}

} // namespace imgfmt::writer
