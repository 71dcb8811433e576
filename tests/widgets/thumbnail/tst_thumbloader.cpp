// The loader's picture rules and the persistent thumbnail cache.
#include "ImageFixtures.h"
#include "TestMain.h"
#include "ThumbCache.h"
#include "ThumbLoader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QUrl>

class TestThumbLoader : public QObject
{
    Q_OBJECT
private slots:
    void makeThumbnail_data();
    void makeThumbnail();
    void monoIsBlackOnWhite();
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
    QTest::newRow("grey portrait") << 2 << QSize(1700, 2200) << QSize(92, 120);
    QTest::newRow("rgb landscape") << 4 << QSize(300, 200) << QSize(120, 80);
    QTest::newRow("rgba fits") << 6 << QSize(100, 50) << QSize(100, 50);
    QTest::newRow("one bit") << 1 << QSize(241, 120) << QSize(120, 59);
    QTest::newRow("bgr not shown") << 3 << QSize(100, 100) << QSize(0, 0);
    QTest::newRow("bgra not shown") << 5 << QSize(100, 100) << QSize(0, 0);
}

void TestThumbLoader::makeThumbnail()
{
    QFETCH(int, type);
    QFETCH(QSize, image);
    xm::ImagePtr img =
        Fixtures::makeImage(uint32_t(type), uint32_t(image.width()), uint32_t(image.height()));
    const QImage thumb = ThumbLoader::makeThumbnail(img.get(), 120);
    QTEST(thumb.size(), "thumb");
}

void TestThumbLoader::monoIsBlackOnWhite()
{
    XMImage raw = nullptr;
    QCOMPARE(XMBase_CreateImage(8, 1, XM_IMAGE_BW, 1, &raw), XM_OK);
    xm::ImagePtr img(raw);
    unsigned char* data = nullptr;
    XMBase_GetImageData(raw, &data);
    data[0] = 0x80; // first pixel black
    const QImage thumb = ThumbLoader::makeThumbnail(raw, 120);
    QCOMPARE(qGray(thumb.pixel(0, 0)), 0);
    QCOMPARE(qGray(thumb.pixel(1, 0)), 255);
}

void TestThumbLoader::cacheRoundTrip()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("page.jpg");
    QVERIFY(Fixtures::makePageQImage(600, 800).save(file, "jpg"));
    ThumbCache cache(dir.filePath("thumbnails"));
    ThumbCache::Entry entry;
    QVERIFY(!cache.lookup(file, 120, &entry));
    QImage picture(96, 128, QImage::Format_RGB888);
    picture.fill(Qt::darkCyan);
    QVERIFY(cache.store(file, 120, 2480, 3508, picture));
    QVERIFY(cache.lookup(file, 120, &entry));
    QCOMPARE(entry.width, 2480);
    QCOMPARE(entry.height, 3508);
    QCOMPARE(entry.image.size(), QSize(96, 128));
    QCOMPARE(entry.image.pixelColor(10, 10), QColor(Qt::darkCyan));
    // Larger pictures are cut down to the bucket (128 for sizes up to 128).
    QImage big(300, 400, QImage::Format_RGB888);
    big.fill(Qt::red);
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
    QVERIFY(foreign.save(cache.entryPath(file, 128), "png"));
    QVERIFY(!cache.lookup(file, 120, &entry));
    // A damaged cache file is a miss, not a failure.
    QFile damaged(cache.entryPath(file, 128));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("\x89PNG broken");
    damaged.close();
    QVERIFY(!cache.lookup(file, 120, &entry));
    QVERIFY(!cache.store(dir.filePath("missing.jpg"), 120, 1, 1, picture));
}

void TestThumbLoader::cacheFollowsDesktopLayout()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("with space.jpg");
    QVERIFY(Fixtures::makePageQImage(100, 100).save(file, "jpg"));
    QCOMPARE(ThumbCache::defaultRoot(), qEnvironmentVariable("XDG_CACHE_HOME") + "/thumbnails");
    ThumbCache cache;
    const QByteArray uri = QUrl::fromLocalFile(file).toEncoded();
    QVERIFY(uri.contains("%20"));
    const QString md5 = QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex();
    QCOMPARE(cache.entryPath(file, 128), ThumbCache::defaultRoot() + "/normal/" + md5 + ".png");
    QCOMPARE(cache.entryPath(file, 256), ThumbCache::defaultRoot() + "/large/" + md5 + ".png");
    QImage picture(100, 100, QImage::Format_RGB888);
    picture.fill(Qt::gray);
    QVERIFY(cache.store(file, 120, 100, 100, picture));
    const QImage stored(cache.entryPath(file, 128));
    QCOMPARE(stored.text("Thumb::URI"), QString::fromUtf8(uri));
    QCOMPARE(stored.text("Thumb::MTime").toLongLong(),
             QFileInfo(file).lastModified().toSecsSinceEpoch());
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
    QTRY_COMPARE(loaded.loadAcquire(), 1);
    QCOMPARE(items.picture(0).width, 300);
    // Same size and second, new colour: the cache would still answer red.
    page.fill(Qt::blue);
    QVERIFY(page.save(file, "jpg", 95));
    loader.enqueueFront(file);
    QTRY_COMPARE(loaded.loadAcquire(), 2);
    QVERIFY(qBlue(items.picture(0).thumbnail.pixel(50, 50)) > 200);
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
    loader.prioritise({"d", "x", "b"}); // what is on screen loads first
    QCOMPARE(loader.queued(), (QStringList{"b", "d", "a", "c", "e"}));
    loader.enqueueFront("e");
    loader.remove({"a", "zz"});
    QCOMPARE(loader.queued(), (QStringList{"e", "b", "d", "c"}));
    loader.requeue({"c", "b"});
    QCOMPARE(loader.queued(), (QStringList{"c", "b"}));
    loader.clear();
    QVERIFY(loader.queued().isEmpty());
    loader.setItemSize(144);
    QCOMPARE(loader.itemSize(), 144);
}

TALOMA_TEST_GUILESS_MAIN(TestThumbLoader)
#include "tst_thumbloader.moc"
