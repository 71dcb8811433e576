// The loader's picture rules and the persistent thumbnail cache.
#include "ImageFixtures.h"
#include "TestMain.h"
#include "ThumbCache.h"
#include "ThumbLoader.h"
#include "ThumbShrink.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// A picture of random pixels in the given format (alpha varies too).
QImage randomImage(QImage::Format format, QSize size, quint32 seed)
{
    // Each 32-bit random value is stored as a whole ARGB pixel, so alpha is random too; the fixed
    // seed gives the same picture on every run.
    QRandomGenerator random(seed);
    QImage argb(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            argb.setPixel(x, y, random.generate());
    // Threshold dithering maps each pixel on its own, so the 1-bit result has no error diffusion
    // spread into its neighbours.
    if (format == QImage::Format_Mono)
        return argb.convertToFormat(format, Qt::ThresholdDither);
    return argb.convertToFormat(format);
}

// The plain definition: each target pixel is the mean of the premultiplied
// source over the area it covers, in floating point.
QVector<double> areaMean(const QImage& image, QSize target, int tx, int ty)
{
    const QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Scale factors are the source size divided by the target size; for example, 53 to 17 gives
    // about 3.118 source pixels per target pixel.
    const double sx = double(src.width()) / target.width();
    const double sy = double(src.height()) / target.height();
    // This returns how much of source pixel [i, i+1) lies inside the span [a0, a1), clamped at
    // zero. For example, the span [1.5, 3) covers pixel 1 by 0.5 and pixel 2 by 1.
    auto overlap = [](double a0, double a1, int i) {
        return std::max(0.0, std::min(a1, i + 1.0) - std::max(a0, double(i)));
    };
    QVector<double> sum(4, 0.0);
    // The loops start at the floored left and top edges of the covered area and stop before its
    // right and bottom edges, so partly covered border pixels are included with fractional
    // weights.
    for (int y = int(ty * sy); y < src.height() && y < (ty + 1) * sy; ++y)
        for (int x = int(tx * sx); x < src.width() && x < (tx + 1) * sx; ++x) {
            const double w =
                overlap(tx * sx, (tx + 1) * sx, x) * overlap(ty * sy, (ty + 1) * sy, y);
            const QRgb p = src.pixel(x, y);
            sum[0] += w * qRed(p);
            sum[1] += w * qGreen(p);
            sum[2] += w * qBlue(p);
            sum[3] += w * qAlpha(p);
        }
    // Dividing by the covered area sx*sy turns the weighted sum into a mean; the channels stay
    // premultiplied.
    for (double& v : sum)
        v /= sx * sy;
    return sum;
}

} // namespace

// The test slots cover four areas: thumbnail sizing per image type, thumbShrink against an
// area-mean reference, the on-disk cache's store and lookup rules, and the loader's queue and
// refresh behaviour.
class TestThumbLoader : public QObject
{
    Q_OBJECT
private slots:
    void makeThumbnail_data();
    void makeThumbnail();
    void monoIsBlackOnWhite();
    void shrinkMatchesAreaMean_data();
    void shrinkMatchesAreaMean();
    void shrinkExactCases();
    void cacheRoundTrip();
    void cacheRejectsStaleForeignAndSmall();
    void cacheFollowsDesktopLayout();
    void loaderSkipsCacheAfterRefresh();
    void queueOperations();
};

void TestThumbLoader::makeThumbnail_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("thumb");
    // The long side is scaled to 120 and the short side is truncated: 1700*120/2200 = 92.7 becomes
    // 92, and 241 to 120 gives 59.75, which becomes 59.
    QTest::newRow("grey portrait") << 2 << QSize(1700, 2200) << QSize(92, 120);
    QTest::newRow("rgb landscape") << 4 << QSize(300, 200) << QSize(120, 80);
    // An image that already fits within 120 keeps its own size.
    QTest::newRow("rgba fits") << 6 << QSize(100, 50) << QSize(100, 50);
    QTest::newRow("one bit") << 1 << QSize(241, 120) << QSize(120, 59);
    // A 0x0 expected size means makeThumbnail returns a null image for this type.
    QTest::newRow("bgr not shown") << 3 << QSize(100, 100) << QSize(0, 0);
    QTest::newRow("bgra not shown") << 5 << QSize(100, 100) << QSize(0, 0);
}

void TestThumbLoader::makeThumbnail()
{
    QFETCH(int, type);
    QFETCH(QSize, image);
    xm::ImagePtr img =
        Fixtures::makeImage(uint32_t(type), uint32_t(image.width()), uint32_t(image.height()));
    // The second argument is the item size that the thumbnail is fitted into.
    const QImage thumb = ThumbLoader::makeThumbnail(img.get(), 120);
    QTEST(thumb.size(), "thumb");
}

void TestThumbLoader::monoIsBlackOnWhite()
{
    XMImage raw = nullptr;
    // An 8x1 image at one bit per pixel needs only a single data byte.
    QCOMPARE(XMBase_CreateImage(8, 1, XM_IMAGE_BW, 1, &raw), XM_OK);
    xm::ImagePtr img(raw);
    unsigned char* data = nullptr;
    XMBase_GetImageData(raw, &data);
    data[0] = 0x80; // first pixel black
    const QImage thumb = ThumbLoader::makeThumbnail(raw, 120);
    // The image fits within 120, so the thumbnail keeps each source pixel, and black and white map
    // to the grey extremes.
    QCOMPARE(qGray(thumb.pixel(0, 0)), 0);
    QCOMPARE(qGray(thumb.pixel(1, 0)), 255);
}

void TestThumbLoader::shrinkMatchesAreaMean_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<int>("result");
    const int grey = QImage::Format_Grayscale8, rgb = QImage::Format_RGB888;
    // The last column is the format thumbShrink is expected to return. Formats with alpha come
    // back premultiplied, and 1-bit images come back as grey.
    QTest::newRow("grey, uneven ratio") << grey << QSize(53, 71) << QSize(17, 23) << grey;
    QTest::newRow("rgb, whole blocks") << rgb << QSize(64, 48) << QSize(16, 12) << rgb;
    // A one-pixel reduction makes most target pixels straddle two source pixels, which tests the
    // fractional weights.
    QTest::newRow("rgb, just below") << rgb << QSize(121, 90) << QSize(120, 89) << rgb;
    // At equal size each target pixel covers exactly one source pixel, so the result must match
    // the source.
    QTest::newRow("rgb, same size") << rgb << QSize(30, 20) << QSize(30, 20) << rgb;
    QTest::newRow("rgb32") << int(QImage::Format_RGB32) << QSize(45, 33) << QSize(14, 10)
                           << int(QImage::Format_RGB32);
    QTest::newRow("rgba, premultiplied result")
        << int(QImage::Format_RGBA8888) << QSize(40, 31) << QSize(13, 9)
        << int(QImage::Format_RGBA8888_Premultiplied);
    QTest::newRow("argb32, converted first")
        << int(QImage::Format_ARGB32) << QSize(33, 40) << QSize(10, 11)
        << int(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("one bit to grey")
        << int(QImage::Format_Mono) << QSize(83, 50) << QSize(20, 12) << grey;
}

void TestThumbLoader::shrinkMatchesAreaMean()
{
    QFETCH(int, format);
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    // The same seed is used for every row, so any failure can be reproduced.
    const QImage image = randomImage(QImage::Format(format), source, 7);
    const QImage shrunk = thumbShrink(image, target.width(), target.height());
    QCOMPARE(shrunk.size(), target);
    QTEST(int(shrunk.format()), "result");
    // Both sides are compared in premultiplied ARGB, because areaMean averages premultiplied
    // values.
    const QImage got = shrunk.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            const QVector<double> want = areaMean(image, target, x, y);
            const QRgb p = got.pixel(x, y);
            const int have[4] = {qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
            for (int c = 0; c < 4; ++c)
                if (std::abs(have[c] - want[c]) > 1.01)
                    QFAIL(qPrintable(QString("pixel %1,%2 channel %3: %4, want %5")
                                         .arg(x)
                                         .arg(y)
                                         .arg(c)
                                         .arg(have[c])
                                         .arg(want[c])));
        }
}

void TestThumbLoader::shrinkExactCases()
{
    // Three grey pixels into two: each target takes 2/3 of one and 1/3 of
    // the middle one.
    QImage row(3, 1, QImage::Format_Grayscale8);
    row.scanLine(0)[0] = 0;
    row.scanLine(0)[1] = 90;
    row.scanLine(0)[2] = 180;
    // Here sx is 1.5. Target 0 covers [0, 1.5): (1*0 + 0.5*90) / 1.5 = 30. Target 1 covers [1.5,
    // 3): (0.5*90 + 1*180) / 1.5 = 150.
    const QImage two = thumbShrink(row, 2, 1);
    QCOMPARE(int(two.constScanLine(0)[0]), 30);
    QCOMPARE(int(two.constScanLine(0)[1]), 150);
    // A transparent pixel adds no colour: red over half the area.
    QImage pair(2, 1, QImage::Format_RGBA8888);
    pair.setPixelColor(0, 0, QColor(255, 0, 0, 255));
    pair.setPixelColor(1, 0, QColor(0, 0, 255, 0));
    const QColor mixed = thumbShrink(pair, 1, 1).pixelColor(0, 0);
    // Mean alpha is (255 + 0) / 2 = 127.5, which rounds to 128. Premultiplied red is 127.5, which
    // unpremultiplies back to full red. The transparent blue contributes nothing.
    QCOMPARE(mixed.alpha(), 128);
    QCOMPARE(mixed.red(), 255);
    QCOMPARE(mixed.blue(), 0);
    // 1-bit through its colour table; no picture, no side: null.
    QImage bits(8, 1, QImage::Format_Mono);
    bits.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Format_Mono reads the most significant bit first, so the high four bits pick table index 1
    // (black) and the low four pick index 0 (white). Each half averages to 0 and 255.
    bits.scanLine(0)[0] = 0xf0; // four black, four white
    const QImage grey = thumbShrink(bits, 2, 1);
    QCOMPARE(int(grey.constScanLine(0)[0]), 0);
    QCOMPARE(int(grey.constScanLine(0)[1]), 255);
    QVERIFY(thumbShrink(QImage(), 1, 1).isNull());
    // A zero target width also gives a null image, not a crash.
    QVERIFY(thumbShrink(row, 0, 1).isNull());
}

void TestThumbLoader::cacheRoundTrip()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("page.jpg");
    QVERIFY(Fixtures::makePageQImage(600, 800).save(file, "jpg"));
    ThumbCache cache(dir.filePath("thumbnails"));
    ThumbCache::Entry entry;
    // The lookup must miss before anything has been stored.
    QVERIFY(!cache.lookup(file, 120, &entry));
    QImage picture(96, 128, QImage::Format_RGB888);
    picture.fill(Qt::darkCyan);
    // The width and height stored are the source document's dimensions, not the picture's. They
    // come back unchanged from lookup.
    QVERIFY(cache.store(file, 120, 2480, 3508, picture));
    QVERIFY(cache.lookup(file, 120, &entry));
    QCOMPARE(entry.width, 2480);
    QCOMPARE(entry.height, 3508);
    QCOMPARE(entry.image.size(), QSize(96, 128));
    QCOMPARE(entry.image.pixelColor(10, 10), QColor(Qt::darkCyan));
    QCOMPARE(entry.pages, 0); // not given: the loader counts them itself
    // The page count rides along, so a hit needs nothing of the file.
    QVERIFY(cache.store(file, 120, 2480, 3508, picture, 7));
    QVERIFY(cache.lookup(file, 120, &entry));
    QCOMPARE(entry.pages, 7);
    // Larger pictures are cut down to the bucket (128 for sizes up to 128).
    QImage big(300, 400, QImage::Format_RGB888);
    big.fill(Qt::red);
    // Item size 100 still falls in the 128 bucket. A 300x400 picture scaled to a height of 128
    // gives 300*128/400 = 96 wide.
    QVERIFY(cache.store(file, 100, 2480, 3508, big));
    QVERIFY(cache.lookup(file, 100, &entry));
    QCOMPARE(entry.image.size(), QSize(96, 128));
}

void TestThumbLoader::cacheRejectsStaleForeignAndSmall()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("page.jpg");
    QVERIFY(Fixtures::makePageQImage(600, 800).save(file, "jpg"));
    ThumbCache cache(dir.filePath("thumbnails"));
    QImage picture(100, 128, QImage::Format_RGB888);
    picture.fill(Qt::blue);
    QVERIFY(cache.store(file, 120, 600, 800, picture));
    ThumbCache::Entry entry;
    // Too small for the large bucket's sizes.
    QVERIFY(cache.store(file, 200, 600, 800, picture));
    QVERIFY(!cache.lookup(file, 200, &entry));
    // The file changed (size differs): stale.
    QVERIFY(Fixtures::makePageQImage(500, 800).save(file, "jpg"));
    QVERIFY(!cache.lookup(file, 120, &entry));
    // A picture another program wrote is not trusted.
    QImage foreign(96, 128, QImage::Format_RGB888);
    foreign.fill(Qt::green);
    foreign.setText("Thumb::URI", QUrl::fromLocalFile(file).toString());
    foreign.setText("Thumb::MTime",
                    QString::number(QFileInfo(file).lastModified().toSecsSinceEpoch()));
    foreign.setText("Thumb::Size", QString::number(QFileInfo(file).size()));
    foreign.setText("Thumb::Image::Width", "500");
    foreign.setText("Thumb::Image::Height", "800");
    // The foreign picture is written straight to the path the cache itself would use. It is
    // rejected even though its URI, mtime, size and dimension texts all match the file.
    QVERIFY(foreign.save(cache.entryPath(file, 128), "png"));
    QVERIFY(!cache.lookup(file, 120, &entry));
    // A damaged cache file is a miss, not a failure.
    QFile damaged(cache.entryPath(file, 128));
    // These bytes are not a decodable image.
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("\x89PNG broken");
    damaged.close();
    QVERIFY(!cache.lookup(file, 120, &entry));
    // Storing for a file that does not exist fails, because there is nothing to record its
    // metadata from.
    QVERIFY(!cache.store(dir.filePath("missing.jpg"), 120, 1, 1, picture));
}

void TestThumbLoader::cacheFollowsDesktopLayout()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("with space.jpg");
    QVERIFY(Fixtures::makePageQImage(100, 100).save(file, "jpg"));
    // The root follows the XDG cache directory with a thumbnails subfolder.
    QCOMPARE(ThumbCache::defaultRoot(), qEnvironmentVariable("XDG_CACHE_HOME") + "/thumbnails");
    ThumbCache cache;
    // The key is the MD5 of the percent-encoded file URI, as in the freedesktop thumbnail layout.
    // The space in the file name checks that the encoded form, with %20, is what gets hashed.
    const QByteArray uri = QUrl::fromLocalFile(file).toEncoded();
    QVERIFY(uri.contains("%20"));
    const QString md5 = QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex();
    // Sizes up to 128 go in normal and 256 goes in large, each named by the hash plus .png.
    QCOMPARE(cache.entryPath(file, 128), ThumbCache::defaultRoot() + "/normal/" + md5 + ".png");
    QCOMPARE(cache.entryPath(file, 256), ThumbCache::defaultRoot() + "/large/" + md5 + ".png");
    QImage picture(100, 100, QImage::Format_RGB888);
    picture.fill(Qt::gray);
    QVERIFY(cache.store(file, 120, 100, 100, picture));
    const QImage stored(cache.entryPath(file, 128));
    // The stored PNG carries the source URI and modification time as text chunks, which lookup
    // checks later.
    QCOMPARE(stored.text("Thumb::URI"), QString::fromUtf8(uri));
    QCOMPARE(stored.text("Thumb::MTime").toLongLong(),
             QFileInfo(file).lastModified().toSecsSinceEpoch());
    // 0x0077 masks the group and other permission bits in QFileDevice, so the entry must be
    // readable and writable by its owner only.
    QCOMPARE(QFileInfo(cache.entryPath(file, 128)).permissions() & 0x0077,
             QFileDevice::Permissions());
}

void TestThumbLoader::loaderSkipsCacheAfterRefresh()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("page.jpg");
    QImage page(300, 400, QImage::Format_RGB888);
    page.fill(Qt::red);
    QVERIFY(page.save(file, "jpg", 95));
    ThumbItemList items;
    auto item = std::make_unique<ThumbItem>();
    item->fileName = file;
    items.insert(0, std::move(item));
    QAtomicInt loaded = 0;
    ThumbLoader loader(
        &items, [&loaded] { loaded.ref(); }, 120);
    QVERIFY(loader.start());
    loader.enqueueBack(file);
    // QTRY_COMPARE polls until the asynchronous load has finished.
    QTRY_COMPARE(loaded.loadAcquire(), 1);
    // The recorded width is the source page's width, not the thumbnail's.
    QCOMPARE(items.picture(0).width, 300);
    // Same size and second, new colour: the cache would still answer red.
    page.fill(Qt::blue);
    // The new save keeps the same dimensions and likely the same second, so a cache check on size
    // and mtime alone could still match the red entry.
    QVERIFY(page.save(file, "jpg", 95));
    // Queueing at the front here is treated as a refresh. The test expects the loader to decode
    // the file again rather than answer from the cache.
    loader.enqueueFront(file);
    QTRY_COMPARE(loaded.loadAcquire(), 2);
    // The thumbnail is about 90x120, so (50, 50) lies well inside it.
    QVERIFY(qBlue(items.picture(0).thumbnail.pixel(50, 50)) > 200);
    // Once both loads are done, nothing should be left in the queue.
    QVERIFY(loader.queued().isEmpty());
    loader.stop();
    loader.stop(); // twice is harmless
}

void TestThumbLoader::queueOperations()
{
    ThumbItemList items;
    ThumbLoader loader(
        &items, [] {}, 120); // not started: the queue only
    for (const char* f : {"a", "b", "c", "d", "e"})
        loader.enqueueBack(f);
    // Prioritised names move to the front in their existing queue order, not in argument order, so
    // b comes before d. The unknown name x is ignored.
    loader.prioritise({"d", "x", "b"}); // what is on screen loads first
    QCOMPARE(loader.queued(), (QStringList{"b", "d", "a", "c", "e"}));
    // Queueing a name that is already queued moves it to the front without adding a duplicate.
    loader.enqueueFront("e");
    // Removing a name that is not queued, such as zz, is ignored.
    loader.remove({"a", "zz"});
    QCOMPARE(loader.queued(), (QStringList{"e", "b", "d", "c"}));
    // Requeue replaces the whole queue with the given list, in the given order.
    loader.requeue({"c", "b"});
    QCOMPARE(loader.queued(), (QStringList{"c", "b"}));
    loader.clear();
    QVERIFY(loader.queued().isEmpty());
    // The item size can be changed without starting the loader.
    loader.setItemSize(144);
    QCOMPARE(loader.itemSize(), 144);
}

TALOMA_TEST_GUILESS_MAIN(TestThumbLoader)
#include "tst_thumbloader.moc"
