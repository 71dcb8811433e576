// OFD pages of other producers drawn from their page model: paths (fill,
// stroke, dashes, clips, fill rules, arcs, CTM), text with installed and
// embedded fonts, and templates before and after the page. Each page is
// 25.4 mm square and has no image, so it is drawn at 200 dpi: 200 x 200
// pixels, 2.54 mm = 20 pixels.
#include "ImageFixtures.h"
#include "OfdPackage.h"
#include "ReadTestSupport.h"
#include "TestMain.h"
#include "XMImgFmt.h"
#include "ofd/Jbig2Image.h"
#include "ofd/OfdPainter.h"
#include "ofd/OfdPathData.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>

#include <tiffio.h>

using namespace ReadTest;

namespace {

// Spliced as %1 into the root element of each XML entry, so every element in the package can use
// the ofd: prefix.
const char* const kNs = "xmlns:ofd=\"http://www.ofdspec.org/2016\"";

// Puts an XML declaration in front of the body and returns UTF-8 bytes; every XML entry of a
// package is built through it.
QByteArray xml(const QString& body)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>%1").arg(body).toUtf8();
}

// A one-page package: the page's objects, fonts in PublicRes, extra entries
// and optional templates (background, foreground).
struct Package
{
    QString objects;
    QString fonts;
    // Written into the Res file's DrawParams element; DrawParam attributes on objects and layers
    // refer to these by ID.
    QString drawParams;  // DrawParam elements
    // Spliced raw after DrawParams inside the same Res element, so it may hold several sibling
    // resource lists at once.
    QString resources;   // more PublicRes children (ColorSpaces, units, media)
    QString commonData;  // more CommonData children (DefaultCS)
    QString annotations; // Annot elements of the page
    // Left empty, no signature files are written at all; otherwise it is the Boundary of the
    // StampAnnot and turns on sealFile and signedValue.
    QString stamp;       // a seal's Boundary on the page, if any
    // Stored byte for byte as Seal.esl and SignedValue.dat, and only when stamp is set; either may
    // be empty.
    QByteArray sealFile, signedValue;
    // An empty string adds no template at all: no TemplatePage declaration, no page reference and
    // no template file.
    QString background, foreground; // template objects
    // Appended after every generated entry with its path used as written, so a test can add fonts
    // or media under Doc_0/Res.
    QList<QPair<QString, QByteArray>> extra;

    // Builds the zip entries of a one-page document. Templates, signatures and annotations are
    // gathered first because their declarations are then spliced into OFD.xml, Document.xml and
    // the page head; the fixed entries follow, then extra.
    QList<QPair<QString, QByteArray>> entries() const
    {
        // templates collects TemplatePage declarations for CommonData; refs collects the Template
        // references that go into the page head.
        QString templates, refs;
        QList<QPair<QString, QByteArray>> e;
        // For example addTemplate("60", background, "Background") declares TemplatePage 60 at
        // Tpl_60.xml, adds a Template reference with ZOrder Background to the page, and stores the
        // template's own page at Doc_0/Tpl_60.xml.
        auto addTemplate = [&](const QString& id, const QString& objs, const char* order) {
            // An empty object list means the template is not used; returning here keeps its
            // declaration and reference out too.
            if (objs.isEmpty())
                return;
            templates +=
                QStringLiteral("<ofd:TemplatePage ID=\"%1\" BaseLoc=\"Tpl_%1.xml\"/>").arg(id);
            refs +=
                QStringLiteral("<ofd:Template TemplateID=\"%1\" ZOrder=\"%2\"/>").arg(id, order);
            // The template file is a page like any other, with no head, holding objs in its single
            // layer.
            e.append({QStringLiteral("Doc_0/Tpl_%1.xml").arg(id), page(QString(), objs)});
        };
        // Background is added before foreground, so that is also the order of the two Template
        // references in the page head.
        addTemplate("60", background, "Background");
        addTemplate("61", foreground, "Foreground");
        // Both stay empty when unused, so substituting them into OFD.xml and Document.xml adds
        // nothing.
        QString signatures, annotationIndex;
        if (!stamp.isEmpty()) {
            // Named from the package root because OFD.xml, which holds it, sits at the root.
            signatures = "<ofd:Signatures>Doc_0/Signs/Signatures.xml</ofd:Signatures>";
            e.append({"Doc_0/Signs/Signatures.xml",
                      xml(QStringLiteral("<ofd:Signatures %1><ofd:Signature ID=\"1\" "
                                         "Type=\"Seal\" BaseLoc=\"Sign_0/Signature.xml\"/>"
                                         "</ofd:Signatures>")
                              .arg(kNs))});
            // The StampAnnot puts the seal on page 1, the ID of the only page, inside the box
            // given by stamp; Seal.esl and SignedValue.dat are named relative to the Sign_0 folder
            // beside this file.
            e.append({"Doc_0/Signs/Sign_0/Signature.xml",
                      xml(QStringLiteral("<ofd:Signature %1><ofd:SignedInfo><ofd:StampAnnot "
                                         "ID=\"1\" PageRef=\"1\" Boundary=\"%2\"/><ofd:Seal>"
                                         "<ofd:BaseLoc>Seal.esl</ofd:BaseLoc></ofd:Seal>"
                                         "</ofd:SignedInfo><ofd:SignedValue>SignedValue.dat"
                                         "</ofd:SignedValue></ofd:Signature>")
                              .arg(kNs, stamp))});
            e.append({"Doc_0/Signs/Sign_0/Seal.esl", sealFile});
            e.append({"Doc_0/Signs/Sign_0/SignedValue.dat", signedValue});
        }
        // The annotation index is named from Document.xml, which lives in Doc_0, and the entries
        // are stored under Doc_0/Annots to match; PageID 1 ties the annotations to the single
        // page.
        if (!annotations.isEmpty()) {
            annotationIndex = "<ofd:Annotations>Annots/Annotations.xml</ofd:Annotations>";
            e.append({"Doc_0/Annots/Annotations.xml",
                      xml(QStringLiteral("<ofd:Annotations %1><ofd:Page PageID=\"1\"><ofd:FileLoc>"
                                         "Page_0/Annotation.xml</ofd:FileLoc></ofd:Page>"
                                         "</ofd:Annotations>")
                              .arg(kNs))});
            e.append({"Doc_0/Annots/Page_0/Annotation.xml",
                      xml(QStringLiteral("<ofd:PageAnnot %1>%2</ofd:PageAnnot>")
                              .arg(kNs, annotations))});
        }
        // %2 takes the Signatures element, or nothing when no seal is wanted.
        e.append({"OFD.xml",
                  xml(QStringLiteral("<ofd:OFD %1 Version=\"1.0\" DocType=\"OFD\"><ofd:DocBody>"
                                     "<ofd:DocInfo><ofd:DocID>0</ofd:DocID></ofd:DocInfo>"
                                     "<ofd:DocRoot>Doc_0/Document.xml</ofd:DocRoot>%2"
                                     "</ofd:DocBody></ofd:OFD>")
                          .arg(kNs, signatures))});
        // A single 25.4 mm square page with ID 1. templates and commonData are joined into one
        // argument because CommonData takes both in the same place; the annotation index follows
        // Pages.
        e.append({"Doc_0/Document.xml",
                  xml(QStringLiteral("<ofd:Document %1><ofd:CommonData><ofd:MaxUnitID>99"
                                     "</ofd:MaxUnitID><ofd:PageArea><ofd:PhysicalBox>0 0 25.4 "
                                     "25.4</ofd:PhysicalBox></ofd:PageArea><ofd:PublicRes>"
                                     "PublicRes.xml</ofd:PublicRes>%2</ofd:CommonData><ofd:Pages>"
                                     "<ofd:Page ID=\"1\" BaseLoc=\"Pages/Page_0/Content.xml\"/>"
                                     "</ofd:Pages>%3</ofd:Document>")
                          .arg(kNs, templates + commonData, annotationIndex))});
        // BaseLoc Res makes media and font files named in resources resolve under Doc_0/Res, which
        // is where the tests put them through extra.
        e.append({"Doc_0/PublicRes.xml",
                  xml(QStringLiteral("<ofd:Res %1 BaseLoc=\"Res\"><ofd:Fonts>%2</ofd:Fonts>"
                                     "<ofd:DrawParams>%3</ofd:DrawParams>%4</ofd:Res>")
                          .arg(kNs, fonts, drawParams, resources))});
        // The page head gets the template references; refs is empty when neither template is set.
        e.append({"Doc_0/Pages/Page_0/Content.xml", page(refs, objects)});
        e.append(extra);
        return e;
    }

    // A page with one layer (ID 2). objs is spliced raw, so a test can close this layer and open
    // another inside it, as structuredPages does.
    static QByteArray page(const QString& head, const QString& objs)
    {
        return xml(QStringLiteral("<ofd:Page %1>%2<ofd:Content><ofd:Layer ID=\"2\">%3"
                                  "</ofd:Layer></ofd:Content></ofd:Page>")
                       .arg(kNs, head, objs));
    }
};

// A filled path over a 100 by 100 square; the CTM in extra scales it into millimetres. For example
// CTM 0.1016 0 0 0.0508 makes it 10.16 x 5.08 mm and Boundary 5.08 5.08 places it there, which at
// 200 dpi is 80 x 40 pixels from pixel 40, 40, so pixels 40..120 x 40..80.
QString rect(const QString& boundary, const QString& fill, const QString& extra = QString())
{
    return QStringLiteral("<ofd:PathObject ID=\"9\" Boundary=\"%1\" Fill=\"true\" Stroke=\"false\" "
                          "%3><ofd:FillColor Value=\"%2\"/><ofd:AbbreviatedData>M 0 0 L 100 0 L "
                          "100 100 L 0 100 C</ofd:AbbreviatedData></ofd:PathObject>")
        .arg(boundary, fill, extra);
}

// A blue stroke 1.27 mm (10 pixels) wide at y 10.16 mm, pixel row 80, from x 2.54 to 22.86 mm,
// pixels 20 to 180; attributes adds or overrides properties of the object.
QString line(const QString& attributes)
{
    return QStringLiteral("<ofd:PathObject ID=\"9\" Boundary=\"0 0 25.4 25.4\" LineWidth=\"1.27\" "
                          "%1><ofd:StrokeColor Value=\"0 0 255\"/><ofd:AbbreviatedData>M 2.54 "
                          "10.16 L 22.86 10.16</ofd:AbbreviatedData></ofd:PathObject>")
        .arg(attributes);
}

// A 64 x 32 bitmap, black (1) in x 16..47, y 8..23, as MMR (Group 4) data
// that libtiff encodes.
QByteArray mmrTestBitmap(const QString& scratch)
{
    // Eight bytes a row, one bit a pixel, 256 bytes in all; a set bit is a black pixel.
    const int w = 64, h = 32;
    QByteArray rows(w / 8 * h, '\0');
    for (int y = 8; y < 24; ++y)
        for (int x = 16; x < 48; ++x)
            rows[y * (w / 8) + x / 8] = char(rows[y * (w / 8) + x / 8] | (0x80 >> (x % 8)));
    // libtiff only encodes into a file, so the bitmap is written to the scratch file and read back
    // raw.
    TIFF* tif = TIFFOpen(scratch.toUtf8().constData(), "w");
    if (!tif)
        return QByteArray();
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    // Min-is-white makes a set bit black, the same meaning the JBIG2 region gives its bits.
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    // All 32 rows go into one strip, so raw strip 0 is the whole compressed image.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, h);
    TIFFWriteEncodedStrip(tif, 0, rows.data(), rows.size());
    TIFFClose(tif);
    tif = TIFFOpen(scratch.toUtf8().constData(), "r");
    if (!tif)
        return QByteArray();
    // Sizes the buffer from the strip's stored byte count, then trims it to what TIFFReadRawStrip
    // reports.
    QByteArray mmr(int(TIFFRawStripSize(tif, 0)), '\0');
    const tmsize_t got = TIFFReadRawStrip(tif, 0, mmr.data(), mmr.size());
    TIFFClose(tif);
    // An empty result means libtiff failed; jbig2Images checks for that before building the
    // stream.
    return got > 0 ? mmr.left(int(got)) : QByteArray();
}

// A segment header of 11 bytes: the big-endian segment number, the type byte, a zero byte (no
// referred-to segments), page association 1, then the big-endian data length, followed by the data
// itself.
QByteArray jbig2Segment(uint32_t number, uint8_t type, const QByteArray& data)
{
    return be32(number) + QByteArray(1, char(type)) + QByteArray(1, '\0') + QByteArray(1, '\1') +
           be32(uint32_t(data.size())) + data;
}

// A one-page JBIG2 stream of the test bitmap: page information, an
// immediate lossless MMR generic region, end of page; the file form adds
// the ID string, its header and an end of file.
QByteArray jbig2TestImage(const QByteArray& mmr, bool fileForm)
{
    // Page information data: width 64, height 32, both resolutions 0, a zero flags byte and zero
    // striping, 19 bytes.
    const QByteArray pageInfo =
        be32(64) + be32(32) + be32(0) + be32(0) + QByteArray(1, '\0') + be16(0);
    // Region data: a 64 x 32 region at 0, 0, a zero combination byte, then generic region flags 1
    // for MMR coding, then the MMR bytes.
    const QByteArray region =
        be32(64) + be32(32) + be32(0) + be32(0) + QByteArray(1, '\0') + QByteArray(1, '\1') + mmr;
    // Segment types 48, 39 and 49 are page information, immediate lossless generic region and end
    // of page; the bare stream stops here.
    QByteArray stream = jbig2Segment(0, 48, pageInfo) + jbig2Segment(1, 39, region) +
                        jbig2Segment(2, 49, QByteArray());
    if (!fileForm)
        return stream;
    // The 8-byte ID string and one header byte, then a page count of 1: 13 bytes before the first
    // segment. Type 51 ends the file.
    return QByteArray("\x97JB2\r\n\x1a\n\x01", 9) + be32(1) + stream +
           jbig2Segment(3, 51, QByteArray());
}

// Expected pixels: x, y and a colour name ("white", "red", ...).
struct Probe
{
    // Pixel coordinates on the 200 x 200 page.
    int x, y;
    // Any name QColor can parse, such as "red" or "#888888".
    QString color;
};

} // namespace

// QFETCH of QList<Probe> in the data-driven tests needs the type registered with Qt's meta-type
// system.
Q_DECLARE_METATYPE(QList<Probe>)

class TestImgFmtOfdRender : public QObject
{
    Q_OBJECT

private:
    // Every package, scratch TIFF and tool output is written here; initTestCase fails if it could
    // not be made.
    QTemporaryDir m_dir;

    // Returns an empty path when the zip could not be written; the caller checks or lets the load
    // fail.
    QString writePackage(const Package& package, const QString& name)
    {
        const QString file = m_dir.filePath(name + ".ofd");
        return writeZip(file, package.entries()) ? file : QString();
    }

    // Writes the package, loads page 0 and converts it to RGBA. On any failure it returns a null
    // image, which then fails the size check in checkProbes; rcOut, when given, carries the load
    // result so a test can tell the two apart.
    QImage render(const Package& package, const QString& name, int* rcOut = nullptr)
    {
        const QString file = m_dir.filePath(name + ".ofd");
        if (!writeZip(file, package.entries()))
            return QImage();
        int rc = -1;
        XMImgFmtPageInfo info{};
        xm::ImagePtr page = loadPage(file, 0, &rc, &info);
        if (rcOut)
            *rcOut = rc;
        return rc == 0 ? toRgba(page.get()) : QImage();
    }

    // Each page must be 200 x 200 before any probe is looked at.
    static void checkProbes(const QImage& page, const QList<Probe>& probes)
    {
        QCOMPARE(page.size(), QSize(200, 200));
        for (const Probe& p : probes) {
            const QColor got = page.pixelColor(p.x, p.y);
            const QColor want(p.color);
            // The largest difference over the three channels; under 40 lets edge smoothing and
            // colour conversion pass while red, blue, white and black stay far apart.
            const int diff =
                std::max({std::abs(got.red() - want.red()), std::abs(got.green() - want.green()),
                          std::abs(got.blue() - want.blue())});
            QVERIFY2(diff < 40, qPrintable(QStringLiteral("(%1,%2) is %3, expected %4")
                                               .arg(p.x)
                                               .arg(p.y)
                                               .arg(got.name(), p.color)));
        }
    }

    // Counts pixels whose qGray is under 128 in the rectangle, edges included: QRect::bottom and
    // right are top + height - 1 and left + width - 1. Red (qGray 87) and blue (qGray 39) count as
    // ink as well as black.
    static int inkIn(const QImage& image, const QRect& area)
    {
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ink += qGray(image.pixel(x, y)) < 128;
        return ink;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Expected bounding boxes. The cubic's control points at height 4 bring it only to 3 (three
    // quarters of 4), the quadratic to 2 (half of 4); the two arcs of radius 2 between 0,0 and 4,0
    // bulge up to y -2 or down to y 2 by their sweep flag.
    void pathData_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QRectF>("bounds");
        QTest::newRow("lines") << "M 1 2 L 5 2 L 5 6 C" << true << QRectF(1, 2, 4, 4);
        // S starts the path where M would, and one L takes three coordinate pairs.
        QTest::newRow("start and repeat") << "S 0 0 L 4 0 4 4 0 4 C" << true << QRectF(0, 0, 4, 4);
        QTest::newRow("cubic") << "M 0 0 B 0 4 4 4 4 0" << true << QRectF(0, 0, 4, 3);
        QTest::newRow("quadratic") << "M 0 0 Q 2 4 4 0" << true << QRectF(0, 0, 4, 2);
        QTest::newRow("half circle arc") << "M 0 0 A 2 2 0 0 1 4 0" << true << QRectF(0, -2, 4, 2);
        QTest::newRow("arc other sweep") << "M 0 0 A 2 2 0 0 0 4 0" << true << QRectF(0, 0, 4, 2);
        // An unknown command, a lone number, nan and numbers before any command must all fail the
        // whole parse.
        QTest::newRow("unknown command") << "M 0 0 X 1 1" << false << QRectF();
        QTest::newRow("missing number") << "M 0 0 L 1" << false << QRectF();
        QTest::newRow("bad number") << "M 0 0 L 1 nan" << false << QRectF();
        QTest::newRow("numbers first") << "1 2 L 3 4" << false << QRectF();
    }

    // Bounds are checked only when parsing succeeds, each edge to within 0.01.
    void pathData()
    {
        QFETCH(QString, data);
        QFETCH(bool, ok);
        QFETCH(QRectF, bounds);
        QPainterPath path;
        QCOMPARE(imgfmt::parseAbbreviatedData(data, path), ok);
        if (!ok)
            return;
        const QRectF got = path.boundingRect();
        QVERIFY2(std::fabs(got.left() - bounds.left()) < 0.01 &&
                     std::fabs(got.top() - bounds.top()) < 0.01 &&
                     std::fabs(got.width() - bounds.width()) < 0.01 &&
                     std::fabs(got.height() - bounds.height()) < 0.01,
                 qPrintable(QStringLiteral("%1 %2 %3 %4")
                                .arg(got.left())
                                .arg(got.top())
                                .arg(got.width())
                                .arg(got.height())));
    }

    void deltasAndColours()
    {
        std::vector<double> d;
        // "g 3 0.5" expands to three copies of 0.5, so five values come back.
        QVERIFY(imgfmt::parseDeltas("1 g 3 0.5 2", d));
        QCOMPARE(d, (std::vector<double>{1, 0.5, 0.5, 0.5, 2}));
        // A g form missing its value, and a non-number, fail.
        QVERIFY(!imgfmt::parseDeltas("g 3", d));
        QVERIFY(!imgfmt::parseDeltas("1 x", d));
        QColor c;
        QVERIFY(imgfmt::parseOfdColor("255 0 0", 8, 255, c));
        QCOMPARE(c, QColor(255, 0, 0));
        // Components may also be written as # and two hex digits.
        QVERIFY(imgfmt::parseOfdColor("#00 #FF #00", 8, 255, c));
        QCOMPARE(c, QColor(0, 255, 0));
        // One component gives a grey with all three channels equal.
        QVERIFY(imgfmt::parseOfdColor("128", 8, 255, c));
        QCOMPARE(c, QColor(128, 128, 128));
        QVERIFY(imgfmt::parseOfdColor("0 255 255 0", 8, 255, c)); // CMYK
        QCOMPARE(c, QColor(255, 0, 0));
        // Two components match neither grey, RGB nor CMYK and are refused.
        QVERIFY(!imgfmt::parseOfdColor("1 2", 8, 255, c));
    }

    void drawnPages_data()
    {
        QTest::addColumn<QString>("objects");
        QTest::addColumn<QList<Probe>>("probes");
        // The rectangle spans pixels 40..120 x 40..80.
        const QList<Probe> box = {{80, 60, "red"},
                                  {30, 60, "white"},
                                  {130, 60, "white"},
                                  {80, 90, "white"},
                                  {80, 30, "white"}};
        // Same red box drawn in three ways: by RGB, by CMYK (0 255 255 0 is red), and by a CTM
        // that moves the path 5.08 mm inside a page-sized boundary.
        QTest::newRow("filled rectangle")
            << rect("5.08 5.08 10.16 5.08", "255 0 0", "CTM=\"0.1016 0 0 0.0508 0 0\"") << box;
        QTest::newRow("cmyk fill")
            << rect("5.08 5.08 10.16 5.08", "0 255 255 0", "CTM=\"0.1016 0 0 0.0508 0 0\"") << box;
        QTest::newRow("ctm moves inside boundary")
            << rect("0 0 25.4 25.4", "255 0 0", "CTM=\"0.1016 0 0 0.0508 5.08 5.08\"") << box;
        // The 10-pixel stroke covers rows 75 to 85, so rows 70 and 90 stay white; x 10 is left of
        // where it starts at x 20.
        QTest::newRow("stroked line")
            << line(QString())
            << QList<Probe>{
                   {100, 80, "blue"}, {100, 70, "white"}, {100, 90, "white"}, {10, 80, "white"}};
        // Dashes of 2.54 mm are 20 pixels: ink from 20 to 40, gap to 60, ink to 80, gap to 100,
        // which the four probes sample.
        QTest::newRow("dashed line")
            << line("DashPattern=\"2.54 2.54\"")
            << QList<Probe>{
                   {30, 80, "blue"}, {50, 80, "white"}, {70, 80, "blue"}, {90, 80, "white"}};
        QTest::newRow("stroke off") << line("Stroke=\"false\"") << QList<Probe>{{100, 80, "white"}};
        // The clip keeps the left 12.7 mm, pixels 0 to 100, of a page-sized green fill.
        QTest::newRow("clip")
            << QStringLiteral(
                   "<ofd:PathObject ID=\"9\" Boundary=\"0 0 25.4 25.4\" Fill=\"true\" "
                   "Stroke=\"false\"><ofd:FillColor Value=\"0 255 0\"/><ofd:Clips><ofd:Clip>"
                   "<ofd:Area><ofd:Path Boundary=\"0 0 25.4 25.4\"><ofd:AbbreviatedData>M 0 0 L "
                   "12.7 0 L 12.7 25.4 L 0 25.4 C</ofd:AbbreviatedData></ofd:Path></ofd:Area>"
                   "</ofd:Clip></ofd:Clips><ofd:AbbreviatedData>M 0 0 L 25.4 0 L 25.4 25.4 L 0 "
                   "25.4 C</ofd:AbbreviatedData></ofd:PathObject>")
            << QList<Probe>{{50, 100, "#00ff00"}, {150, 100, "white"}};
        // Two squares, outer pixels 20..180, inner 60..140, both drawn the same way round; with no
        // FillColor the fill is black.
        const QString rings =
            QStringLiteral("<ofd:PathObject ID=\"9\" Boundary=\"0 0 25.4 25.4\" Fill=\"true\" %1>"
                           "<ofd:AbbreviatedData>M 2.54 2.54 L 22.86 2.54 L 22.86 22.86 L 2.54 "
                           "22.86 C M 7.62 7.62 L 17.78 7.62 L 17.78 17.78 L 7.62 17.78 C"
                           "</ofd:AbbreviatedData></ofd:PathObject>");
        // Even-odd leaves the inner square empty; the default nonzero rule fills it, because both
        // squares wind the same way.
        QTest::newRow("even-odd rule") << rings.arg("Rule=\"Even-Odd\"")
                                       << QList<Probe>{{40, 100, "black"}, {100, 100, "white"}};
        QTest::newRow("nonzero rule")
            << rings.arg(QString()) << QList<Probe>{{40, 100, "black"}, {100, 100, "black"}};
        // Two large arcs of radius 10.16 mm make a circle centred at pixel 100, 100 with radius
        // 80: 100, 30 is inside, the corner at 25, 25 is not.
        QTest::newRow("arc circle")
            << QStringLiteral(
                   "<ofd:PathObject ID=\"9\" Boundary=\"0 0 25.4 25.4\" Fill=\"true\" "
                   "Stroke=\"false\"><ofd:AbbreviatedData>M 2.54 12.7 A 10.16 10.16 0 1 0 22.86 "
                   "12.7 A 10.16 10.16 0 1 0 2.54 12.7 C</ofd:AbbreviatedData></ofd:PathObject>")
            << QList<Probe>{{100, 100, "black"}, {100, 30, "black"}, {25, 25, "white"}};
        // The first path fails to parse, yet the red rectangle after it must still be drawn.
        QTest::newRow("damaged object left out")
            << QStringLiteral("<ofd:PathObject ID=\"8\" Boundary=\"0 0 25.4 25.4\" Fill=\"true\">"
                              "<ofd:AbbreviatedData>M 0 0 X 5</ofd:AbbreviatedData>"
                              "</ofd:PathObject>") +
                   rect("5.08 5.08 10.16 5.08", "255 0 0", "CTM=\"0.1016 0 0 0.0508 0 0\"")
            << box;
    }

    void drawnPages()
    {
        QFETCH(QString, objects);
        QFETCH(QList<Probe>, probes);
        Package package;
        package.objects = objects;
        // The data tag names the file, with spaces turned into underscores.
        checkProbes(render(package, QString(QTest::currentDataTag()).replace(' ', '_')), probes);
    }

    // Every row draws the same horizontal line, with its look coming from DrawParams declared in
    // drawParameters.
    void drawParameters_data()
    {
        QTest::addColumn<QString>("objects");
        QTest::addColumn<QList<Probe>>("probes");
        const QString plain =
            QStringLiteral("<ofd:PathObject ID=\"9\" Boundary=\"0 0 25.4 25.4\" DrawParam=\"%1\">%2"
                           "<ofd:AbbreviatedData>M 2.54 10.16 L 22.86 10.16</ofd:AbbreviatedData>"
                           "</ofd:PathObject>");
        // DrawParam 5 gives a blue 1.27 mm line, 6 refines it with dashes.
        QTest::newRow("inherited through Relative")
            << plain.arg("6", QString())
            << QList<Probe>{
                   {30, 80, "blue"}, {50, 80, "white"}, {70, 80, "blue"}, {70, 76, "blue"}};
        QTest::newRow("own colour wins")
            << plain.arg("6", "<ofd:StrokeColor Value=\"255 0 0\"/>")
            << QList<Probe>{{30, 80, "red"}, {50, 80, "white"}, {30, 76, "red"}};
        // DrawParams 7 and 8 name each other; like the unknown ID 99 this must end in a thin black
        // line, so a probe 6 pixels above the line is white.
        QTest::newRow("loop gives defaults")
            << plain.arg("7", QString()) << QList<Probe>{{30, 80, "black"}, {30, 74, "white"}};
        QTest::newRow("missing gives defaults")
            << plain.arg("99", QString()) << QList<Probe>{{30, 80, "black"}, {30, 74, "white"}};
        // Objects wrapped in two nested PageBlocks are drawn as if they stood in the layer.
        QTest::newRow("objects in page blocks")
            << "<ofd:PageBlock ID=\"40\"><ofd:PageBlock ID=\"41\">" +
                   rect("5.08 5.08 10.16 5.08", "255 0 0", "CTM=\"0.1016 0 0 0.0508 0 0\"") +
                   "</ofd:PageBlock></ofd:PageBlock>"
            << QList<Probe>{{80, 60, "red"}, {30, 60, "white"}};
    }

    // Declares DrawParam 5 (1.27 mm blue), 6 (5 plus dashes) and the loop of 7 and 8 for every
    // row.
    void drawParameters()
    {
        QFETCH(QString, objects);
        QFETCH(QList<Probe>, probes);
        Package package;
        package.objects = objects;
        package.drawParams = QStringLiteral(
            "<ofd:DrawParam ID=\"5\" LineWidth=\"1.27\"><ofd:StrokeColor Value=\"0 0 255\"/>"
            "</ofd:DrawParam><ofd:DrawParam ID=\"6\" Relative=\"5\" DashPattern=\"2.54 2.54\"/>"
            "<ofd:DrawParam ID=\"7\" Relative=\"8\"/><ofd:DrawParam ID=\"8\" Relative=\"7\"/>");
        checkProbes(
            render(package, QStringLiteral("dp_%1").arg(QTest::currentDataTag()).replace(' ', '_')),
            probes);
    }

    // Two glyphs placed by DeltaX ("g" form too): ink where each glyph sits,
    // none in the gap between them or far from the baseline.
    void textPlacement_data()
    {
        QTest::addColumn<QString>("deltas");
        QTest::newRow("listed") << "12.7";
        QTest::newRow("repeat form") << "g 1 12.7";
    }

    // Size 7.62 mm is 60 pixels; X 2.54 and Y 15.24 put the first glyph at pixel 20 on baseline
    // 120, and a DeltaX of 12.7 mm puts the second 100 pixels further, at 120. Both rows mean the
    // same advance.
    void textPlacement()
    {
        QFETCH(QString, deltas);
        Package package;
        package.fonts =
            QStringLiteral("<ofd:Font ID=\"3\" FontName=\"宋体\" FamilyName=\"宋体\"/>");
        package.objects =
            QStringLiteral("<ofd:TextObject ID=\"9\" Boundary=\"0 0 25.4 25.4\" Font=\"3\" "
                           "Size=\"7.62\"><ofd:FillColor Value=\"0 0 0\"/><ofd:TextCode "
                           "X=\"2.54\" Y=\"15.24\" DeltaX=\"%1\">HH</ofd:TextCode>"
                           "</ofd:TextObject>")
                .arg(deltas);
        const QImage page = render(
            package, QStringLiteral("text_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
        QCOMPARE(page.size(), QSize(200, 200));
        // Baseline at y 120, cap height about 40 px; glyphs start at x 20 and 120.
        QVERIFY(inkIn(page, QRect(20, 80, 50, 40)) > 200);
        QVERIFY(inkIn(page, QRect(120, 80, 50, 40)) > 200);
        // x 75 to 114 lies between the two glyphs; the last two checks keep ink off the page below
        // the baseline and above the cap height.
        QCOMPARE(inkIn(page, QRect(75, 60, 40, 80)), 0);
        QCOMPARE(inkIn(page, QRect(0, 125, 200, 75)), 0);
        QCOMPARE(inkIn(page, QRect(0, 0, 200, 60)), 0);
    }

    // Checks how a font family is chosen: the embedded file's own family first, then the font's
    // name. The outcomes depend on fonts installed on the test machine, DejaVu from its fixed path
    // as well.
    void fontChoice()
    {
        QByteArray dejaVu = readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        QVERIFY(!dejaVu.isEmpty());
        const QString file = m_dir.filePath("font.zip");
        // One readable font and one file that is not a font, in the same zip.
        QVERIFY(writeZip(file, {{"f.ttf", dejaVu}, {"broken.ttf", "not a font"}}));
        const QByteArray bytes = readFile(file);
        imgfmt::OfdPackage package;
        // The package is opened from the zip bytes in memory; 0 is success.
        QCOMPARE(package.open(reinterpret_cast<const unsigned char*>(bytes.constData()),
                              size_t(bytes.size())),
                 0);
        imgfmt::OfdFont font;
        font.fontName = "NoSuchFace";
        font.file = "f.ttf";
        // A readable embedded file wins over an unknown FontName.
        QCOMPARE(imgfmt::ofdFontFamily(&font, package), QStringLiteral("DejaVu Sans"));
        font.file = "broken.ttf"; // falls back by name
        // An unreadable file and the unknown name NoSuchFace end in the sans fallback.
        QCOMPARE(imgfmt::ofdFontFamily(&font, package), QStringLiteral("Noto Sans CJK SC"));
        font.file.clear();
        font.fontName = QStringLiteral("宋体");
        QCOMPARE(imgfmt::ofdFontFamily(&font, package), QStringLiteral("Noto Serif CJK SC"));
        font.fontName = QStringLiteral("黑体");
        QCOMPARE(imgfmt::ofdFontFamily(&font, package), QStringLiteral("Noto Sans CJK SC"));
        font.fontName = QStringLiteral("DejaVu Serif");
        // A name that is an installed family is kept as it is.
        QCOMPARE(imgfmt::ofdFontFamily(&font, package), QStringLiteral("DejaVu Serif"));
        // No font at all gets the same sans fallback.
        QCOMPARE(imgfmt::ofdFontFamily(nullptr, package), QStringLiteral("Noto Sans CJK SC"));
    }

    // An embedded font draws the text of a page.
    void embeddedFontText()
    {
        // FontFile font_3.ttf is found through the Res BaseLoc, so the file is stored at
        // Doc_0/Res/font_3.ttf.
        Package package;
        package.fonts = QStringLiteral("<ofd:Font ID=\"3\" FontName=\"Embedded\"><ofd:FontFile>"
                                       "font_3.ttf</ofd:FontFile></ofd:Font>");
        package.extra = {
            {"Doc_0/Res/font_3.ttf", readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")}};
        package.objects = QStringLiteral(
            "<ofd:TextObject ID=\"9\" Boundary=\"2.54 2.54 20 20\" Font=\"3\" Size=\"7.62\">"
            "<ofd:TextCode X=\"0\" Y=\"12.7\">H</ofd:TextCode></ofd:TextObject>");
        // The boundary starts at 2.54 mm, so X 0 and Y 12.7 put the glyph at pixel 20 on baseline
        // 120, leaving the right half of the page bare.
        const QImage page = render(package, "embedded");
        QCOMPARE(page.size(), QSize(200, 200));
        QVERIFY(inkIn(page, QRect(20, 80, 50, 40)) > 200);
        QCOMPARE(inkIn(page, QRect(100, 0, 100, 200)), 0);
    }

    // Glyphs turned by CharDirection about their origin (pixel 100, 100)
    // and placed along ReadDirection: ink in one area, none in the others.
    void textDirections_data()
    {
        // Each glyph sits at pixel 100, 100 with a 60-pixel em; an upright H fills roughly
        // 100..160 x 55..100. Each row names the area with ink and areas, of the four halves
        // beside the origin, that must stay bare.
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("ink");
        QTest::addColumn<QList<QRect>>("blank");
        const QRect above(0, 0, 200, 95), below(0, 105, 200, 95);
        const QRect left(0, 0, 95, 200), right(105, 0, 95, 200);
        QTest::newRow("upright") << QString() << "H" << QRect(100, 55, 60, 45)
                                 << QList<QRect>{below, left};
        // Turned 90 the glyph hangs below its origin and to the right; 180 puts it left and below,
        // 270 left and above.
        QTest::newRow("turned 90") << "CharDirection=\"90\""
                                   << "H" << QRect(100, 100, 45, 60) << QList<QRect>{above, left};
        QTest::newRow("turned 180") << "CharDirection=\"180\""
                                    << "H" << QRect(40, 100, 60, 45) << QList<QRect>{above, right};
        QTest::newRow("turned 270") << "CharDirection=\"270\""
                                    << "H" << QRect(55, 40, 45, 60) << QList<QRect>{below, right};
        // Two glyphs one em (60 pixels) apart downwards, or leftwards.
        QTest::newRow("read downwards") << "ReadDirection=\"90\""
                                        << "HH" << QRect(100, 115, 60, 45) << QList<QRect>{left};
        QTest::newRow("read leftwards")
            << "ReadDirection=\"180\""
            << "HH" << QRect(40, 55, 55, 45) << QList<QRect>{below, QRect(0, 0, 30, 200)};
    }

    // No Font resource is declared, and each row still expects a drawn glyph.
    void textDirections()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, text);
        QFETCH(QRect, ink);
        QFETCH(QList<QRect>, blank);
        Package package;
        package.objects =
            QStringLiteral("<ofd:TextObject ID=\"9\" Boundary=\"0 0 25.4 25.4\" Font=\"3\" "
                           "Size=\"7.62\" %1><ofd:TextCode X=\"12.7\" Y=\"12.7\">%2"
                           "</ofd:TextCode></ofd:TextObject>")
                .arg(attributes, text);
        const QImage page = render(
            package, QStringLiteral("dir_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
        QCOMPARE(page.size(), QSize(200, 200));
        // The message shows the ink count when too little was found.
        QVERIFY2(inkIn(page, ink) > 200, qPrintable(QString::number(inkIn(page, ink))));
        for (const QRect& area : blank)
            QCOMPARE(inkIn(page, area), 0);
    }

    // Small plain text goes through the glyph cache; it lands where the
    // outlines would: two 20-pixel glyphs on the baseline at y 100, from
    // x 20 and x 60, with their alpha.
    void smallText_data()
    {
        QTest::addColumn<QString>("fill");
        QTest::addColumn<bool>("inked");
        QTest::newRow("opaque") << "<ofd:FillColor Value=\"0 0 0\"/>" << true;
        QTest::newRow("transparent") << "<ofd:FillColor Value=\"0 0 0\" Alpha=\"0\"/>" << false;
    }

    // Size 2.54 mm is 20 pixels; DeltaX 5.08 mm is 40, so the glyphs start at x 20 and 60 on
    // baseline 100.
    void smallText()
    {
        QFETCH(QString, fill);
        QFETCH(bool, inked);
        Package package;
        package.objects =
            QStringLiteral("<ofd:TextObject ID=\"9\" Boundary=\"0 0 25.4 25.4\" Font=\"3\" "
                           "Size=\"2.54\">%1<ofd:TextCode X=\"2.54\" Y=\"12.7\" "
                           "DeltaX=\"5.08\">HH</ofd:TextCode></ofd:TextObject>")
                .arg(fill);
        const QImage page = render(
            package, QStringLiteral("small_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
        QCOMPARE(page.size(), QSize(200, 200));
        // More than 40 dark pixels in each 16-pixel square means that glyph was drawn; a fill
        // alpha of 0 must leave none.
        QCOMPARE(inkIn(page, QRect(20, 84, 16, 16)) > 40, inked);
        QCOMPARE(inkIn(page, QRect(60, 84, 16, 16)) > 40, inked);
        // x 38 to 57 lies between the glyphs; the other two areas keep ink off the page below the
        // baseline and above the glyphs.
        QCOMPARE(inkIn(page, QRect(38, 80, 20, 25)), 0);
        QCOMPARE(inkIn(page, QRect(0, 103, 200, 97)), 0);
        QCOMPARE(inkIn(page, QRect(0, 0, 200, 80)), 0);
    }

    // CGTransform maps "." to the glyph of "H" in the embedded font; with
    // no embedded font the characters are drawn.
    void glyphMapping_data()
    {
        QTest::addColumn<bool>("embedded");
        QTest::newRow("embedded font") << true;
        QTest::newRow("installed font") << false;
    }

    // The CGTransform maps code 0, one character, to one glyph; its index is that of "H" in DejaVu
    // Sans. The font file is stored in both rows but only the embedded row names it.
    void glyphMapping()
    {
        QFETCH(bool, embedded);
        const QByteArray dejaVu = readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        QVERIFY(!dejaVu.isEmpty());
        // The pixel size only serves to load the face; the glyph index does not depend on it.
        const QVector<quint32> h = QRawFont(dejaVu, 100).glyphIndexesForString("H");
        QCOMPARE(h.size(), 1);
        Package package;
        package.fonts = embedded ? QStringLiteral("<ofd:Font ID=\"3\" FontName=\"Embedded\">"
                                                  "<ofd:FontFile>font_3.ttf</ofd:FontFile>"
                                                  "</ofd:Font>")
                                 : QStringLiteral("<ofd:Font ID=\"3\" FontName=\"DejaVu Sans\"/>");
        package.extra = {{"Doc_0/Res/font_3.ttf", dejaVu}};
        package.objects =
            QStringLiteral("<ofd:TextObject ID=\"9\" Boundary=\"0 0 25.4 25.4\" Font=\"3\" "
                           "Size=\"7.62\"><ofd:CGTransform CodePosition=\"0\" CodeCount=\"1\" "
                           "GlyphCount=\"1\"><ofd:Glyphs>%1</ofd:Glyphs></ofd:CGTransform>"
                           "<ofd:TextCode X=\"2.54\" Y=\"12.7\">.</ofd:TextCode>"
                           "</ofd:TextObject>")
                .arg(h.first());
        const QImage page = render(package, embedded ? "glyphs_embedded" : "glyphs_installed");
        QCOMPARE(page.size(), QSize(200, 200));
        const int ink = inkIn(page, page.rect());
        // An H leaves over 400 dark pixels; the installed row draws the "." itself, a small dot of
        // 11 to 199.
        QVERIFY2(embedded ? ink > 400 : (ink > 10 && ink < 200), qPrintable(QString::number(ink)));
    }

    // Annotation appearances and seal pictures over the page; hidden
    // annotations and seals without a picture leave it as it is.
    void annotationsAndSeals_data()
    {
        // Every row must end with the same red box, either drawn by the annotation or seal, or
        // already on the page and left alone.
        QTest::addColumn<QString>("objects");
        QTest::addColumn<QString>("annotations");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QByteArray>("signedValue");
        const QString box = "5.08 5.08 10.16 5.08";
        const QString redBox = rect(box, "255 0 0", "CTM=\"0.1016 0 0 0.0508 0 0\"");
        const QString blueBox = rect(box, "0 0 255", "CTM=\"0.1016 0 0 0.0508 0 0\"");
        // The appearance's own rectangle is 10.16 x 5.08 mm at 0, 0, so it lands on the box only
        // if drawn relative to the appearance Boundary.
        auto annot = [](const QString& attributes, const QString& boundary, const QString& fill) {
            return QStringLiteral("<ofd:Annot ID=\"50\" Type=\"Highlight\" %1><ofd:Appearance "
                                  "Boundary=\"%2\">%3</ofd:Appearance></ofd:Annot>")
                .arg(attributes, boundary,
                     rect("0 0 10.16 5.08", fill, "CTM=\"0.1016 0 0 0.0508 0 0\""));
        };
        QTest::newRow("annotation appearance")
            << QString() << annot(QString(), box, "255 0 0") << QString() << QByteArray();
        // The page's blue box under it must be covered by the red annotation.
        QTest::newRow("annotation over the page")
            << blueBox << annot(QString(), box, "255 0 0") << QString() << QByteArray();
        // The red page box must stay red: a hidden or NoView annotation draws nothing.
        QTest::newRow("hidden annotation")
            << redBox << annot("Visible=\"false\"", box, "0 0 255") << QString() << QByteArray();
        QTest::newRow("annotation not for viewing")
            << redBox << annot("NoView=\"true\"", box, "0 0 255") << QString() << QByteArray();
        // 80 x 40 pixels at 200 dpi is 10.16 x 5.08 mm, the size of the box the seal covers.
        QImage red(80, 40, QImage::Format_RGB888);
        red.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
        // The PNG goes in as the signed value while the seal file holds no picture.
        QTest::newRow("seal picture") << QString() << QString() << box << png;
        Package stampPage; // the seal as an OFD whose page shows the red box
        stampPage.objects = redBox;
        // The seal is a whole OFD whose 25.4 mm page is stretched over a page-sized stamp box, so
        // its red box lands in the same place.
        const QString stampFile = writePackage(stampPage, "stamp_page");
        QTest::newRow("seal as an OFD page")
            << QString() << QString() << "0 0 25.4 25.4" << readFile(stampFile);
        // A signed value holding no picture must leave the page's own red box as it was.
        QTest::newRow("seal without a picture")
            << redBox << QString() << box << QByteArray("0\x82\x01\x00 signature data");
    }

    void annotationsAndSeals()
    {
        QFETCH(QString, objects);
        QFETCH(QString, annotations);
        QFETCH(QString, stamp);
        QFETCH(QByteArray, signedValue);
        Package package;
        package.objects = objects;
        package.annotations = annotations;
        package.stamp = stamp;
        package.sealFile = QByteArray("0\x82\x02\x00 seal data, no picture");
        package.signedValue = signedValue;
        int rc = -1;
        const QImage page =
            render(package,
                   QStringLiteral("annot_%1").arg(QTest::currentDataTag()).replace(' ', '_'), &rc);
        // Every row must load without error.
        QCOMPARE(rc, 0);
        checkProbes(page, {{80, 60, "red"},
                           {30, 60, "white"},
                           {130, 60, "white"},
                           {80, 90, "white"},
                           {80, 30, "white"}});
    }

    // The command-line tool draws text too, with no display and no
    // platform named for it.
    void toolDrawsText()
    {
        // The tool is looked up in the folder named by TALOMA_BIN_DIR.
        const QString tool = qEnvironmentVariable("TALOMA_BIN_DIR") + "/taloma-img";
        QVERIFY2(QFile::exists(tool), qPrintable(tool));
        Package package;
        package.objects = QStringLiteral(
            "<ofd:TextObject ID=\"9\" Boundary=\"0 0 25.4 25.4\" Font=\"3\" Size=\"7.62\">"
            "<ofd:TextCode X=\"2.54\" Y=\"15.24\">HH</ofd:TextCode></ofd:TextObject>");
        const QString file = writePackage(package, "tool_text");
        const QString out = m_dir.filePath("tool_text.png");
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removing these makes the tool run with no display and no platform plugin named for it.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(name);
        process.setProcessEnvironment(environment);
        process.start(tool, {"convert", file, out});
        // The tool gets up to 60 seconds; its error output is shown if it fails.
        QVERIFY(process.waitForFinished(60000));
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        const QImage page(out);
        // The converted page is 200 x 200 with the two H glyphs from x 20 on baseline 120, as in
        // textPlacement.
        QCOMPARE(page.size(), QSize(200, 200));
        QVERIFY(inkIn(page, QRect(20, 80, 50, 40)) > 200);
        QCOMPARE(inkIn(page, QRect(0, 125, 200, 75)), 0);
    }

    // Background template, then the page, then the foreground template.
    void templateOrder()
    {
        // Background fills the page red, the page's blue covers the left half, the foreground's
        // green covers the top 5.08 mm (40 pixels).
        Package package;
        package.background = rect("0 0 25.4 25.4", "255 0 0", "CTM=\"0.254 0 0 0.254 0 0\"");
        package.objects = rect("0 0 12.7 25.4", "0 0 255", "CTM=\"0.127 0 0 0.254 0 0\"");
        package.foreground = rect("0 0 25.4 5.08", "0 255 0", "CTM=\"0.254 0 0 0.0508 0 0\"");
        const QImage page = render(package, "templates");
        QCOMPARE(page.size(), QSize(200, 200));
        // Colours are compared exactly: each probe lies well inside one flat area.
        QCOMPARE(page.pixelColor(150, 100), QColor(255, 0, 0)); // background only
        QCOMPARE(page.pixelColor(50, 100), QColor(0, 0, 255));  // page over background
        QCOMPARE(page.pixelColor(50, 20), QColor(0, 255, 0));   // foreground over page
        QCOMPARE(page.pixelColor(150, 20), QColor(0, 255, 0));
    }

    // Damaged or unknown parts are left out and the rest drawn; a page that
    // has parts but none that can be drawn is an error, not a blank page.
    // Composite graphic units, colour spaces and palettes, layers and clip
    // areas. The red rectangle spans pixels 40..120 x 40..80 as in
    // drawnPages.
    void structuredPages_data()
    {
        QTest::addColumn<QString>("objects");
        QTest::addColumn<QString>("resources");
        QTest::addColumn<QString>("commonData");
        QTest::addColumn<QList<Probe>>("probes");
        // Pixels 40..120 x 40..80, as in drawnPages.
        const QList<Probe> box = {{80, 60, "red"},
                                  {30, 60, "white"},
                                  {130, 60, "white"},
                                  {80, 90, "white"},
                                  {80, 30, "white"}};
        auto units = [](const QString& content) {
            return QStringLiteral("<ofd:CompositeGraphicUnits>%1</ofd:CompositeGraphicUnits>")
                .arg(content);
        };
        // A unit declared 10 x 10; its content is spliced raw, so it may itself hold composite
        // objects.
        auto unit = [](const char* id, const QString& content) {
            return QStringLiteral("<ofd:CompositeGraphicUnit ID=\"%1\" Width=\"10\" "
                                  "Height=\"10\"><ofd:Content>%2</ofd:Content>"
                                  "</ofd:CompositeGraphicUnit>")
                .arg(QLatin1String(id), content);
        };
        // Every composite object has ID 71; the unit it draws is chosen by ResourceID.
        auto composite = [](const char* id, const char* boundary, const char* ctm) {
            return QStringLiteral("<ofd:CompositeObject ID=\"71\" Boundary=\"%1\" CTM=\"%2\" "
                                  "ResourceID=\"%3\"/>")
                .arg(QLatin1String(boundary), QLatin1String(ctm), QLatin1String(id));
        };
        // A 10 mm square unit, placed over 10.16 x 5.08 mm at 5.08, 5.08.
        const QString redUnit = unit("70", rect("0 0 10 10", "255 0 0", "CTM=\"0.1 0 0 0.1 0 0\""));
        // The unit's rectangle is scaled by 0.1 to fill its 10 mm; the composite's CTM of 1.016 by
        // 0.508 makes that 10.16 x 5.08 mm at 5.08, 5.08, the red box.
        const QString placed = composite("70", "5.08 5.08 20 20", "1.016 0 0 0.508 0 0");
        QTest::newRow("composite unit") << placed << units(redUnit) << QString() << box;
        // Unit 72 sits at 2.54 mm and draws unit 70 a further 2.54 mm in, 5.08 in total, giving
        // the same box.
        QTest::newRow("unit inside a unit")
            << composite("72", "2.54 2.54 20 20", "1 0 0 1 0 0")
            << units(redUnit +
                     unit("72", composite("70", "2.54 2.54 20 20", "1.016 0 0 0.508 0 0")))
            << QString() << box;
        // Unit 70 draws its rectangle and then names itself; the rectangle must still appear and
        // the repetition end.
        QTest::newRow("unit naming itself ends")
            << placed
            << units(unit("70", rect("0 0 10 10", "255 0 0", "CTM=\"0.1 0 0 0.1 0 0\"") +
                                    composite("70", "0 0 10 10", "1 0 0 1 0 0")))
            << QString() << box;
        // An 80 x 40 image in the unit draws at 200 dpi once placed.
        QTest::newRow("image in a unit")
            << placed
            << units(unit("70", "<ofd:ImageObject ID=\"73\" Boundary=\"0 0 10 10\" CTM=\"10 0 0 "
                                "10 0 0\" ResourceID=\"74\"/>")) +
                   "<ofd:MultiMedias><ofd:MultiMedia ID=\"74\" Type=\"Image\"><ofd:MediaFile>"
                   "red.png</ofd:MediaFile></ofd:MultiMedia></ofd:MultiMedias>"
            << QString() << box;
        auto filled = [](const QString& fill, const QString& attributes = QString()) {
            return QStringLiteral("<ofd:PathObject ID=\"9\" Boundary=\"5.08 5.08 10.16 5.08\" "
                                  "Fill=\"true\" Stroke=\"false\" CTM=\"0.1016 0 0 0.0508 0 "
                                  "0\" %2>%1<ofd:AbbreviatedData>M 0 0 L 100 0 L 100 100 L 0 100 "
                                  "C</ofd:AbbreviatedData></ofd:PathObject>")
                .arg(fill, attributes);
        };
        // Space 80 is RGB with a palette where index 1 is red, 81 grey of 4 bits, 82 CMYK of 16
        // bits.
        const QString spaces = QStringLiteral(
            "<ofd:ColorSpaces><ofd:ColorSpace ID=\"80\" Type=\"RGB\"><ofd:Palette><ofd:CV>0 0 "
            "255</ofd:CV><ofd:CV>255 0 0</ofd:CV></ofd:Palette></ofd:ColorSpace><ofd:ColorSpace "
            "ID=\"81\" Type=\"GRAY\" BitsPerComponent=\"4\"/><ofd:ColorSpace ID=\"82\" "
            "Type=\"CMYK\" BitsPerComponent=\"16\"/></ofd:ColorSpaces>");
        QTest::newRow("palette entry") << filled("<ofd:FillColor ColorSpace=\"80\" Index=\"1\"/>")
                                       << spaces << QString() << box;
        // In a 4-bit space 8 means 8/15 of full, 136 on each channel, which is #888888.
        QTest::newRow("grey space of 4 bits")
            << filled("<ofd:FillColor ColorSpace=\"81\" Value=\"8\"/>") << spaces << QString()
            << QList<Probe>{{80, 60, "#888888"}, {30, 60, "white"}};
        // 65535 is full in 16 bits, so 0 65535 65535 0 is the same red as 0 255 255 0 in 8.
        QTest::newRow("cmyk space of 16 bits")
            << filled("<ofd:FillColor ColorSpace=\"82\" Value=\"0 65535 65535 0\"/>") << spaces
            << QString() << box;
        // DefaultCS makes a Value without a ColorSpace mean 4-bit grey, so 8 again gives #888888.
        QTest::newRow("default space") << filled("<ofd:FillColor Value=\"8\"/>") << spaces
                                       << QStringLiteral("<ofd:DefaultCS>81</ofd:DefaultCS>")
                                       << QList<Probe>{{80, 60, "#888888"}, {30, 60, "white"}};
        // DrawParam 90, declared in structuredPages, fills with palette entry 1 of space 80, red.
        QTest::newRow("palette colour of a DrawParam")
            << filled(QString(), "DrawParam=\"90\"") << spaces << QString() << box;
        // The palette has no entry 7; the box comes out black.
        QTest::newRow("missing palette entry")
            << filled("<ofd:FillColor ColorSpace=\"80\" Index=\"7\"/>") << spaces << QString()
            << QList<Probe>{{80, 60, "black"}, {30, 60, "white"}};
        // The string closes the first layer and opens a second whose DrawParam 90 colours an
        // object that has no FillColor of its own.
        QTest::newRow("layer's DrawParam")
            << "</ofd:Layer><ofd:Layer ID=\"3\" DrawParam=\"90\">" + filled(QString()) << spaces
            << QString() << box;
        // The red box sits in the body layer and a blue one under the same box in a background
        // layer written after it; red must be seen, so the background layer is drawn first.
        QTest::newRow("background layer drawn first")
            << filled("<ofd:FillColor Value=\"255 0 0\"/>") +
                   "</ofd:Layer><ofd:Layer ID=\"3\" Type=\"Background\">" +
                   filled("<ofd:FillColor Value=\"0 0 255\"/>")
            << QString() << QString() << box;
        // A square of 50.8 units drawn at half size covers the page; the
        // clip area is in those units.
        auto clipped = [](const QString& area, const QString& path) {
            // CTM 0.5 draws the 50.8-unit square at 25.4 mm, the whole page; clip coordinates are
            // in the same units, so 25.4 of them is 12.7 mm, 100 pixels.
            return QStringLiteral(
                       "<ofd:PathObject ID=\"9\" Boundary=\"0 0 25.4 25.4\" CTM=\"0.5 0 0 0.5 0 "
                       "0\" Fill=\"true\" Stroke=\"false\"><ofd:FillColor Value=\"255 0 0\"/>"
                       "<ofd:Clips><ofd:Clip><ofd:Area %1>%2</ofd:Area></ofd:Clip></ofd:Clips>"
                       "<ofd:AbbreviatedData>M 0 0 L 50.8 0 L 50.8 50.8 L 0 50.8 C"
                       "</ofd:AbbreviatedData></ofd:PathObject>")
                .arg(area, path);
        };
        const QString square =
            QStringLiteral("<ofd:Path Boundary=\"0 0 25.4 25.4\" %1><ofd:AbbreviatedData>M 0 0 L "
                           "25.4 0 L 25.4 25.4 L 0 25.4 C</ofd:AbbreviatedData></ofd:Path>");
        // The 25.4-unit clip square keeps pixels 0..100 in both directions.
        QTest::newRow("clip in the object's space")
            << clipped(QString(), square.arg(QString())) << QString() << QString()
            << QList<Probe>{{50, 50, "red"}, {150, 50, "white"}, {50, 150, "white"}};
        // Moved 25.4 units to the right, the clip keeps the top right quarter instead.
        QTest::newRow("clip area moved by its CTM")
            << clipped("CTM=\"1 0 0 1 25.4 0\"", square.arg(QString())) << QString() << QString()
            << QList<Probe>{{50, 50, "white"}, {150, 50, "red"}, {150, 150, "white"}};
        // Scaled twice in y, the clip keeps the whole left half.
        QTest::newRow("clip path scaled by its CTM")
            << clipped(QString(), square.arg("CTM=\"1 0 0 2 0 0\"")) << QString() << QString()
            << QList<Probe>{{50, 50, "red"}, {50, 150, "red"}, {150, 50, "white"}};
        // A 40 mm "I" from x 0: its stem is red, the rest of the page white.
        QTest::newRow("text clip area")
            << clipped(QString(), "<ofd:Text Boundary=\"0 0 25.4 25.4\" Font=\"3\" "
                                  "Size=\"80\"><ofd:TextCode X=\"0\" Y=\"60\">I</ofd:TextCode>"
                                  "</ofd:Text>")
            << QString() << QString() << QList<Probe>{{150, 100, "white"}, {190, 20, "white"}};
    }

    // DrawParam 90 and red.png are put into every row's package, whether the row uses them or not.
    void structuredPages()
    {
        QFETCH(QString, objects);
        QFETCH(QString, resources);
        QFETCH(QString, commonData);
        QFETCH(QList<Probe>, probes);
        Package package;
        package.objects = objects;
        package.resources = resources;
        package.commonData = commonData;
        package.drawParams =
            QStringLiteral("<ofd:DrawParam ID=\"90\"><ofd:FillColor ColorSpace=\"80\" Index=\"1\"/>"
                           "</ofd:DrawParam>");
        // 80 x 40 red pixels, the size of the box, stored as Doc_0/Res/red.png for the
        // image-in-a-unit row.
        QImage red(80, 40, QImage::Format_RGB888);
        red.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
        package.extra.append({"Doc_0/Res/red.png", png});
        int rc = -1;
        const QImage page = render(
            package, QStringLiteral("st_%1").arg(QTest::currentDataTag()).replace(' ', '_'), &rc);
        QCOMPARE(rc, 0);
        checkProbes(page, probes);
        if (QByteArray(QTest::currentDataTag()) == "text clip area") {
            // Some ink (the stem), far from all of it.
            const int ink = inkIn(page.convertToFormat(QImage::Format_Grayscale8), page.rect());
            // A stem covers more than 500 of the 40000 pixels but far from all of them; a page
            // filled red, or a clip that failed, falls outside.
            QVERIFY2(ink > 500 && ink < 20000, qPrintable(QString::number(ink)));
        }
    }

    // rc 0 where something on the page can still be drawn; XM_FILE_DATA_ERROR when all of the
    // page's parts fail.
    void damagedParts_data()
    {
        QTest::addColumn<QString>("objects");
        QTest::addColumn<QString>("background");
        QTest::addColumn<int>("rc");
        const QString good =
            rect("5.08 5.08 10.16 5.08", "255 0 0", "CTM=\"0.1016 0 0 0.0508 0 0\"");
        // ResourceID 77 is not declared anywhere in the package.
        const QString missingImage = QStringLiteral(
            "<ofd:ImageObject ID=\"7\" Boundary=\"0 0 25.4 25.4\" CTM=\"25.4 0 0 25.4 0 0\" "
            "ResourceID=\"77\"/>");
        // The Boundary holds a non-number.
        const QString badImage =
            QStringLiteral("<ofd:ImageObject ID=\"7\" Boundary=\"0 0 x 25.4\" ResourceID=\"77\"/>");
        // No composite graphic units are declared, so ResourceID 1 names nothing.
        const QString composite =
            QStringLiteral("<ofd:CompositeObject ID=\"7\" Boundary=\"0 0 5 5\" ResourceID=\"1\"/>");
        // The path data begins with L, with no starting point.
        const QString badPath = QStringLiteral(
            "<ofd:PathObject ID=\"8\" Boundary=\"0 0 25.4 25.4\"><ofd:AbbreviatedData>L 1"
            "</ofd:AbbreviatedData></ofd:PathObject>");
        QTest::newRow("missing image beside a path") << missingImage + good << QString() << 0;
        QTest::newRow("damaged image beside a path") << badImage + good << QString() << 0;
        QTest::newRow("unknown object beside a path") << composite + good << QString() << 0;
        QTest::newRow("only a missing image")
            << missingImage << QString() << int(XM_FILE_DATA_ERROR);
        QTest::newRow("only a damaged path") << badPath << QString() << int(XM_FILE_DATA_ERROR);
        QTest::newRow("only an unknown object")
            << composite << QString() << int(XM_FILE_DATA_ERROR);
        // The page's own path fails but the background template's red box is drawn, so the page
        // loads.
        QTest::newRow("damaged page, good template") << badPath << good << 0;
    }

    // Loads page 0 directly, then asks the reader for page information alone; both must report the
    // same result.
    void damagedParts()
    {
        QFETCH(QString, objects);
        QFETCH(QString, background);
        QFETCH(int, rc);
        Package package;
        package.objects = objects;
        package.background = background;
        const QString file = writePackage(
            package, QString("damaged_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
        QVERIFY(!file.isEmpty());
        int got = -1;
        xm::ImagePtr page = loadPage(file, 0, &got);
        QCOMPARE(got, rc);
        if (rc == 0)
            checkProbes(toRgba(page.get()), {{80, 60, "red"}, {30, 60, "white"}});
        // The page information agrees with the page.
        XMImgReader reader = nullptr;
        QCOMPARE(XMImgFmt_OpenImageReader(file.toUtf8().constData(), 0, &reader), 0);
        XMImgFmtPageInfo info{};
        // Only page information is requested here (no image out), and it must agree with the page
        // load.
        QCOMPARE(XMImgFmt_LoadImageFromReader(reader, 0, &info, 0, 0, nullptr), rc);
        XMImgFmt_CloseImageReader(reader);
    }

    // Pages this layer writes read back as the images written, type and
    // resolution kept.
    void ownFilesUnchanged_data()
    {
        // The values the page information reports as its type for these rows.
        QTest::addColumn<uint32_t>("type");
        QTest::newRow("black and white") << 1u;
        QTest::newRow("grey") << 2u;
    }

    // Writes one page with this layer's own writer at 300 dpi and reads it back.
    void ownFilesUnchanged()
    {
        QFETCH(uint32_t, type);
        // Black and white comes from Fixtures::makeImage; grey is a 120 x 80 test card turned into
        // 8-bit grey.
        xm::ImagePtr written = type == 1 ? Fixtures::makeImage(type, 120, 80, 7)
                                         : Fixtures::fromQImage(testCard(120, 80).convertToFormat(
                                               QImage::Format_Grayscale8));
        XMBase_SetImageDpi(written.get(), 300, 300);
        const QString file = m_dir.filePath(QStringLiteral("own_%1.ofd").arg(type));
        XMImgWriter writer = nullptr;
        QCOMPARE(XMImgFmt_OpenImageWriter(file.toUtf8().constData(), 0, &writer), 0);
        QCOMPARE(XMImgFmt_SaveImageToWriter(writer, written.get(), nullptr), 0);
        QCOMPARE(XMImgFmt_CloseImageWriter(writer), 0);
        int rc = -1;
        XMImgFmtPageInfo info{};
        xm::ImagePtr read = loadPage(file, 0, &rc, &info);
        QCOMPARE(rc, 0);
        QCOMPARE(info.type, type);
        QCOMPARE(info.xDpi, 300u);
        // Black and white pages are stored losslessly, grey ones as JPEG.
        if (type == 1)
            QVERIFY(Fixtures::samePixels(read.get(), written.get()));
        else
            QVERIFY(compare(toRgba(read.get()), toRgba(written.get())).mean < 4);
    }

    // JBIG2 images, file form or bare stream, decode to 1-bit pages; alone
    // on the page they are the page itself, beside a path they are drawn.
    void jbig2Images_data()
    {
        // The file form is given without a Format under either name; the bare streams name their
        // format as JBIG2 or JB2.
        QTest::addColumn<bool>("fileForm");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withPath");
        QTest::newRow("file form") << true << QString() << "img.jb2" << false;
        QTest::newRow("file form, neutral name") << true << QString() << "img.dat" << false;
        QTest::newRow("embedded stream") << false << "JBIG2"
                                         << "img.dat" << false;
        QTest::newRow("beside a path") << false << "JB2"
                                       << "img.dat" << true;
    }

    void jbig2Images()
    {
        QFETCH(bool, fileForm);
        QFETCH(QString, format);
        QFETCH(QString, name);
        QFETCH(bool, withPath);
        const QByteArray mmr = mmrTestBitmap(m_dir.filePath("g4.tif"));
        QVERIFY(!mmr.isEmpty());
        // 64 x 32 pixels at 200 dpi.
        const QString box = "0 0 8.128 4.064";
        // Built by hand: the Res file has no BaseLoc, so the media file is stored straight under
        // Doc_0.
        QList<QPair<QString, QByteArray>> entries{
            {"OFD.xml",
             xml(QStringLiteral("<ofd:OFD %1 Version=\"1.0\"><ofd:DocBody><ofd:DocRoot>"
                                "Doc_0/Document.xml</ofd:DocRoot></ofd:DocBody></ofd:OFD>")
                     .arg(kNs))},
            {"Doc_0/Document.xml",
             xml(QStringLiteral("<ofd:Document %1><ofd:CommonData><ofd:PageArea><ofd:PhysicalBox>"
                                "%2</ofd:PhysicalBox></ofd:PageArea><ofd:DocumentRes>Res.xml"
                                "</ofd:DocumentRes></ofd:CommonData><ofd:Pages><ofd:Page "
                                "ID=\"1\" BaseLoc=\"Page.xml\"/></ofd:Pages></ofd:Document>")
                     .arg(kNs, box))},
            {"Doc_0/Res.xml",
             xml(QStringLiteral("<ofd:Res %1><ofd:MultiMedias><ofd:MultiMedia ID=\"5\" "
                                "Type=\"Image\" Format=\"%2\"><ofd:MediaFile>%3</ofd:MediaFile>"
                                "</ofd:MultiMedia></ofd:MultiMedias></ofd:Res>")
                     .arg(kNs, format, name))},
            {"Doc_0/Page.xml",
             Package::page(QString(),
                           QStringLiteral("<ofd:ImageObject ID=\"6\" Boundary=\"%1\" "
                                          "CTM=\"8.128 0 0 4.064 0 0\" ResourceID=\"5\"/>")
                                   .arg(box) +
                               (withPath ? rect("0 0 1.016 1.016", "255 0 0",
                                                "CTM=\"0.01016 0 0 0.01016 0 0\"")
                                         : QString()))},
            {"Doc_0/" + name, jbig2TestImage(mmr, fileForm)}};
        const QString file =
            m_dir.filePath(QString("jbig2_%1.ofd").arg(QTest::currentDataTag()).replace(' ', '_'));
        QVERIFY(writeZip(file, entries));
        int rc = -1;
        XMImgFmtPageInfo info{};
        xm::ImagePtr page = loadPage(file, 0, &rc, &info);
        QCOMPARE(rc, 0);
        QCOMPARE(info.width, 64u);
        QCOMPARE(info.height, 32u);
        // Alone the image is the page, 1-bit; beside a path the page is composed in colour and
        // reports type 4.
        QCOMPARE(info.type, withPath ? 4u : 1u);
        const QImage shown = toRgba(page.get());
        QCOMPARE(shown.size(), QSize(64, 32));
        // The black area of the bitmap is x 16..47, y 8..23; these probes hit its inside, its
        // corners and the first white pixel past each edge.
        QCOMPARE(shown.pixelColor(30, 15), QColor(0, 0, 0));
        QCOMPARE(shown.pixelColor(16, 8), QColor(0, 0, 0));
        QCOMPARE(shown.pixelColor(47, 23), QColor(0, 0, 0));
        QCOMPARE(shown.pixelColor(15, 15), QColor(255, 255, 255));
        QCOMPARE(shown.pixelColor(48, 15), QColor(255, 255, 255));
        QCOMPARE(shown.pixelColor(30, 24), QColor(255, 255, 255));
        // Pixel 4, 4 is under the red square in the path row and white otherwise.
        if (withPath)
            QCOMPARE(shown.pixelColor(4, 4), QColor(255, 0, 0));
        else
            QCOMPARE(shown.pixelColor(4, 4), QColor(255, 255, 255));
    }

    // A damaged JBIG2 image is a damaged part, not a crash.
    void damagedJbig2()
    {
        // The scratch file name differs from jbig2Images'.
        const QByteArray mmr = mmrTestBitmap(m_dir.filePath("g4b.tif"));
        const QByteArray good = jbig2TestImage(mmr, true);
        // Cuts after the ID string and header byte (9), inside the first segment (20), inside the
        // second (40), and before the end-of-file segment; each may decode or fail as damaged, but
        // must return.
        for (int cut : {9, 20, 40, good.size() - 8}) {
            xm::ImagePtr image;
            const int rc = imgfmt::decodeJbig2(
                reinterpret_cast<const unsigned char*>(good.constData()), size_t(cut), image);
            QVERIFY2(rc == XM_FILE_DATA_ERROR || rc == XM_OK, qPrintable(QString::number(cut)));
        }
        xm::ImagePtr image;
        // Eight bytes that are no JBIG2 data must be reported as damaged.
        QCOMPARE(imgfmt::decodeJbig2(reinterpret_cast<const unsigned char*>("garbage!"), 8, image),
                 int(XM_FILE_DATA_ERROR));
        // A page that claims 2^31 x 2^31 pixels.
        QByteArray huge = good;
        // The first segment starts after the 13-byte file header and its header is 11 bytes long,
        // so offset 24 is the page width, followed by the height.
        huge.replace(13 + 11, 8, be32(0x7fffffff) + be32(0x7fffffff));
        QVERIFY(imgfmt::decodeJbig2(reinterpret_cast<const unsigned char*>(huge.constData()),
                                    size_t(huge.size()), image) != XM_OK);
    }
};

// Runs the test object; the moc include provides the meta-object code for the Q_OBJECT class
// defined in this file.
TALOMA_TEST_MAIN(TestImgFmtOfdRender)
#include "tst_imgfmt_ofdrender.moc"
