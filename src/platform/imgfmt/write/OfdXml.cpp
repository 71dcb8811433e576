/*
 * Builds the XML files of an OFD package as strings by concatenation. ofdXml names
 * Doc_0/Document.xml as the root. documentXml lists the pages with their Content.xml locations and
 * points at the resource files. pageXml places one full-page image object, followed by one text
 * object per placed run. The caller supplies the IDs and file names and must keep them consistent
 * across files.
 */
#include "OfdXml.h"

#include "NumberText.h"

namespace imgfmt::writer::ofd {

namespace {

const char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const char kNamespace[] = "xmlns:ofd=\"http://www.ofdspec.org/2016\"";

// Yields ` name="value"` with a leading space; value is inserted as given.
std::string attr(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + value + "\"";
}

std::string id(uint32_t value)
{
    return std::to_string(value);
}

// Encodes one code point as UTF-8: U+00E9 becomes C3 A9, and U+4E2D becomes E4 B8 AD.
std::string utf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

std::string textObject(const PlacedRun& run, uint32_t objectId, uint32_t fontId)
{
    std::string chars;
    for (char32_t c : run.text)
        chars += utf8(c);
    const size_t n = run.text.size();
    // perUnit converts a character's advanceUnits into millimetres, using the ratio of run.width
    // to advanceTotal over the whole run.
    const double perUnit = run.width / advanceTotal(run.text);
    std::string deltas;
    // DeltaX has n-1 values, one per gap to the next character, so a one-character run gets none
    // and the attribute is left out.
    for (size_t i = 0; i + 1 < n; ++i)
        deltas += (i ? " " : "") + numberText(perUnit * advanceUnits(run.text[i]));
    std::string xml = "<ofd:TextObject" + attr("ID", id(objectId)) +
                      attr("Boundary", box(run.left, run.top, run.width, run.height)) +
                      attr("Font", id(fontId)) + attr("Size", numberText(run.height)) +
                      attr("Fill", "false") + ">";
    // The fill colour has zero alpha, so the glyphs do not cover the page image.
    xml += "<ofd:FillColor Value=\"0 0 0\" Alpha=\"0\"/>";
    // TextCode coordinates are relative to the Boundary, so Y is the baseline's distance below the
    // run's top.
    xml += "<ofd:TextCode" + attr("X", "0") + attr("Y", numberText(run.baseline - run.top));
    if (n > 1)
        xml += attr("DeltaX", deltas);
    xml += ">" + escape(chars) + "</ofd:TextCode></ofd:TextObject>\n";
    return xml;
}

} // namespace

// Works byte by byte, which keeps UTF-8 sequences intact, since all their bytes are 0x80 or above.
// Apostrophes pass through unchanged; every attribute here is delimited by '"'.
std::string escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Four numbers separated by spaces, each with at most three decimals.
std::string box(double x, double y, double w, double h)
{
    return numberText(x) + " " + numberText(y) + " " + numberText(w) + " " + numberText(h);
}

std::string ofdXml(const std::string& docId, const std::string& title, const std::string& date)
{
    return std::string(kHeader) + "<ofd:OFD " + kNamespace +
           " Version=\"1.0\" DocType=\"OFD\">\n<ofd:DocBody>\n<ofd:DocInfo>\n<ofd:DocID>" + docId +
           "</ofd:DocID>\n<ofd:Title>" + escape(title) + "</ofd:Title>\n<ofd:CreationDate>" + date +
           "</ofd:CreationDate>\n<ofd:Creator>TalomaScan</ofd:Creator>\n"
           "<ofd:CreatorVersion>1.0</ofd:CreatorVersion>\n</ofd:DocInfo>\n"
           "<ofd:DocRoot>Doc_0/Document.xml</ofd:DocRoot>\n</ofd:DocBody>\n</ofd:OFD>\n";
}

// maxUnitId must be at least as large as every ID in the package; the caller passes the last one
// it handed out.
std::string documentXml(uint32_t maxUnitId, double pageWidth, double pageHeight, bool publicRes,
                        const std::vector<PageEntry>& pages)
{
    std::string xml = std::string(kHeader) + "<ofd:Document " + kNamespace +
                      ">\n<ofd:CommonData>\n" + "<ofd:MaxUnitID>" + id(maxUnitId) +
                      "</ofd:MaxUnitID>\n" + "<ofd:PageArea><ofd:PhysicalBox>" +
                      box(0, 0, pageWidth, pageHeight) + "</ofd:PhysicalBox></ofd:PageArea>\n";
    if (publicRes)
        xml += "<ofd:PublicRes>PublicRes.xml</ofd:PublicRes>\n";
    xml += "<ofd:DocumentRes>DocumentRes.xml</ofd:DocumentRes>\n</ofd:CommonData>\n<ofd:Pages>\n";
    for (const PageEntry& page : pages)
        xml += "<ofd:Page" + attr("ID", id(page.pageId)) + attr("BaseLoc", page.baseLoc) + "/>\n";
    xml += "</ofd:Pages>\n</ofd:Document>\n";
    return xml;
}

std::string publicResXml(uint32_t fontId)
{
    return std::string(kHeader) + "<ofd:Res " + kNamespace + " BaseLoc=\"Res\">\n<ofd:Fonts>\n" +
           "<ofd:Font" + attr("ID", id(fontId)) +
           " FontName=\"宋体\" FamilyName=\"宋体\"/>\n</ofd:Fonts>\n</ofd:Res>\n";
}

std::string documentResXml(const std::vector<MediaEntry>& media)
{
    std::string xml =
        std::string(kHeader) + "<ofd:Res " + kNamespace + " BaseLoc=\"Res\">\n<ofd:MultiMedias>\n";
    for (const MediaEntry& m : media)
        xml += "<ofd:MultiMedia" + attr("ID", id(m.id)) + " Type=\"Image\"" +
               attr("Format", m.png ? "PNG" : "JPEG") + "><ofd:MediaFile>" + m.file +
               "</ofd:MediaFile></ofd:MultiMedia>\n";
    xml += "</ofd:MultiMedias>\n</ofd:Res>\n";
    return xml;
}

std::string pageXml(double width, double height, uint32_t layerId, uint32_t imageId,
                    uint32_t mediaId, const TextObjects& text)
{
    std::string xml = std::string(kHeader) + "<ofd:Page " + kNamespace + ">\n" +
                      "<ofd:Area><ofd:PhysicalBox>" + box(0, 0, width, height) +
                      "</ofd:PhysicalBox></ofd:Area>\n<ofd:Content>\n<ofd:Layer" +
                      attr("ID", id(layerId)) + ">\n";
    // The CTM scales the unit image square to width by height millimetres, so it fills the
    // Boundary.
    xml += "<ofd:ImageObject" + attr("ID", id(imageId)) +
           attr("Boundary", box(0, 0, width, height)) +
           attr("CTM", numberText(width) + " 0 0 " + numberText(height) + " 0 0") +
           attr("ResourceID", id(mediaId)) + "/>\n";
    // text.ids must hold one entry per run; the two are matched by index.
    for (size_t i = 0; i < text.runs.size(); ++i)
        xml += textObject(text.runs[i], text.ids[i], text.fontId);
    xml += "</ofd:Layer>\n</ofd:Content>\n</ofd:Page>\n";
    return xml;
}

} // namespace imgfmt::writer::ofd
