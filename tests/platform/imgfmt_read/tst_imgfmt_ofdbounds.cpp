// What a hostile OFD file may cost: an image shared by many objects is read
// once per document and decoded once per render, page information never
// decodes pixels, OFD packages drawn as images nest only so deep, and
// pages, objects and templates past the reader's bounds are refused as
// damaged instead of worked through. Work is counted, never timed.
#include "ImageDecoder.h"
#include "OfdDecoder.h"
#include "OfdDocument.h"
#include "ReadTestSupport.h"
#include "TestMain.h"
#include "XMImgFmt.h"
#include "ofd/OfdMediaStore.h"

#include <QBuffer>
#include <QTemporaryDir>

using namespace ReadTest;

namespace {

const char* const kNs = "xmlns:ofd=\"http://www.ofdspec.org/2016\"";

QByteArray xml(const QString& body)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>%1").arg(body).toUtf8();
}

QByteArray solidPng(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A package of 25.4 mm square pages (drawn at 200 dpi when they hold no
// image): every page shows the same content; media is one file "Img_1"
// with MultiMedia ID 5.
struct Package
{
    int pages = 1;
    QString objects;
    QString templateObjects; // template 60's objects
    int templateUses = 0;    // how often the page names template 60
    QByteArray media;

    QList<QPair<QString, QByteArray>> entries() const
    {
        QString pageList, templates, refs;
        for (int i = 0; i < pages; ++i)
            pageList += QStringLiteral("<ofd:Page ID=\"%1\" BaseLoc=\"Pages/P/Content.xml\"/>")
                            .arg(1000 + i);
        if (templateUses > 0)
            templates = QStringLiteral("<ofd:TemplatePage ID=\"60\" BaseLoc=\"Tpl.xml\"/>");
        for (int i = 0; i < templateUses; ++i)
            refs += QStringLiteral("<ofd:Template TemplateID=\"60\"/>");
        QList<QPair<QString, QByteArray>> e;
        e.append({"OFD.xml",
                  xml(QStringLiteral("<ofd:OFD %1 Version=\"1.0\" DocType=\"OFD\"><ofd:DocBody>"
                                     "<ofd:DocInfo><ofd:DocID>0</ofd:DocID></ofd:DocInfo>"
                                     "<ofd:DocRoot>Doc_0/Document.xml</ofd:DocRoot>"
                                     "</ofd:DocBody></ofd:OFD>")
                          .arg(kNs))});
        e.append({"Doc_0/Document.xml",
                  xml(QStringLiteral("<ofd:Document %1><ofd:CommonData><ofd:MaxUnitID>99"
                                     "</ofd:MaxUnitID><ofd:PageArea><ofd:PhysicalBox>0 0 25.4 "
                                     "25.4</ofd:PhysicalBox></ofd:PageArea><ofd:DocumentRes>"
                                     "DocumentRes.xml</ofd:DocumentRes>%2</ofd:CommonData>"
                                     "<ofd:Pages>%3</ofd:Pages></ofd:Document>")
                          .arg(kNs, templates, pageList))});
        e.append({"Doc_0/DocumentRes.xml",
                  xml(QStringLiteral("<ofd:Res %1 BaseLoc=\"Res\"><ofd:MultiMedias>"
                                     "<ofd:MultiMedia ID=\"5\" Type=\"Image\"><ofd:MediaFile>"
                                     "Img_1</ofd:MediaFile></ofd:MultiMedia></ofd:MultiMedias>"
                                     "</ofd:Res>")
                          .arg(kNs))});
        e.append({"Doc_0/Pages/P/Content.xml", page(refs, objects)});
        if (templateUses > 0)
            e.append({"Doc_0/Tpl.xml", page(QString(), templateObjects)});
        if (!media.isEmpty())
            e.append({"Doc_0/Res/Img_1", media});
        return e;
    }

    static QByteArray page(const QString& head, const QString& objs)
    {
        return xml(QStringLiteral("<ofd:Page %1>%2<ofd:Content><ofd:Layer ID=\"2\">%3"
                                  "</ofd:Layer></ofd:Content></ofd:Page>")
                       .arg(kNs, head, objs));
    }
};

// An image object filling the box x, y, w, h (millimetres).
QString image(double x, double y, double w, double h)
{
    return QStringLiteral("<ofd:ImageObject ID=\"9\" ResourceID=\"5\" Boundary=\"%1 %2 %3 %4\" "
                          "CTM=\"%3 0 0 %4 0 0\"/>")
        .arg(x)
        .arg(y)
        .arg(w)
        .arg(h);
}

// count image strips, each overlapping the next, down the left half.
QString strips(int count)
{
    QString out;
    const double step = 25.4 / count;
    for (int i = 0; i < count; ++i)
        out += image(0, step * i, 12.7, std::min(2 * step, 25.4 - step * i));
    return out;
}

QString repeated(const QString& object, int count)
{
    QString out;
    out.reserve(object.size() * count);
    for (int i = 0; i < count; ++i)
        out += object;
    return out;
}

const QString kTinyPath = QStringLiteral("<ofd:PathObject ID=\"9\" Boundary=\"0 0 1 1\">"
                                         "<ofd:AbbreviatedData>M 0 0 L 1 1</ofd:AbbreviatedData>"
                                         "</ofd:PathObject>");

} // namespace

class TestImgFmtOfdBounds : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString write(const Package& package, const QString& name)
    {
        const QString file = m_dir.filePath(name + ".ofd");
        return writeZip(file, package.entries()) ? file : QString();
    }

    QByteArray bytesOf(const Package& package, const QString& name)
    {
        return readFile(write(package, name));
    }

    static int open(const QString& file, std::unique_ptr<imgfmt::ImageDecoder>& decoder)
    {
        return imgfmt::createDecoder(file.toUtf8().constData(), decoder);
    }

    static QImage load(imgfmt::ImageDecoder& decoder, uint32_t thumbnail, int& rc)
    {
        xm::ImagePtr page;
        rc = thumbnail ? decoder.loadThumbnail(0, thumbnail, page) : decoder.loadPage(0, page);
        return rc == XM_OK ? toRgba(page.get()) : QImage();
    }

    // A picture whose left half (in x) is red, the rest white.
    static void checkLeftHalfRed(const QImage& page)
    {
        QVERIFY(!page.isNull());
        const int w = page.width(), h = page.height();
        QCOMPARE(page.pixelColor(w / 4, h / 2).name(), QStringLiteral("#ff0000"));
        QCOMPARE(page.pixelColor(w / 4, h / 8).name(), QStringLiteral("#ff0000"));
        QCOMPARE(page.pixelColor(w * 3 / 4, h / 2).name(), QStringLiteral("#ffffff"));
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // 300 objects draw one 254 x 254 image in overlapping strips down the
    // left half (so the page takes the highest resolution): the file is read
    // once for the page information of every page and decoded once per
    // render.
    void sharedImageReadOnce_data()
    {
        QTest::addColumn<uint32_t>("thumbnail");
        QTest::newRow("full page") << 0u;
        QTest::newRow("thumbnail") << 100u;
    }

    void sharedImageReadOnce()
    {
        QFETCH(uint32_t, thumbnail);
        Package package;
        package.pages = 3;
        package.media = solidPng(254, 254, Qt::red);
        for (int i = 0; i < 300; ++i)
            package.objects += image(0, 25.4 / 300 * i, 12.7, 1.27);
        const QString file = write(package, QStringLiteral("shared"));
        std::unique_ptr<imgfmt::ImageDecoder> decoder;
        QCOMPARE(open(file, decoder), XM_OK);
        const uint64_t reads = imgfmt::ofdMediaReads(), decodes = imgfmt::ofdMediaDecodes();
        for (uint32_t page = 0; page < 3; ++page) {
            XMImgFmtPageInfo info{};
            QCOMPARE(decoder->pageInfo(page, info), XM_OK);
            QCOMPARE(info.xDpi, 1200u); // 254 px over 12.7 mm, clamped
        }
        QCOMPARE(imgfmt::ofdMediaReads() - reads, uint64_t(1));
        QCOMPARE(imgfmt::ofdMediaDecodes() - decodes, uint64_t(0));
        int rc = -1;
        checkLeftHalfRed(load(*decoder, thumbnail, rc));
        QCOMPARE(rc, XM_OK);
        QCOMPARE(imgfmt::ofdMediaDecodes() - decodes, uint64_t(1));
        QCOMPARE(imgfmt::ofdMediaReads() - reads, uint64_t(1));
    }

    // A thumbnail composes the page at its own small size, not at the
    // page's full 1200 dpi (1200 x 1200 pixels here); page information
    // composes nothing, and nested packages follow the same rule.
    void thumbnailComposedSmall_data()
    {
        QTest::addColumn<bool>("nested");
        QTest::newRow("page") << false;
        QTest::newRow("page of a nested package") << true;
    }

    void thumbnailComposedSmall()
    {
        QFETCH(bool, nested);
        Package package;
        package.media = solidPng(600, 1200, Qt::red);
        package.objects = image(0, 0, 12.7, 25.4) + kTinyPath;
        if (nested) {
            Package outer;
            outer.media = bytesOf(package, QStringLiteral("thumb_inner"));
            outer.objects = image(0, 0, 25.4, 25.4);
            package = outer;
        }
        const QString file = write(package, QString::fromLatin1(QTest::currentDataTag()));
        std::unique_ptr<imgfmt::ImageDecoder> decoder;
        QCOMPARE(open(file, decoder), XM_OK);
        const uint64_t before = imgfmt::ofdComposedPixels();
        XMImgFmtPageInfo info{};
        QCOMPARE(decoder->pageInfo(0, info), XM_OK);
        QCOMPARE(info.width, 1200u);
        QCOMPARE(imgfmt::ofdComposedPixels(), before);
        int rc = -1;
        const QImage thumb = load(*decoder, 100, rc);
        QCOMPARE(rc, XM_OK);
        QVERIFY2(thumb.width() >= 100 && thumb.width() <= 110,
                 qPrintable(QString::number(thumb.width())));
        checkLeftHalfRed(thumb);
        const uint64_t composed = imgfmt::ofdComposedPixels() - before;
        QVERIFY2(composed <= 2 * 110 * 110, qPrintable(QString::number(composed)));
    }

    // OFD packages drawn as page images: a red left half three packages
    // deep is the deepest drawn; one more level is refused, and so is the
    // page that holds nothing else.
    void nestedPackages_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("expected");
        QTest::newRow("one inside") << 1 << int(XM_OK);
        QTest::newRow("two inside") << 2 << int(XM_OK);
        QTest::newRow("three inside") << 3 << int(XM_FILE_DATA_ERROR);
        QTest::newRow("ten inside") << 10 << int(XM_FILE_DATA_ERROR);
    }

    void nestedPackages()
    {
        QFETCH(int, depth);
        QFETCH(int, expected);
        Package innermost;
        innermost.media = solidPng(100, 200, Qt::red);
        innermost.objects = image(0, 0, 12.7, 25.4);
        QByteArray bytes = bytesOf(innermost, QStringLiteral("nest0"));
        for (int level = 1; level <= depth; ++level) {
            Package outer;
            outer.media = bytes;
            outer.objects = image(0, 0, 25.4, 25.4);
            bytes = bytesOf(outer, QStringLiteral("nest%1").arg(level));
        }
        const QString file = m_dir.filePath(QStringLiteral("nest%1.ofd").arg(depth));
        std::unique_ptr<imgfmt::ImageDecoder> decoder;
        QCOMPARE(open(file, decoder), XM_OK);
        XMImgFmtPageInfo info{};
        QCOMPARE(decoder->pageInfo(0, info), expected);
        int rc = -1;
        const QImage page = load(*decoder, 0, rc);
        QCOMPARE(rc, expected);
        if (expected == XM_OK)
            checkLeftHalfRed(page);
    }

    // Just inside each bound the file opens and the page draws; just past
    // it the file or page is refused as damaged.
    void documentBounds_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("objects");
        QTest::addColumn<QString>("templateObjects");
        QTest::addColumn<int>("templateUses");
        QTest::addColumn<int>("openRc");
        QTest::addColumn<int>("pageRc");
        const int n = int(imgfmt::kMaxOfdPages);
        const QString line = QStringLiteral("<ofd:PathObject ID=\"9\" Boundary=\"0 0 12.7 25.4\" "
                                            "Fill=\"true\"><ofd:FillColor Value=\"255 0 0\"/>"
                                            "<ofd:AbbreviatedData>M 0 0 L 12.7 0 L 12.7 25.4 L 0 "
                                            "25.4 C</ofd:AbbreviatedData></ofd:PathObject>");
        QTest::newRow("most pages") << n << line << QString() << 0 << int(XM_OK) << int(XM_OK);
        QTest::newRow("too many pages")
            << n + 1 << line << QString() << 0 << int(XM_FILE_DATA_ERROR) << 0;
        const int images = int(imgfmt::kMaxOfdImagesPerPage);
        QTest::newRow("most images")
            << 1 << strips(images) << QString() << 0 << int(XM_OK) << int(XM_OK);
        QTest::newRow("too many images")
            << 1 << strips(images + 1) << QString() << 0 << int(XM_OK) << int(XM_FILE_DATA_ERROR);
        // Half-page images: 20 of them cover ten page areas.
        const int halves = int(imgfmt::kMaxOfdImageCoverage * 2);
        QTest::newRow("most image area") << 1 << repeated(image(0, 0, 12.7, 25.4), halves)
                                         << QString() << 0 << int(XM_OK) << int(XM_OK);
        QTest::newRow("too much image area")
            << 1 << repeated(image(0, 0, 12.7, 25.4), halves + 1) << QString() << 0 << int(XM_OK)
            << int(XM_FILE_DATA_ERROR);
        // Objects counted with the template's, each time it is named.
        const int quarter = int(imgfmt::kMaxOfdObjectsPerPage) / 4;
        QTest::newRow("most objects")
            << 1 << line << repeated(kTinyPath, quarter - 1) << 4 << int(XM_OK) << int(XM_OK);
        QTest::newRow("too many objects") << 1 << line << repeated(kTinyPath, quarter) << 4
                                          << int(XM_OK) << int(XM_FILE_DATA_ERROR);
        const int uses = int(imgfmt::kMaxOfdTemplatesPerPage);
        QTest::newRow("most templates")
            << 1 << line << kTinyPath << uses << int(XM_OK) << int(XM_OK);
        QTest::newRow("too many templates")
            << 1 << line << kTinyPath << uses + 1 << int(XM_OK) << int(XM_FILE_DATA_ERROR);
    }

    void documentBounds()
    {
        QFETCH(int, pages);
        QFETCH(QString, objects);
        QFETCH(QString, templateObjects);
        QFETCH(int, templateUses);
        QFETCH(int, openRc);
        QFETCH(int, pageRc);
        Package package;
        package.pages = pages;
        package.objects = objects;
        package.templateObjects = templateObjects;
        package.templateUses = templateUses;
        package.media = solidPng(100, 200, Qt::red);
        const QString file = write(package, QString::fromLatin1(QTest::currentDataTag()));
        std::unique_ptr<imgfmt::ImageDecoder> decoder;
        QCOMPARE(open(file, decoder), openRc);
        if (openRc != XM_OK)
            return;
        uint32_t count = 0;
        QCOMPARE(decoder->pageCount(count), XM_OK);
        QCOMPARE(count, uint32_t(pages));
        XMImgFmtPageInfo info{};
        QCOMPARE(decoder->pageInfo(count - 1, info), pageRc);
        int rc = -1;
        const QImage page = load(*decoder, 0, rc);
        QCOMPARE(rc, pageRc);
        if (pageRc == XM_OK)
            checkLeftHalfRed(page);
    }
};

TALOMA_TEST_MAIN(TestImgFmtOfdBounds)
#include "tst_imgfmt_ofdbounds.moc"
