// Animated GIFs of pages, judged by ImageMagick.
#include "Peers.h"
#include "TestMain.h"
#include "WriteFixtures.h"
#include "XMImgFmt.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestImgFmtWriteGif : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The canvas rows a viewer sees for a page centred on white.
    static QByteArray centred(XMImage page, QSize canvas, WriteFixtures::Seen seen)
    {
        XMImageInfo info;
        XMBase_GetImageInfo(page, &info);
        const int channels = seen == WriteFixtures::Seen::Rgb ? 3 : 1;
        const QByteArray pixels = WriteFixtures::expected(page, seen);
        QByteArray out(canvas.width() * canvas.height() * channels, char(255));
        const int left = (canvas.width() - int(info.width)) / 2;
        const int top = (canvas.height() - int(info.height)) / 2;
        for (uint32_t y = 0; y < info.height; ++y)
            out.replace(((top + int(y)) * canvas.width() + left) * channels,
                        int(info.width) * channels,
                        pixels.mid(int(y * info.width) * channels, int(info.width) * channels));
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        REQUIRE_PEER("identify");
        REQUIRE_PEER("convert");
    }

    void slideShowOfPages()
    {
        // Sizes differ so centring is exercised; the 300 x 200 grey page fills the whole canvas.
        xm::ImagePtr pages[] = {
            WriteFixtures::page(1, 101, 80, 0, 1), WriteFixtures::page(2, 300, 200),
            WriteFixtures::smoothPage(4, 150, 150), WriteFixtures::smoothPage(6, 120, 90)};
        const QString file = path("slides.gif");
        const XMGifCanvas canvas{300, 200};
        XMGifWriter writer = nullptr;
        QCOMPARE(XMImgFmt_OpenGifWriter(file.toUtf8().constData(), &canvas, &writer), int(XM_OK));
        for (auto& page : pages)
            QCOMPARE(XMImgFmt_SaveImageToGifWriter(writer, 200, 0xFFFFFFFF, page.get()),
                     int(XM_OK));
        // The file appears only when the writer is closed.
        QVERIFY(!QFile::exists(file));
        QCOMPARE(XMImgFmt_CloseGifWriter(writer), int(XM_OK));

        QCOMPARE(Peers::run("identify", {"-format", "%W %H %w %h|", file}).out,
                 QByteArray("300 200 300 200|300 200 300 200|300 200 300 200|300 200 300 200|"));
        const QString verbose = Peers::run("identify", {"-verbose", file}).out;
        QCOMPARE(verbose.count("Delay: 200x100"), 4); // two seconds a page
        QVERIFY2(verbose.contains("Iterations: 0"), "loops forever");

        // 1-bit and grey frames are exact; colour ones are dithered.
        const QSize size(300, 200);
        // The last argument selects the frame to decode.
        QCOMPARE(Peers::pixels(file, "gray", nullptr, 0),
                 centred(pages[0].get(), size, WriteFixtures::Seen::Grey));
        QCOMPARE(Peers::pixels(file, "gray", nullptr, 1),
                 centred(pages[1].get(), size, WriteFixtures::Seen::Grey));
        for (int frame = 2; frame < 4; ++frame) {
            // Colour frames are dithered, so a mean absolute difference below 3 is accepted
            // instead of exact equality.
            const double diff =
                Peers::meanAbsDiff(Peers::pixels(file, "rgb", nullptr, frame),
                                   centred(pages[frame].get(), size, WriteFixtures::Seen::Rgb));
            QVERIFY2(diff >= 0 && diff < 3, qPrintable(QString::number(diff)));
        }
    }

    void largerPageIsScaledToFit()
    {
        xm::ImagePtr page = WriteFixtures::smoothPage(2, 600, 100);
        const QString file = path("scaled.gif");
        const XMGifCanvas canvas{200, 200};
        XMGifWriter writer = nullptr;
        QCOMPARE(XMImgFmt_OpenGifWriter(file.toUtf8().constData(), &canvas, &writer), int(XM_OK));
        QCOMPARE(XMImgFmt_SaveImageToGifWriter(writer, 200, 0xFFFFFFFF, page.get()), int(XM_OK));
        QCOMPARE(XMImgFmt_CloseGifWriter(writer), int(XM_OK));
        QSize size;
        const QByteArray grey = Peers::pixels(file, "gray", &size);
        QCOMPARE(size, QSize(200, 200));
        // 600 x 100 fits as 200 x 33, centred: white above and below, the
        // gradient's dark left end on the left edge.
        QCOMPARE(uchar(grey[10 * 200 + 100]), uchar(255));
        QVERIFY(uchar(grey[100 * 200 + 0]) < 40);
        QVERIFY(uchar(grey[100 * 200 + 199]) > 100);
    }

    void transparentColour()
    {
        xm::ImagePtr page = WriteFixtures::page(4, 64, 64);
        const QString file = path("keyed.gif");
        const XMGifCanvas canvas{100, 100};
        XMGifWriter writer = nullptr;
        QCOMPARE(XMImgFmt_OpenGifWriter(file.toUtf8().constData(), &canvas, &writer), int(XM_OK));
        // With 0xFFFFFF given, the white margin reads back as transparent.
        QCOMPARE(XMImgFmt_SaveImageToGifWriter(writer, 50, 0xFFFFFF, page.get()), int(XM_OK));
        QCOMPARE(XMImgFmt_CloseGifWriter(writer), int(XM_OK));
        const QByteArray rgba = Peers::pixels(file, "rgba", nullptr);
        QCOMPARE(rgba.size(), 100 * 100 * 4);
        // The 64 x 64 page is centred from (100 - 64) / 2 = 18, so pixel 0 is margin and (50, 50)
        // lies on the page.
        QCOMPARE(uchar(rgba[3]), uchar(0));                         // white margin: transparent
        QCOMPARE(uchar(rgba[(50 * 100 + 50) * 4 + 3]), uchar(255)); // the page: opaque
    }

    void emptyAnimationWritesNothing()
    {
        const QString file = path("empty.gif");
        const XMGifCanvas canvas{10, 10};
        XMGifWriter writer = nullptr;
        QCOMPARE(XMImgFmt_OpenGifWriter(file.toUtf8().constData(), &canvas, &writer), int(XM_OK));
        // A null page is refused, leaving the animation with no frames, so closing it fails.
        QCOMPARE(XMImgFmt_SaveImageToGifWriter(writer, 200, 0xFFFFFFFF, nullptr),
                 int(XM_INVALID_ARG));
        QCOMPARE(XMImgFmt_CloseGifWriter(writer), int(XM_FAILED));
        QVERIFY(!QFile::exists(file));
        // A zero-width canvas is refused when the writer is opened.
        const XMGifCanvas none{0, 10};
        QCOMPARE(XMImgFmt_OpenGifWriter(file.toUtf8().constData(), &none, &writer),
                 int(XM_INVALID_ARG));
        // Neither failed writer may leave a file, temporary or final, whose name contains "empty".
        QVERIFY(WriteFixtures::strayFiles(m_dir.path(), {}).filter("empty").isEmpty());
    }
};

TALOMA_TEST_GUILESS_MAIN(TestImgFmtWriteGif)
#include "tst_imgfmt_write_gif.moc"
