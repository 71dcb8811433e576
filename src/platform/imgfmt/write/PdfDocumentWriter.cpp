// Use std::shared_ptr in qpdf's interfaces (no PointerHolder).
#define POINTERHOLDER_TRANSITION 4

#include "PdfDocumentWriter.h"

#include "JpegEncoder.h"
#include "NumberText.h"
#include "OutputFile.h"
#include "TextLayout.h"
#include "TiffEncoder.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <map>
#include <stdexcept>

namespace imgfmt::writer {

namespace {

// Feeds QPDFWriter the page images from the scratch file when it writes them.
class SpillProvider : public QPDFObjectHandle::StreamDataProvider
{
public:
    // Keeps a reference, not a copy. The scratch file sits in the same State and is declared
    // before the provider, so it is destroyed after the provider.
    explicit SpillProvider(const SpillFile& spill) : m_spill(spill) {}

    // Keyed by object number and generation. A second add for the same object replaces the earlier
    // range.
    void add(QPDFObjGen og, uint64_t offset, uint64_t length) { m_ranges[og] = {offset, length}; }

    // QPDFWriter calls this for each provider-backed image stream while close() writes the file. A
    // missing range or a failed read throws instead of writing a short stream.
    void provideStreamData(QPDFObjGen const& og, Pipeline* pipeline) override
    {
        const auto it = m_ranges.find(og);
        if (it == m_ranges.end())
            throw std::runtime_error("no data for image stream");
        std::vector<unsigned char> buffer(256 * 1024);
        uint64_t offset = it->second.first, left = it->second.second;
        while (left > 0) {
            // The range is copied in chunks of at most 256 KiB, so memory stays bounded whatever
            // the image size; a 600 KiB image goes out as 256, 256 and 88 KiB.
            const size_t n = size_t(std::min<uint64_t>(left, buffer.size()));
            if (!m_spill.read(offset, buffer.data(), n))
                throw std::runtime_error("scratch file read failed");
            pipeline->write(buffer.data(), n);
            offset += n;
            left -= n;
        }
        pipeline->finish();
    }

private:
    const SpillFile& m_spill;
    std::map<QPDFObjGen, std::pair<uint64_t, uint64_t>> m_ranges;
};

// QPDFWriter's output, through our sink so that a full disk keeps its errno.
// It never throws: qpdf finishes pipelines from destructors, where an
// exception ends the process. After a failure the rest is dropped and the
// sink's error tells close() the file is incomplete.
class SinkPipeline : public Pipeline
{
public:
    // A null next pipeline makes this the end of the chain.
    explicit SinkPipeline(FdSink& sink) : Pipeline("taloma output", nullptr), m_sink(sink) {}
    void write(unsigned char const* data, size_t len) override
    {
        // Once the sink holds an error, later writes are dropped, so the first errno is the one
        // close() reports.
        if (m_sink.error() == XM_OK)
            m_sink.write(data, len);
    }
    void finish() override
    {
        if (m_sink.error() == XM_OK)
            m_sink.flush();
    }

private:
    FdSink& m_sink;
};

// Writes each code point as four hex digits, one Identity-H two-byte code each, so "Ab" gives
// "<00410062>". The reserve counts four digits per character plus the two brackets.
std::string hexCodes(const std::u32string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(text.size() * 4 + 2);
    hex += '<';
    for (char32_t c : text) {
        // U+1F600 does not fit two bytes, so it is written as FFFD.
        const unsigned code = c > 0xFFFF ? 0xFFFD : unsigned(c);
        for (int shift = 12; shift >= 0; shift -= 4)
            hex += digits[(code >> shift) & 0xF];
    }
    hex += '>';
    return hex;
}

// Maps every two-byte code to the same UTF-16 value, one bfrange per high
// byte (a range must not cross a change of its first byte).
std::string toUnicodeCMap()
{
    // The codespace declares every code as two bytes, matching hexCodes and the Identity-H
    // encoding.
    std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                       "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                       "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    static const char digits[] = "0123456789ABCDEF";
    // Each bfrange section is kept to at most 100 entries, so the 256 high bytes go out as
    // sections of 100, 100 and 56. High byte 0x4E, for example, gives "<4E00> <4EFF> <4E00>".
    for (int block = 0; block < 256; block += 100) {
        const int count = std::min(100, 256 - block);
        cmap += std::to_string(count) + " beginbfrange\n";
        for (int high = block; high < block + count; ++high) {
            const std::string h{digits[high >> 4], digits[high & 15]};
            cmap += "<" + h + "00> <" + h + "FF> <" + h + "00>\n";
        }
        cmap += "endbfrange\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

QPDFObjectHandle makeTextFont(QPDF& pdf)
{
    QPDFObjectHandle descriptor = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /FontDescriptor /FontName /TalomaInvisible /Flags 4 "
        "/FontBBox [0 -200 1000 800] /ItalicAngle 0 /Ascent 800 /Descent -200 "
        "/CapHeight 700 /StemV 80 >>"));
    // The default width is 500, code 32 has 250, and the listed code ranges have 1000.
    // advanceTotal must sum the same widths, because pdfInvisibleTextOperators divides by it to
    // size the horizontal scaling.
    QPDFObjectHandle cidFont = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /TalomaInvisible "
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
        "/DW 500 /W [32 [250] 11904 40959 1000 44032 55215 1000 63744 64255 1000 "
        "65281 65376 1000] /CIDToGIDMap /Identity >>"));
    // The chain is Type0 font, then the CIDFontType2 descendant, then the descriptor. CIDToGIDMap
    // /Identity and Identity-H make a code, its CID and its glyph id the same number.
    cidFont.replaceKey("/FontDescriptor", descriptor);
    QPDFObjectHandle toUnicode = QPDFObjectHandle::newStream(&pdf, toUnicodeCMap());
    QPDFObjectHandle font = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type0 /BaseFont /TalomaInvisible /Encoding /Identity-H >>"));
    font.replaceKey("/DescendantFonts", QPDFObjectHandle::newArray({cidFont}));
    font.replaceKey("/ToUnicode", toUnicode);
    return font;
}

} // namespace

std::string pdfInvisibleTextOperators(const xm::DocumentPageText& text, double pointsPerPixelX,
                                      double pointsPerPixelY, double pageHeight,
                                      const char* fontResource)
{
    std::string ops;
    for (const PlacedRun& run : placeRuns(text, pointsPerPixelX, pointsPerPixelY)) {
        const double size = run.height;
        const double natural = size * advanceTotal(run.text) / 1000.0; // as /W declares
        // Example: a run of height 12 whose widths sum to 5000 has a natural width of 60 points; a
        // 30-point box gives Tz 50. When the natural width is zero, for example for empty text,
        // the scale stays at 100 instead of dividing by zero.
        const double scale = natural > 0 ? 100.0 * run.width / natural : 100.0;
        // Render mode 3 draws nothing. Tm places the run's left edge and baseline, and the
        // baseline is flipped to PDF's upward y axis with pageHeight.
        ops += "BT 3 Tr /" + std::string(fontResource) + " " + numberText(size) + " Tf " +
               numberText(scale) + " Tz 1 0 0 1 " + numberText(run.left) + " " +
               numberText(pageHeight - run.baseline) + " Tm " + hexCodes(run.text) + " Tj ET\n";
    }
    return ops;
}

// Lives behind a pointer so the header needs no qpdf includes. Its members are destroyed in
// reverse order, so the provider goes before the spill file it reads.
struct PdfDocumentWriter::State
{
    AtomicFile file;
    SpillFile spill;
    QPDF pdf;
    std::shared_ptr<SpillProvider> provider;
    QPDFObjectHandle font; // made with the first text layer
    uint32_t pages = 0;
    bool open = false;
};

PdfDocumentWriter::PdfDocumentWriter() : m_state(std::make_unique<State>()) {}

PdfDocumentWriter::~PdfDocumentWriter() = default;

int PdfDocumentWriter::open(const char* target)
{
    State& s = *m_state;
    // The target and its scratch file must both exist before the PDF object graph is set up. On
    // failure nothing else is touched.
    const int result = openTargetWithSpill(s.file, s.spill, target, nullptr);
    if (result != XM_OK)
        return result;
    try {
        s.pdf.setSuppressWarnings(true);
        s.pdf.emptyPDF();
        s.provider = std::make_shared<SpillProvider>(s.spill);
        QPDFObjectHandle info = s.pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        info.replaceKey("/Producer", QPDFObjectHandle::newString("TalomaScan"));
        // The date uses PDF's D:YYYYMMDDHHmmSS form.
        info.replaceKey("/CreationDate",
                        QPDFObjectHandle::newString(localTimeText("D:%Y%m%d%H%M%S")));
        s.pdf.getTrailer().replaceKey("/Info", info);
    } catch (const std::bad_alloc&) {
        return XM_OUT_OF_MEMORY;
    } catch (const std::exception&) {
        return XM_IMGFMT_ERROR;
    }
    // Set only after everything above succeeds; otherwise addPage and close return XM_INVALID_ARG.
    s.open = true;
    return XM_OK;
}

uint32_t PdfDocumentWriter::pageCount() const
{
    return m_state->pages;
}

namespace {

// Encodes the page image into the scratch file; offset and length of it.
int spillImage(SpillFile& spill, const ImageView& view, const ImageSaveInfo& info, uint64_t* offset,
               uint64_t* length)
{
    // Flushing first puts buffered bytes on disk, so the reported position is where this image
    // starts.
    int result = spill.flush(offset);
    if (result != XM_OK)
        return result;
    // G4 output is built in memory and then written in one piece, while JPEG streams straight into
    // the sink.
    if (view.isBw()) {
        std::vector<unsigned char> g4;
        result = encodeG4(view, &g4);
        if (result == XM_OK && !spill.sink().write(g4.data(), g4.size()))
            result = spill.sink().error();
    } else {
        JpegOptions options;
        options.quality = int(info.jpegQuality);
        // The page's MediaBox carries the physical size, so the JPEG gets no density header.
        options.writeDensity = false;
        result = encodeJpeg(view, options, spill.sink());
    }
    // end minus start is the image's length: start 1,000,000 and end 1,250,000 give 250,000 bytes.
    uint64_t end = 0;
    if (result == XM_OK)
        result = spill.flush(&end);
    *length = end - *offset;
    return result;
}

std::string imageDictionary(const ImageView& view)
{
    const std::string size =
        " /Width " + std::to_string(view.width) + " /Height " + std::to_string(view.height);
    if (view.isBw())
        return "<< /Type /XObject /Subtype /Image" + size +
               " /ColorSpace /DeviceGray /BitsPerComponent 1 >>";
    return "<< /Type /XObject /Subtype /Image" + size + " /ColorSpace " +
           (view.isGrey() ? "/DeviceGray" : "/DeviceRGB") + " /BitsPerComponent 8 >>";
}

// K -1 selects pure two-dimensional G4. Columns and Rows must match the image dictionary. JPEG
// streams need no parameters, hence null.
QPDFObjectHandle filterParameters(const ImageView& view)
{
    if (!view.isBw())
        return QPDFObjectHandle::newNull();
    return QPDFObjectHandle::parse("<< /K -1 /Columns " + std::to_string(view.width) + " /Rows " +
                                   std::to_string(view.height) + " /BlackIs1 false >>");
}

} // namespace

int PdfDocumentWriter::addPage(const ImageView& view, const ImageSaveInfo& info,
                               const xm::DocumentPageText* text)
{
    State& s = *m_state;
    // The image is spilled before any object is built. A failure after spilling leaves bytes in
    // the scratch file that no page uses, and the page count does not rise.
    if (!s.open)
        return XM_INVALID_ARG;
    uint64_t offset = 0, length = 0;
    const int result = spillImage(s.spill, view, info, &offset, &length);
    if (result != XM_OK)
        return result;
    try {
        // Points per pixel is 72 over the dpi: at 300 dpi, 2480 pixels are 2480 × 0.24 = 595.2
        // points.
        const double ptX = 72.0 / pageDpiX(view), ptY = 72.0 / pageDpiY(view);
        const double width = view.width * ptX, height = view.height * ptY;
        QPDFObjectHandle image = QPDFObjectHandle::newStream(&s.pdf);
        image.replaceDict(QPDFObjectHandle::parse(imageDictionary(view)));
        image.replaceStreamData(
            s.provider, QPDFObjectHandle::newName(view.isBw() ? "/CCITTFaxDecode" : "/DCTDecode"),
            filterParameters(view));
        s.provider->add(image.getObjGen(), offset, length);

        // cm stretches the unit-square image to the full page. q and Q restore the matrix, so the
        // text operators after it use plain page points.
        std::string content =
            "q " + numberText(width, 4) + " 0 0 " + numberText(height, 4) + " 0 0 cm /Im0 Do Q\n";
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary({{"/Im0", image}}));
        // The font object is created once, on the first page with text, and every later text page
        // shares it.
        if (text && !text->runs.empty()) {
            if (!s.font.isInitialized())
                s.font = makeTextFont(s.pdf);
            // The page height lets the text operators flip y.
            content += pdfInvisibleTextOperators(*text, ptX, ptY, height, "F0");
            resources.replaceKey("/Font", QPDFObjectHandle::newDictionary({{"/F0", s.font}}));
        }
        QPDFObjectHandle page = s.pdf.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 " + numberText(width, 4) + " " +
                                    numberText(height, 4) + "] >>"));
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&s.pdf, content));
        // false appends the page at the end of the page tree.
        QPDFPageDocumentHelper(s.pdf).addPage(page, false);
    } catch (const std::bad_alloc&) {
        return XM_OUT_OF_MEMORY;
    } catch (const std::exception&) {
        return XM_IMGFMT_ERROR;
    }
    // Counted only after the page is in the page tree, so the count matches the pages that will be
    // written.
    ++s.pages;
    return XM_OK;
}

int PdfDocumentWriter::close()
{
    State& s = *m_state;
    if (!s.open)
        return XM_INVALID_ARG;
    // Cleared first, so a second close() returns XM_INVALID_ARG whatever this one returns.
    s.open = false;
    // With no page there is nothing to write; the target is left as it was.
    if (s.pages == 0) {
        s.file.abandon();
        return XM_FAILED;
    }
    FdSink sink(s.file.fd(), 256 * 1024, true);
    try {
        SinkPipeline output(sink);
        QPDFWriter writer(s.pdf);
        writer.setOutputPipeline(&output);
        // Decode level none copies the spilled JPEG and G4 data unchanged. Stream compression then
        // applies only to streams without a filter, such as page contents and the ToUnicode map.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(true);
        writer.write();
    } catch (const std::bad_alloc&) {
        s.file.abandon();
        return XM_OUT_OF_MEMORY;
    } catch (...) {
        s.file.abandon();
        return sink.error() != XM_OK ? sink.error() : XM_IMGFMT_ERROR;
    }
    // SinkPipeline drops data silently after an error, so the sink is checked here and given a
    // final flush before committing.
    if (sink.error() != XM_OK || !sink.flush()) {
        s.file.abandon();
        return sink.error();
    }
    // The target is replaced only now, when the whole file has been written.
    return s.file.commit();
}

} // namespace imgfmt::writer
