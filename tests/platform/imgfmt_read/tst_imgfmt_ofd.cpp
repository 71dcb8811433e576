// OFD files as this layer writes them and as other producers write them:
// namespaces without "/2016", other prefixes, absolute, relative,
// case-different and backslash paths, templates and composed pages.
#include "ImageFixtures.h"
#include "OfdPackage.h"
#include "ReadTestSupport.h"
#include "TestMain.h"
#include "XMImgFmt.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

using namespace ReadTest;

namespace {

// Encodes the image into memory in the given Qt format; quality 100 asks for the least lossy,
// least compressed output, so the JPEG in composedPage stays close to its fill colour.
QByteArray encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 100);
    return bytes;
}

// How one test file spells the package.
struct Style
{
    // The defaults spell the package as this layer writes it. variants replaces the namespace,
    // prefix, media name, entry name and resource base row by row.
    QString ns = QStringLiteral("http://www.ofdspec.org/2016");
    QString prefix = QStringLiteral("ofd");
    QString docRoot = QStringLiteral("Doc_0/Document.xml");
    QString resLoc = QStringLiteral("DocumentRes.xml");
    QString resBase = QStringLiteral("Res");
    // mediaFile is the name written into MediaFile and entryName is the zip entry that holds the
    // bytes, so the two may be spelled differently on purpose.
    QString mediaFile = QStringLiteral("Img_1.png");
    QString entryName = QStringLiteral("Doc_0/Res/Img_1.png");
    QString pageLoc = QStringLiteral("Pages/Page_0/Content.xml");
};

// Writes the XML parts of an OFD package in one Style's namespace and prefix; each method returns
// a whole document as bytes for writeZip.
class OfdWriter
{
public:
    explicit OfdWriter(const Style& style) : m_s(style) {}

    // The namespace is declared before body runs, so it lands on the root element and start and
    // text can use it by URI; writeEndDocument also closes any element still open.
    QByteArray element(const std::function<void(QXmlStreamWriter&)>& body)
    {
        QByteArray out;
        QXmlStreamWriter w(&out);
        w.writeStartDocument();
        w.writeNamespace(m_s.ns, m_s.prefix);
        body(w);
        w.writeEndDocument();
        return out;
    }
    void start(QXmlStreamWriter& w, const char* name) { w.writeStartElement(m_s.ns, name); }
    void text(QXmlStreamWriter& w, const char* name, const QString& value)
    {
        w.writeTextElement(m_s.ns, name, value);
    }

    QByteArray ofd()
    {
        return element([&](QXmlStreamWriter& w) {
            start(w, "OFD");
            w.writeAttribute("Version", "1.0");
            w.writeAttribute("DocType", "OFD");
            start(w, "DocBody");
            start(w, "DocInfo");
            text(w, "DocID", "0123456789abcdef0123456789abcdef");
            w.writeEndElement();
            text(w, "DocRoot", m_s.docRoot);
            w.writeEndElement();
            w.writeEndElement();
        });
    }
    // Page 0 uses the style's location, and later pages use Pages/Page_i/Content.xml, with IDs
    // counting from 10. withTemplate adds a TemplatePage with ID 50 at Tpls/Tpl_0/Content.xml,
    // which page() refers to through templateId.
    QByteArray document(int pages, const QString& box, bool withTemplate = false)
    {
        return element([&](QXmlStreamWriter& w) {
            start(w, "Document");
            start(w, "CommonData");
            text(w, "MaxUnitID", "99");
            start(w, "PageArea");
            text(w, "PhysicalBox", box);
            w.writeEndElement();
            text(w, "DocumentRes", m_s.resLoc);
            if (withTemplate) {
                start(w, "TemplatePage");
                w.writeAttribute("ID", "50");
                w.writeAttribute("BaseLoc", "Tpls/Tpl_0/Content.xml");
                w.writeEndElement();
            }
            w.writeEndElement();
            start(w, "Pages");
            for (int i = 0; i < pages; ++i) {
                start(w, "Page");
                w.writeAttribute("ID", QString::number(10 + i));
                w.writeAttribute("BaseLoc",
                                 i == 0 ? m_s.pageLoc
                                        : QStringLiteral("Pages/Page_%1/Content.xml").arg(i));
                w.writeEndElement();
            }
            w.writeEndElement();
            w.writeEndElement();
        });
    }
    QByteArray resources(const QList<QPair<QString, QString>>& media)
    {
        return element([&](QXmlStreamWriter& w) {
            start(w, "Res");
            // An empty resBase writes no BaseLoc, so media names resolve from the document folder.
            if (!m_s.resBase.isEmpty())
                w.writeAttribute("BaseLoc", m_s.resBase);
            start(w, "MultiMedias");
            // Each pair is (resource ID, media file name).
            for (const auto& m : media) {
                start(w, "MultiMedia");
                w.writeAttribute("ID", m.first);
                w.writeAttribute("Type", "Image");
                text(w, "MediaFile", m.second);
                w.writeEndElement();
            }
            w.writeEndElement();
            w.writeEndElement();
        });
    }
    // Boundary and CTM are OFD number lists in millimetres, and resource is the ID of the media to
    // draw.
    struct Object
    {
        QString boundary, ctm, resource;
    };
    // IDs start at 30, and each object uses two: one for the image and one for its text.
    QByteArray page(const QList<Object>& objects, const QString& templateId = QString())
    {
        return element([&](QXmlStreamWriter& w) {
            start(w, "Page");
            if (!templateId.isEmpty()) {
                start(w, "Template");
                w.writeAttribute("TemplateID", templateId);
                w.writeEndElement();
            }
            start(w, "Content");
            start(w, "Layer");
            w.writeAttribute("ID", "20");
            int id = 30;
            for (const Object& o : objects) {
                start(w, "ImageObject");
                w.writeAttribute("ID", QString::number(id++));
                w.writeAttribute("Boundary", o.boundary);
                w.writeAttribute("CTM", o.ctm);
                w.writeAttribute("ResourceID", o.resource);
                w.writeEndElement();
                // Invisible text as searchable files carry it: the page
                // stays the image itself.
                start(w, "TextObject");
                w.writeAttribute("ID", QString::number(id++));
                w.writeAttribute("Boundary", "0 0 10 10");
                w.writeAttribute("Font", "3");
                w.writeAttribute("Size", "3.5");
                w.writeAttribute("Fill", "false");
                start(w, "FillColor");
                w.writeAttribute("Value", "0 0 0");
                w.writeAttribute("Alpha", "0");
                w.writeEndElement();
                text(w, "TextCode", "Hello");
                w.writeEndElement();
            }
            w.writeEndElement();
            w.writeEndElement();
            w.writeEndElement();
        });
    }

private:
    Style m_s;
};

} // namespace

// Writes OFD packages into one temporary directory and reads them back through the public calls
// and resolveOfdPath.
class TestImgFmtOfd : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // One page that is one image filling a 300 dpi page, as we write it.
    QString singleImageFile(const QString& name, const Style& style, const QImage& image)
    {
        OfdWriter w(style);
        // Box and CTM both give the image's size in millimetres at 300 dpi, so the CTM maps the
        // image onto the whole page; 124 x 88 pixels give 10.499 x 7.451 mm.
        const double mmW = image.width() / 300.0 * 25.4, mmH = image.height() / 300.0 * 25.4;
        const QString box = QStringLiteral("0 0 %1 %2").arg(mmW, 0, 'f', 3).arg(mmH, 0, 'f', 3);
        const QString ctm = QStringLiteral("%1 0 0 %2 0 0").arg(mmW, 0, 'f', 3).arg(mmH, 0, 'f', 3);
        // docFolder is docRoot up to and including its last '/', so "Doc_0/" by default; the
        // resource and page entries follow a moved document root.
        const QString docFolder = style.docRoot.left(style.docRoot.lastIndexOf('/') + 1);
        const QString file = m_dir.filePath(name);
        // The page and resource entry names are fixed here, so they match only while pageLoc and
        // resLoc keep their defaults.
        const bool ok =
            writeZip(file, {{"OFD.xml", w.ofd()},
                            {style.docRoot, w.document(1, box)},
                            {docFolder + "DocumentRes.xml", w.resources({{"7", style.mediaFile}})},
                            {docFolder + "Pages/Page_0/Content.xml", w.page({{box, ctm, "7"}})},
                            {style.entryName, encode(image, "PNG")}});
        // An empty path tells the caller that writeZip failed.
        return ok ? file : QString();
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void pathRules_data()
    {
        // Each row gives a base folder, a reference and the expected package path; an empty
        // expected path means resolveOfdPath must fail.
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("relative") << "Doc_0/"
                                  << "Pages/Page_0/Content.xml"
                                  << "Doc_0/Pages/Page_0/Content.xml";
        QTest::newRow("absolute") << "Doc_0/"
                                  << "/Doc_0/Res/a.png"
                                  << "Doc_0/Res/a.png";
        QTest::newRow("backslashes") << "Doc_0\\"
                                     << "Res\\a.png"
                                     << "Doc_0/Res/a.png";
        // '.' is dropped and '..' climbs from Doc_0/Pages/ back to Doc_0/.
        QTest::newRow("dot segments") << "Doc_0/Pages/"
                                      << "./../Res/a.png"
                                      << "Doc_0/Res/a.png";
        // The leading blanks and the trailing newline are trimmed.
        QTest::newRow("blanks") << ""
                                << "  OFD.xml\n"
                                << "OFD.xml";
        // Two levels up from Doc_0/ leave the package root.
        QTest::newRow("escape") << "Doc_0/"
                                << "../../etc/passwd"
                                << "";
        QTest::newRow("absolute escape") << ""
                                         << "/../x"
                                         << "";
        // A reference of blanks alone is empty after trimming and is refused.
        QTest::newRow("empty") << "Doc_0/"
                               << "  "
                               << "";
    }

    void pathRules()
    {
        QFETCH(QString, base);
        QFETCH(QString, ref);
        QFETCH(QString, resolved);
        std::string out;
        const bool ok = imgfmt::resolveOfdPath(base.toStdString(), ref.toStdString(), out);
        // Success must match whether a path is expected; out is compared only when the call
        // succeeded.
        QCOMPARE(ok, !resolved.isEmpty());
        if (ok)
            QCOMPARE(QString::fromStdString(out), resolved);
    }

    void variants_data()
    {
        QTest::addColumn<QString>("ns");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("mediaFile");
        QTest::addColumn<QString>("entryName");
        QTest::addColumn<QString>("resBase");
        const QString ns16 = "http://www.ofdspec.org/2016";
        QTest::newRow("as we write") << ns16 << "ofd"
                                     << "Img_1.png"
                                     << "Doc_0/Res/Img_1.png"
                                     << "Res";
        QTest::newRow("namespace without 2016") << "http://www.ofdspec.org"
                                                << "ofd"
                                                << "Img_1.png"
                                                << "Doc_0/Res/Img_1.png"
                                                << "Res";
        QTest::newRow("other prefix") << ns16 << "x"
                                      << "Img_1.png"
                                      << "Doc_0/Res/Img_1.png"
                                      << "Res";
        QTest::newRow("absolute media path") << ns16 << "ofd"
                                             << "/Doc_0/Res/Img_1.png"
                                             << "Doc_0/Res/Img_1.png"
                                             << "Res";
        // The XML says IMG_1.PNG under Res, but the entry is stored as Doc_0/res/img_1.png, so the
        // lookup must ignore case.
        QTest::newRow("case differs") << ns16 << "ofd"
                                      << "IMG_1.PNG"
                                      << "Doc_0/res/img_1.png"
                                      << "Res";
        // With no resource base, the backslash reference is taken from the document folder and its
        // separator becomes '/'.
        QTest::newRow("backslashes") << ns16 << "ofd"
                                     << "Res\\Img_1.png"
                                     << "Doc_0/Res/Img_1.png"
                                     << "";
        // Joining BaseLoc Res with Res/Img_1.png gives Doc_0/Res/Res/Img_1.png, but the only entry
        // is Doc_0/Res/Img_1.png, so the load passes only if the reader also finds the name
        // relative to the document folder.
        QTest::newRow("media relative to document") << ns16 << "ofd"
                                                    << "Res/Img_1.png"
                                                    << "Doc_0/Res/Img_1.png"
                                                    << "Res";
    }

    // Our own layout: the page is the image itself, to the bit and type.
    void variants()
    {
        QFETCH(QString, ns);
        QFETCH(QString, prefix);
        QFETCH(QString, mediaFile);
        QFETCH(QString, entryName);
        QFETCH(QString, resBase);
        Style style;
        style.ns = ns;
        style.prefix = prefix;
        style.mediaFile = mediaFile;
        style.entryName = entryName;
        style.resBase = resBase;
        // The 124 x 88 card in one byte of grey per pixel, so the pixels can be compared exactly.
        const QImage grey = testCard(124, 88).convertToFormat(QImage::Format_Grayscale8);
        // The data tag names the file, with spaces turned into '_', so each row writes a package
        // of its own.
        const QString file = singleImageFile(
            QStringLiteral("v%1.ofd").arg(QTest::currentDataTag()).replace(' ', '_'), style, grey);
        QVERIFY(!file.isEmpty());
        uint32_t type = 0;
        // Detection must report OFD for every spelling of the package.
        QCOMPARE(XMImgFmt_GetImgFmtTypeFromFileName(file.toUtf8().constData(), &type), 0);
        QCOMPARE(type, uint32_t(XM_FMT_OFD));
        XMImgFmtPageInfo info{};
        int rc = -1;
        xm::ImagePtr page = loadPage(file, 0, &rc, &info);
        QCOMPARE(rc, 0);
        QCOMPARE(info.width, 124u);
        QCOMPARE(info.height, 88u);
        QCOMPARE(info.type, 2u);
        // 124 pixels over 10.499 mm, about 0.4133 inch, give 300 dpi, the resolution the box was
        // computed from.
        QCOMPARE(info.xDpi, 300u);
        xm::ImagePtr expected = Fixtures::fromQImage(grey);
        QVERIFY(Fixtures::samePixels(page.get(), expected.get()));
    }

    // Two images side by side on a page with a template behind them: the
    // page is composed at the sharper image's resolution.
    void composedPage()
    {
        Style style;
        OfdWriter w(style);
        QImage red(100, 100, QImage::Format_RGB888), blue(50, 50, QImage::Format_RGB888),
            grey(10, 10, QImage::Format_RGB888);
        red.fill(Qt::red);
        blue.fill(Qt::blue);
        grey.fill(QColor(128, 128, 128));
        // A 50.8 x 25.4 mm page (2 x 1 inch). Red fills the left inch at 100
        // dpi; blue the right half of the right inch at 100 dpi; the
        // template puts a grey strip under everything at the bottom.
        const QString file = m_dir.filePath("composed.ofd");
        // The grey template's 10 pixels across 50.8 mm come to only 5 dpi, so the 100 dpi images
        // set the resolution: 2 x 1 inch at 100 dpi gives the 200 x 100 page checked below.
        QVERIFY(writeZip(
            file,
            {{"OFD.xml", w.ofd()},
             {"Doc_0/Document.xml", w.document(2, "0 0 50.8 25.4", true)},
             {"Doc_0/DocumentRes.xml",
              w.resources({{"1", "red.png"}, {"2", "blue.jpg"}, {"3", "grey.png"}})},
             {"Doc_0/Pages/Page_0/Content.xml",
              w.page({{"0 0 25.4 25.4", "25.4 0 0 25.4 0 0", "1"},
                      {"38.1 0 12.7 12.7", "12.7 0 0 12.7 0 0", "2"}},
                     "50")},
             {"Doc_0/Pages/Page_1/Content.xml", w.page({})},
             {"Doc_0/Tpls/Tpl_0/Content.xml", w.page({{"0 20 50.8 5.4", "50.8 0 0 5.4 0 0", "3"}})},
             {"Doc_0/Res/red.png", encode(red, "PNG")},
             {"Doc_0/Res/blue.jpg", encode(blue, "JPEG")},
             {"Doc_0/Res/grey.png", encode(grey, "PNG")}}));
        XMImgReader reader = nullptr;
        QCOMPARE(XMImgFmt_OpenImageReader(file.toUtf8().constData(), 0, &reader), 0);
        uint32_t count = 0;
        QCOMPARE(XMImgFmt_GetImagePageCount(reader, &count), 0);
        QCOMPARE(count, 2u);
        XMImgFmtPageInfo info{};
        QCOMPARE(XMImgFmt_LoadImageFromReader(reader, 0, &info, 0, 0, nullptr), 0);
        QCOMPARE(info.width, 200u);
        QCOMPARE(info.height, 100u);
        QCOMPARE(info.type, 4u);
        XMImage raw = nullptr;
        QCOMPARE(XMImgFmt_LoadImageFromReader(reader, 0, nullptr, 0, 1, &raw), 0);
        xm::ImagePtr page(raw);
        const QImage shown = toRgba(raw);
        QCOMPARE(shown.size(), QSize(200, 100));
        // (40, 40) lies inside red, which covers columns 0 to 99 over every row.
        QCOMPARE(shown.pixelColor(40, 40), QColor(255, 0, 0));
        // Blue covers columns 150 to 199 and rows 0 to 49; it went through JPEG, so only a
        // near-blue colour is required.
        QVERIFY(shown.pixelColor(175, 20).blue() > 230 && shown.pixelColor(175, 20).red() < 25);
        QCOMPARE(shown.pixelColor(120, 20), QColor(255, 255, 255)); // nothing drawn there
        QCOMPARE(shown.pixelColor(120, 95), QColor(128, 128, 128)); // template strip
        QCOMPARE(shown.pixelColor(40, 95), QColor(255, 0, 0));      // page over template

        // A page without images is a white page.
        raw = nullptr;
        // The page info and the pixels are asked for in one call.
        QCOMPARE(XMImgFmt_LoadImageFromReader(reader, 1, &info, 0, 1, &raw), 0);
        xm::ImagePtr blank(raw);
        QCOMPARE(toRgba(raw).pixelColor(5, 5), QColor(255, 255, 255));
        XMImgFmt_CloseImageReader(reader);

        // The thumbnail is the composed page, smaller.
        raw = nullptr;
        QCOMPARE(
            XMImgFmt_LoadImage(file.toUtf8().constData(), 0, &info, XM_LOAD_THUMBNAIL, 1, &raw), 0);
        xm::ImagePtr thumb(raw);
        // The page info gives the composed page's full width, 200 pixels; the returned image is
        // checked only to be at least that wide.
        QCOMPARE(info.width, 200u);
        XMImageInfo ti{};
        XMBase_GetImageInfo(raw, &ti);
        QVERIFY(ti.width >= 200);
    }

    void largePageThumbnail()
    {
        Style style;
        // 2480 x 1754 pixels at 300 dpi make a page of about 210 x 148.5 mm.
        const QString file = singleImageFile("large.ofd", style, testCard(2480, 1754));
        QVERIFY(!file.isEmpty());
        XMImgFmtPageInfo info{};
        XMImage raw = nullptr;
        QCOMPARE(
            XMImgFmt_LoadImage(file.toUtf8().constData(), 0, &info, XM_LOAD_THUMBNAIL, 1, &raw), 0);
        xm::ImagePtr thumb(raw);
        // The page info gives the full 2480 pixel width, while the thumbnail must be between 240
        // and 499 pixels wide.
        QCOMPARE(info.width, 2480u);
        XMImageInfo ti{};
        XMBase_GetImageInfo(raw, &ti);
        QVERIFY2(ti.width >= 240 && ti.width < 500, qPrintable(QString::number(ti.width)));
    }
};

TALOMA_TEST_GUILESS_MAIN(TestImgFmtOfd)
#include "tst_imgfmt_ofd.moc"
