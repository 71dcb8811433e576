// Multi-page TIFF, PDF and OFD documents, and the invisible text layer of
// xm::DocumentWriter, judged by qpdf, Poppler, libtiff's tools, ImageMagick,
// unzip and xmllint.
#include "Peers.h"
#include "TestMain.h"
#include "WriteFixtures.h"
#include "XMImgFmt.h"
#include "XMImgFmtDocument.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct PageSpec
{
    // Pixel type, size and resolution of one test page; a dpi of 0 stands for no resolution.
    uint32_t type, width, height, dpi;
};

// Pages of every kind: 1-bit (G4), grey, colour without resolution (200 dpi
// assumed) and RGBA (alpha laid over white).
const PageSpec kPages[] = {
    {1, 850, 1100, 100}, {2, 600, 400, 200}, {4, 400, 300, 0}, {6, 300, 300, 150}};

// unzip -p writes the entry's bytes to standard output, which is returned.
QByteArray unzipEntry(const QString& zip, const QString& entry)
{
    return Peers::run("unzip", {"-p", zip, entry}).out;
}

struct XmlFacts
{
    // Every ID value in document order; duplicates are kept so the caller can detect them.
    QStringList ids;
    // Starts true and is cleared by the first start element outside the ofd prefix or namespace.
    bool allPrefixed = true;
    QString error;
};

// Every element must be ofd:-prefixed in the OFD namespace; collects ID attributes.
XmlFacts inspectXml(const QByteArray& xml)
{
    // Only start elements are examined; text, end elements and the attributes of other elements
    // are not.
    XmlFacts facts;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.prefix() != QLatin1String("ofd") ||
            reader.namespaceUri() != QLatin1String("http://www.ofdspec.org/2016"))
            facts.allPrefixed = false;
        if (reader.attributes().hasAttribute("ID"))
            facts.ids << reader.attributes().value("ID").toString();
    }
    // A parse error stops the loop early, so ids may be incomplete when error is set.
    if (reader.hasError())
        facts.error = reader.errorString();
    return facts;
}

} // namespace

class TestImgFmtWriteDocuments : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Pages come back in the order of kPages, so index i of the result always matches kPages[i].
    std::vector<xm::ImagePtr> makePages()
    {
        std::vector<xm::ImagePtr> pages;
        for (const PageSpec& p : kPages)
            pages.push_back(WriteFixtures::smoothPage(p.type, p.width, p.height));
        for (size_t i = 0; i < pages.size(); ++i)
            XMBase_SetImageDpi(pages[i].get(), kPages[i].dpi, kPages[i].dpi);
        return pages;
    }

    // Stops at the first page the writer refuses but still closes it, then returns that page's
    // error, or the close result when every page succeeded.
    int writeAll(const QString& file, uint32_t type, const std::vector<xm::ImagePtr>& pages,
                 const ImageSaveInfo* info)
    {
        XMImgWriter writer = nullptr;
        int rc = XMImgFmt_OpenImageWriter(file.toUtf8().constData(), type, &writer);
        if (rc != XM_OK)
            return rc;
        for (const auto& page : pages)
            if ((rc = XMImgFmt_SaveImageToWriter(writer, page.get(), info)) != XM_OK)
                break;
        const int closed = XMImgFmt_CloseImageWriter(writer);
        return rc != XM_OK ? rc : closed;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void pdfPagesOpenInPeers()
    {
        REQUIRE_PEER("qpdf");
        REQUIRE_PEER("pdfinfo");
        REQUIRE_PEER("pdfimages");
        const auto pages = makePages();
        const QString file = path("pages.pdf");
        const ImageSaveInfo info{90, 5, 0};
        QCOMPARE(writeAll(file, 0, pages, &info), int(XM_OK));

        const Peers::Result check = Peers::run("qpdf", {"--check", file});
        QVERIFY2(check.exitCode == 0, check.out + check.err);
        const QString report = Peers::run("pdfinfo", {"-f", "1", "-l", "4", file}).out;
        QVERIFY2(report.contains(QRegularExpression("Pages:\\s+4\\n")), qPrintable(report));
        for (int i = 0; i < 4; ++i) {
            const PageSpec& p = kPages[i];
            // Page size in points is pixels * 72 / dpi: 850 x 1100 at 100 dpi gives 612 x 792, and
            // the colour page, 400 x 300 at the assumed 200 dpi, gives 144 x 108.
            const double dpi = p.dpi ? p.dpi : 200;
            const QString w = QString::number(p.width * 72.0 / dpi, 'g', 6);
            const QString h = QString::number(p.height * 72.0 / dpi, 'g', 6);
            const QString line = QString("Page\\s+%1 size:\\s+%2 x %3 pts").arg(i + 1).arg(w, h);
            QVERIFY2(report.contains(QRegularExpression(line)), qPrintable(line + "\n" + report));
        }
        // The 1-bit page is CCITT, the others DCT.
        const QString images = Peers::run("pdfimages", {"-list", file}).out;
        // pdfimages -list prints two header lines, dropped here, and blank lines are filtered out,
        // leaving one row per image.
        const QStringList rows = images.split('\n').mid(2).filter(QRegularExpression("\\S"));
        QCOMPARE(rows.size(), 4);
        QVERIFY2(rows[0].contains(" ccitt "), qPrintable(images));
        for (int i = 1; i < 4; ++i)
            QVERIFY2(rows[i].contains(" jpeg "), qPrintable(images));
    }

    void pdfPagesRenderLikeTheirSource()
    {
        REQUIRE_PEER("pdftoppm");
        const auto pages = makePages();
        const QString file = path("render.pdf");
        const ImageSaveInfo info{95, 5, 0};
        QCOMPARE(writeAll(file, 0, pages, &info), int(XM_OK));
        for (int i = 0; i < 4; ++i) {
            // Rendering at the page's own resolution makes the rendered size equal the source
            // pixel size, which the next check relies on.
            const int dpi = kPages[i].dpi ? int(kPages[i].dpi) : 200;
            QSize size;
            const QByteArray rendered = Peers::renderPdfPage(file, i + 1, dpi, &size);
            QCOMPARE(size, QSize(int(kPages[i].width), int(kPages[i].height)));
            const QByteArray want =
                WriteFixtures::expected(pages[size_t(i)].get(), WriteFixtures::Seen::Grey);
            // Poppler's image scaling moves edges by up to a pixel even at the
            // image's own resolution: compare 8 x 8 block means.
            const double diff = Peers::meanAbsDiff(Peers::blockMeans(rendered, size, 8),
                                                   Peers::blockMeans(want, size, 8));
            // Poppler also drifts by a row here and there over a long page, which
            // flips whole rows of a 1-bit checkerboard: page 1 is checked exactly
            // through its decoded image below, and only for polarity here.
            QVERIFY2(diff >= 0 && diff < (i == 0 ? 25.0 : 3.0),
                     qPrintable(QString("page %1: %2").arg(i + 1).arg(diff)));
        }
    }

    // Poppler's own CCITT decoder gives back the 1-bit page bit for bit, black as black.
    void pdfBlackAndWhiteIsExact()
    {
        REQUIRE_PEER("pdfimages");
        // 851 pixels is not a multiple of 8, so each row ends part-way through a byte.
        xm::ImagePtr page = WriteFixtures::page(1, 851, 1203, 300, 3);
        const QString file = path("bw.pdf");
        QCOMPARE(XMImgFmt_SaveImage(page.get(), 0, nullptr, file.toUtf8().constData()), int(XM_OK));
        QCOMPARE(Peers::run("pdfimages", {"-png", file, path("extracted")}).exitCode, 0);
        QSize size;
        // pdfimages numbers its outputs from 000, so this is the only image of the file.
        const QByteArray pixels = Peers::pixels(path("extracted-000.png"), "gray", &size);
        QCOMPARE(size, QSize(851, 1203));
        QVERIFY(pixels == WriteFixtures::expected(page.get(), WriteFixtures::Seen::Grey));
    }

    // The layer the searchable documents build on: text is found, not seen.
    void pdfInvisibleTextIsFoundNotDrawn()
    {
        REQUIRE_PEER("pdftotext");
        REQUIRE_PEER("pdftoppm");
        xm::ImagePtr image = WriteFixtures::smoothPage(4, 800, 600);
        XMBase_SetImageDpi(image.get(), 200, 200);
        xm::DocumentPageText text;
        // The first run holds characters that need escaping in PDF text and XML (&, <, >); the
        // second is CJK.
        text.runs.push_back({"Invoice 2024 & <total>", 100, 100, 500, 40, 132});
        text.runs.push_back({"发票号码 12345", 100, 300, 400, 50, -1});

        std::unique_ptr<xm::DocumentWriter> writer;
        const QString file = path("text.pdf");
        QCOMPARE(
            xm::DocumentWriter::open(file.toUtf8().constData(), xm::DocumentKind::Pdf, &writer),
            int(XM_OK));
        QCOMPARE(writer->addPage(image.get(), nullptr, &text), int(XM_OK));
        // The same image with no text layer, for the rendering comparison at the end.
        QCOMPARE(writer->addPage(image.get(), nullptr, nullptr), int(XM_OK));
        QCOMPARE(writer->pageCount(), 2u);
        QCOMPARE(writer->close(), int(XM_OK));

        const Peers::Result extracted = Peers::run("pdftotext", {"-f", "1", "-l", "1", file, "-"});
        QVERIFY2(extracted.exitCode == 0, extracted.err.constData());
        const QString words = QString::fromUtf8(extracted.out);
        QVERIFY2(words.contains("Invoice 2024 & <total>"), qPrintable(words));
        QVERIFY2(words.contains(QString::fromUtf8("发票号码 12345")), qPrintable(words));

        // Where the words are: the first starts near the run's left edge
        // (100 px at 200 dpi = 36 pt) and sits on its line.
        const QString boxes =
            Peers::run("pdftotext", {"-bbox", "-f", "1", "-l", "1", file, "-"}).out;
        const QRegularExpression word(
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
            "yMax=\"([\\d.]+)\">Invoice</word>");
        const QRegularExpressionMatch m = word.match(boxes);
        QVERIFY2(m.hasMatch(), qPrintable(boxes));
        QVERIFY(qAbs(m.captured(1).toDouble() - 36) < 2);
        // The run starts 100 px down and is 40 px tall: at 200 dpi that is 36 pt to 50.4 pt, so
        // the word box must lie roughly between 30 and 55.
        QVERIFY(m.captured(2).toDouble() > 30 && m.captured(4).toDouble() < 55);

        QSize size;
        // Both pages render to the same bytes only if the text layer adds no visible mark.
        QCOMPARE(Peers::renderPdfPage(file, 1, 50, &size),
                 Peers::renderPdfPage(file, 2, 50, &size));
    }

    void ofdPackageFollowsTheLayout()
    {
        REQUIRE_PEER("unzip");
        // 2480 x 3508 px at 300 dpi is 2480 / 300 * 25.4 = 209.973 mm by 297.011 mm, the
        // PhysicalBox checked below.
        xm::ImagePtr a4 = WriteFixtures::page(1, 2480, 3508, 300, 1);
        xm::ImagePtr grey = WriteFixtures::smoothPage(2, 400, 300);
        XMBase_SetImageDpi(grey.get(), 200, 200);
        xm::DocumentPageText text;
        text.runs.push_back({"R&D <draft>", 10, 10, 300, 40, -1});
        std::unique_ptr<xm::DocumentWriter> writer;
        const QString file = path("pages.ofd");
        QCOMPARE(
            xm::DocumentWriter::open(file.toUtf8().constData(), xm::DocumentKind::Ofd, &writer),
            int(XM_OK));
        QCOMPARE(writer->addPage(a4.get(), nullptr, nullptr), int(XM_OK));
        QCOMPARE(writer->addPage(grey.get(), nullptr, &text), int(XM_OK));
        QCOMPARE(writer->close(), int(XM_OK));

        const QStringList entries =
            QString(Peers::run("unzip", {"-Z1", file}).out).split('\n', Qt::SkipEmptyParts);
        QStringList want = {"OFD.xml",
                            "Doc_0/Document.xml",
                            "Doc_0/PublicRes.xml",
                            "Doc_0/DocumentRes.xml",
                            "Doc_0/Pages/Page_0/Content.xml",
                            "Doc_0/Pages/Page_1/Content.xml"};
        for (const QString& name : want)
            QVERIFY2(entries.contains(name), qPrintable(name + "\n" + entries.join('\n')));
        // One image per page is expected; the order check relies on unzip listing the 1-bit page's
        // PNG before the grey page's JPEG.
        const QStringList images =
            entries.filter(QRegularExpression("^Doc_0/Res/Img_\\d+\\.(png|jpg)$"));
        QCOMPARE(images.size(), 2);
        QVERIFY(images[0].endsWith(".png") && images[1].endsWith(".jpg"));

        QStringList ids;
        int maxUnit = 0;
        for (const QString& name : entries.filter(".xml")) {
            const QByteArray xml = unzipEntry(file, name);
            const XmlFacts facts = inspectXml(xml);
            QVERIFY2(facts.error.isEmpty(), qPrintable(name + ": " + facts.error));
            QVERIFY2(facts.allPrefixed, qPrintable(name));
            ids += facts.ids;
            if (name == "Doc_0/Document.xml") {
                const QRegularExpressionMatch m =
                    QRegularExpression("<ofd:MaxUnitID>(\\d+)</ofd:MaxUnitID>").match(xml);
                QVERIFY(m.hasMatch());
                maxUnit = m.captured(1).toInt();
                QVERIFY2(xml.contains("<ofd:PhysicalBox>0 0 209.973 297.011</ofd:PhysicalBox>"),
                         xml);
                // Pages are referenced relative to Doc_0, which is why the base location lacks the
                // Doc_0 prefix.
                QVERIFY(xml.contains("BaseLoc=\"Pages/Page_1/Content.xml\""));
            }
            if (name.endsWith("Page_1/Content.xml")) {
                // The text layer is kept invisible with no fill and zero alpha.
                QVERIFY2(xml.contains("Fill=\"false\"") && xml.contains("Alpha=\"0\""), xml);
                QVERIFY2(xml.contains(">R&amp;D &lt;draft&gt;</ofd:TextCode>"), xml);
                // 400 x 300 px at 200 dpi
                QVERIFY2(xml.contains("<ofd:PhysicalBox>0 0 50.8 38.1</ofd:PhysicalBox>"), xml);
                QVERIFY(xml.contains("CTM=\"50.8 0 0 38.1 0 0\""));
            }
            // xmllint is optional: without it each entry is only parsed by QXmlStreamReader.
            if (Peers::find("xmllint").isEmpty())
                continue;
            // Every entry is copied to the same file and overwritten on the next pass.
            const QString local = path("entry.xml");
            QFile out(local);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(xml);
            out.close();
            QCOMPARE(Peers::run("xmllint", {"--noout", local}).exitCode, 0);
        }
        // IDs must be unique across every XML file of the package and lie within 1 to MaxUnitID.
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
        for (const QString& id : ids)
            QVERIFY(id.toInt() > 0 && id.toInt() <= maxUnit);

        // The images themselves decode, 1-bit as black and white.
        for (const QString& image : images) {
            QFile out(path("media"));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(unzipEntry(file, image));
            out.close();
            QSize size;
            const QByteArray pixels = Peers::pixels(path("media"), "gray", &size);
            QVERIFY(!pixels.isEmpty());
            // Only the PNG page is compared exactly; the JPEG only has to decode to some pixels.
            if (image.endsWith(".png")) {
                QCOMPARE(size, QSize(2480, 3508));
                QVERIFY(pixels == WriteFixtures::expected(a4.get(), WriteFixtures::Seen::Grey));
            }
        }
    }

    void tiffPagesKeepTheirCompression()
    {
        REQUIRE_PEER("tiffinfo");
        const auto pages = makePages();
        const QString file = path("pages.tif");
        XMImgWriter writer = nullptr;
        QCOMPARE(XMImgFmt_OpenImageWriter(file.toUtf8().constData(), 0, &writer), int(XM_OK));
        // Page i is expected to come out with schemes[i] in the report, so this array and schemes
        // must stay in the same page order.
        const uint32_t compression[] = {4, 7, 5, 1};
        for (size_t i = 0; i < pages.size(); ++i) {
            const ImageSaveInfo info{80, compression[i], 85};
            QCOMPARE(XMImgFmt_SaveImageToWriter(writer, pages[i].get(), &info), int(XM_OK));
        }
        QCOMPARE(XMImgFmt_CloseImageWriter(writer), int(XM_OK));

        const QString report = Peers::run("tiffinfo", {file}).out;
        const QStringList schemes = {"CCITT Group 4", "JPEG", "LZW", "None"};
        // Each chunk after the split is one directory of tiffinfo's report.
        QStringList dirs = report.split("TIFF Directory at offset", Qt::SkipEmptyParts);
        // The first page's preview is a SubIFD, shown by tiffinfo but no page.
        const QStringList previews = dirs.filter("reduced-resolution image");
        QCOMPARE(previews.size(), 1);
        dirs = dirs.filter(QRegularExpression("Compression Scheme"));
        for (const QString& preview : previews)
            dirs.removeAll(preview);
        QCOMPARE(dirs.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QVERIFY2(dirs[i].contains("Compression Scheme: " + schemes[i] + "\n"),
                     qPrintable(dirs[i]));
            // The colour page has no resolution, so no resolution line is looked for.
            if (kPages[i].dpi)
                QVERIFY2(
                    dirs[i].contains(QString("Resolution: %1, %1 pixels/inch").arg(kPages[i].dpi)),
                    qPrintable(dirs[i]));
        }
        // identify lists one scene index per page, so the preview does not count as a page.
        QCOMPARE(Peers::run("identify", {"-format", "%p ", file}).out.trimmed(),
                 QByteArray("0 1 2 3"));
    }

    // A writer closed after a refused page keeps the pages before it.
    void failedPageKeepsEarlierPages_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("pdf") << "pdf";
        QTest::newRow("ofd") << "ofd";
        QTest::newRow("tif") << "tif";
    }

    void failedPageKeepsEarlierPages()
    {
        QFETCH(QString, suffix);
        xm::ImagePtr page = WriteFixtures::smoothPage(4, 200, 100);
        const QString file = path("partial." + suffix);
        XMImgWriter writer = nullptr;
        QCOMPARE(XMImgFmt_OpenImageWriter(file.toUtf8().constData(), 0, &writer), int(XM_OK));
        QCOMPARE(XMImgFmt_SaveImageToWriter(writer, page.get(), nullptr), int(XM_OK));
        // A null page is refused with XM_INVALID_ARG, yet the writer stays usable and the close
        // below still succeeds.
        QCOMPARE(XMImgFmt_SaveImageToWriter(writer, nullptr, nullptr), int(XM_INVALID_ARG));
        QCOMPARE(XMImgFmt_CloseImageWriter(writer), int(XM_OK));
        if (suffix == "pdf") {
            QVERIFY(Peers::run("pdfinfo", {file}).out.contains("Pages:           1\n"));
        } else if (suffix == "tif") {
            QCOMPARE(Peers::run("identify", {"-format", "%p ", file}).out.trimmed(),
                     QByteArray("0"));
        } else {
            QVERIFY(
                Peers::run("unzip", {"-Z1", file}).out.contains("Doc_0/Pages/Page_0/Content.xml"));
        }
    }

    // Uses the same three rows as failedPageKeepsEarlierPages.
    void closingWithoutPagesLeavesTargetAlone_data() { failedPageKeepsEarlierPages_data(); }

    void closingWithoutPagesLeavesTargetAlone()
    {
        QFETCH(QString, suffix);
        const QString file = path("empty." + suffix);
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier contents");
        old.close();
        XMImgWriter writer = nullptr;
        QCOMPARE(XMImgFmt_OpenImageWriter(file.toUtf8().constData(), 0, &writer), int(XM_OK));
        // Closing with no pages reports failure instead of writing an empty document over the old
        // file.
        QCOMPARE(XMImgFmt_CloseImageWriter(writer), int(XM_FAILED));
        QCOMPARE(WriteFixtures::readFile(file), QByteArray("earlier contents"));
        QCOMPARE(WriteFixtures::strayFiles(m_dir.path(), {}).filter(".tmp"), QStringList());
    }

    void writerTypes()
    {
        XMImgWriter writer = nullptr;
        // The .jpg name with type 0 gets no multi-page writer, and writer stays null.
        QCOMPARE(XMImgFmt_OpenImageWriter(path("single.jpg").toUtf8().constData(), 0, &writer),
                 int(XM_IMGFMT_ERROR));
        QVERIFY(!writer);
        // Type 4: TIFF data under the name the text recognition step expects.
        xm::ImagePtr page = WriteFixtures::page(2, 64, 64);
        const QString file = path("forOcr.pdf");
        // Type 4 writes TIFF whatever the suffix; "II*\0" is the little-endian TIFF header.
        QCOMPARE(XMImgFmt_OpenImageWriter(file.toUtf8().constData(), 4, &writer), int(XM_OK));
        QCOMPARE(XMImgFmt_SaveImageToWriter(writer, page.get(), nullptr), int(XM_OK));
        QCOMPARE(XMImgFmt_SaveImageToWriter(writer, page.get(), nullptr), int(XM_OK));
        QCOMPARE(XMImgFmt_CloseImageWriter(writer), int(XM_OK));
        QVERIFY(WriteFixtures::readFile(file).startsWith(QByteArray("II*\0", 4)));
        QCOMPARE(Peers::run("identify", {"-format", "%p ", file}).out.trimmed(), QByteArray("0 1"));

        xm::DocumentKind kind;
        // The suffix is matched without regard to case and the folder part is ignored; a .tif name
        // gives no document kind.
        QVERIFY(xm::DocumentWriter::kindFromFileName("a/b.PDF", &kind) &&
                kind == xm::DocumentKind::Pdf);
        QVERIFY(xm::DocumentWriter::kindFromFileName("b.ofd", &kind) &&
                kind == xm::DocumentKind::Ofd);
        QVERIFY(!xm::DocumentWriter::kindFromFileName("b.tif", &kind));
    }

    void abandonedDocumentWritesNothing()
    {
        xm::ImagePtr page = WriteFixtures::page(2, 64, 64);
        const QString file = path("abandoned.pdf");
        {
            std::unique_ptr<xm::DocumentWriter> writer;
            QCOMPARE(
                xm::DocumentWriter::open(file.toUtf8().constData(), xm::DocumentKind::Pdf, &writer),
                int(XM_OK));
            // The writer is destroyed at the end of this block without close, which must discard
            // the page.
            QCOMPARE(writer->addPage(page.get(), nullptr), int(XM_OK));
        }
        QVERIFY(!QFile::exists(file));
        QCOMPARE(WriteFixtures::strayFiles(m_dir.path(), {}).filter(".tmp"), QStringList());
    }
};

TALOMA_TEST_GUILESS_MAIN(TestImgFmtWriteDocuments)
#include "tst_imgfmt_write_documents.moc"
