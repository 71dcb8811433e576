// Every picture named in the manifest is compiled into the program, under
// both spellings the program uses (":/images/..." and ":images/..."), and
// loads as what it is: icons and pictures at their size and not blank, the
// window icon with all its sizes, the waiting animation as a looping movie,
// the scroll bar pieces stretchable without distortion.
#include "Manifest.h"
#include "TestMain.h"

#include <QIcon>
#include <QImageReader>
#include <QMovie>
#include <QSet>

#include <cmath>

namespace {

const QVector<ManifestEntry>& manifest()
{
    static const QVector<ManifestEntry> entries = [] {
        QVector<ManifestEntry> list;
        QString error;
        if (!readManifest(QStringLiteral(TALOMA_IMAGE_MANIFEST), &list, &error))
            qWarning("%s", qPrintable(error));
        return list;
    }();
    return entries;
}

QVector<ManifestEntry> entriesOfKind(const QStringList& kinds)
{
    QVector<ManifestEntry> found;
    for (const ManifestEntry& e : manifest()) {
        if (kinds.contains(e.kind))
            found.append(e);
    }
    return found;
}

QString resourcePath(const QString& resource)
{
    return ":/images/image_rsc/" + resource;
}
QString shortPath(const QString& resource)
{
    return ":images/image_rsc/" + resource;
}

// Not blank: something is drawn and not everything is the same colour.
bool hasContent(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    bool anyVisible = false;
    bool anyDifferent = false;
    const QRgb first = argb.pixel(0, 0);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            anyVisible = anyVisible || qAlpha(p) > 0;
            anyDifferent = anyDifferent || p != first;
        }
    }
    return anyVisible && anyDifferent;
}

double relativeLuminance(QRgb rgb)
{
    auto channel = [](int c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

// Share of the icon's area that stands out from a window background: nearly
// opaque and at the 3:1 contrast asked of graphical objects.
double visibleShare(const QImage& icon, const QColor& background)
{
    const double bg = relativeLuminance(background.rgb());
    int visible = 0;
    const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            const double l = relativeLuminance(p);
            const double contrast = (qMax(l, bg) + 0.05) / (qMin(l, bg) + 0.05);
            if (qAlpha(p) > 200 && contrast >= 3.0)
                ++visible;
        }
    }
    return double(visible) / (argb.width() * argb.height());
}

void addEntryRows(const QVector<ManifestEntry>& entries)
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QSize>("size");
    for (const ManifestEntry& e : entries)
        QTest::newRow(qPrintable(e.resource)) << e.resource << e.sizes.value(0);
}

} // namespace

class TestImageResources : public QObject
{
    Q_OBJECT

private slots:
    void manifestNamesEveryKindOfPicture();
    void picture_data();
    void picture();
    void actionIconStandsOutOnLightAndDark_data();
    void actionIconStandsOutOnLightAndDark();
    void windowIconHoldsEverySize();
    void waitingAnimationLoops();
    void scrollPiecesStretchWithoutDistortion_data();
    void scrollPiecesStretchWithoutDistortion();
};

void TestImageResources::manifestNamesEveryKindOfPicture()
{
    QSet<QString> kinds;
    for (const ManifestEntry& e : manifest())
        kinds.insert(e.kind);
    QCOMPARE(kinds, (QSet<QString>{"svg", "ico", "spinner", "example"}));
}

void TestImageResources::picture_data()
{
    addEntryRows(entriesOfKind({"svg", "example"}));
}

void TestImageResources::picture()
{
    QFETCH(QString, resource);
    QFETCH(QSize, size);
    QVERIFY2(QFile::exists(shortPath(resource)), qPrintable(shortPath(resource)));
    QImageReader reader(resourcePath(resource));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
    QVERIFY(hasContent(image));
    // The way the program takes it: as an icon, at a tool bar size.
    QVERIFY(!QIcon(shortPath(resource)).pixmap(24).isNull());
}

void TestImageResources::actionIconStandsOutOnLightAndDark_data()
{
    QVector<ManifestEntry> icons;
    for (const ManifestEntry& e : entriesOfKind({"svg"})) {
        if (e.resource.startsWith("action"))
            icons.append(e);
    }
    addEntryRows(icons);
}

// One picture serves light and dark desktop styles, so every action icon must
// keep a recognisable part on both (light fills on dark, outlines on light).
void TestImageResources::actionIconStandsOutOnLightAndDark()
{
    QFETCH(QString, resource);
    const QImage icon = QIcon(resourcePath(resource)).pixmap(24).toImage();
    const double onLight = visibleShare(icon, QColor(0xEF, 0xEF, 0xEF));
    const double onDark = visibleShare(icon, QColor(0x35, 0x35, 0x35));
    const QString shares = QStringLiteral("%1 on light, %2 on dark").arg(onLight).arg(onDark);
    QVERIFY2(onLight > 0.12 && onDark > 0.12, qPrintable(shares));
}

void TestImageResources::windowIconHoldsEverySize()
{
    const QVector<ManifestEntry> icons = entriesOfKind({"ico"});
    QVERIFY(!icons.isEmpty());
    for (const ManifestEntry& e : icons) {
        QImageReader reader(shortPath(e.resource));
        QCOMPARE(reader.imageCount(), e.sizes.size());
        for (int i = 0; i < e.sizes.size(); ++i) {
            QVERIFY(reader.jumpToImage(i));
            const QImage image = reader.read();
            QCOMPARE(image.size(), e.sizes[i]);
            QVERIFY(hasContent(image));
            // Transparent corners: the logo is a rounded tile, not a square.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        }
        const QList<QSize> available = QIcon(shortPath(e.resource)).availableSizes();
        for (const QSize& size : e.sizes)
            QVERIFY2(available.contains(size), qPrintable(QString::number(size.width())));
    }
}

void TestImageResources::waitingAnimationLoops()
{
    const QVector<ManifestEntry> movies = entriesOfKind({"spinner"});
    QVERIFY(!movies.isEmpty());
    for (const ManifestEntry& e : movies) {
        QMovie movie(shortPath(e.resource));
        movie.setCacheMode(QMovie::CacheAll);
        QVERIFY(movie.isValid());
        QVERIFY(movie.frameCount() >= 8);
        QCOMPARE(movie.loopCount(), -1); // endless
        QVERIFY(movie.jumpToFrame(0));
        const QImage first = movie.currentImage();
        QVERIFY(movie.jumpToFrame(1));
        const QImage second = movie.currentImage();
        QCOMPARE(first.size(), e.sizes[0]);
        QVERIFY(hasContent(first));
        QVERIFY(first != second);
        QCOMPARE(qAlpha(first.pixel(0, 0)), 0); // sits on any dialog colour
        QVERIFY(movie.nextFrameDelay() > 0);
    }
}

void TestImageResources::scrollPiecesStretchWithoutDistortion_data()
{
    // The sliders keep 4-pixel caps at both ends and stretch in between; the
    // grooves stretch whole. What stretches must be the same all along.
    QTest::addColumn<QString>("resource");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    for (const char* state : {"Normal", "Hot", "Push"}) {
        const QString h = QStringLiteral("scroll/hScrollSlider_%1.png").arg(state);
        const QString v = QStringLiteral("scroll/vScrollSlider_%1.png").arg(state);
        QTest::newRow(qPrintable(h)) << h << true << 4 << 196;
        QTest::newRow(qPrintable(v)) << v << false << 4 << 196;
    }
    QTest::newRow("hScrollImage") << "scroll/hScrollImage.png" << true << 0 << 16;
    QTest::newRow("vScrollImage") << "scroll/vScrollImage.png" << false << 0 << 16;
}

void TestImageResources::scrollPiecesStretchWithoutDistortion()
{
    QFETCH(QString, resource);
    QFETCH(bool, horizontal);
    QFETCH(int, from);
    QFETCH(int, to);
    const QImage image = QImage(shortPath(resource)).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!image.isNull());
    const int across = horizontal ? image.height() : image.width();
    for (int along = from; along < to; ++along) {
        for (int k = 0; k < across; ++k) {
            const QRgb reference = horizontal ? image.pixel(from, k) : image.pixel(k, from);
            const QRgb pixel = horizontal ? image.pixel(along, k) : image.pixel(k, along);
            if (pixel != reference)
                QFAIL(qPrintable(QStringLiteral("uneven at %1, %2").arg(along).arg(k)));
        }
    }
}

TALOMA_TEST_MAIN(TestImageResources)
#include "tst_imageresources.moc"
