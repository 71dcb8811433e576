/*
 * Writes JPEG pages into a temporary directory, each filled with a colour derived from its index,
 * so a thumbnail's colour maps back to its page through indexForColour. ThumbSignalLog connects to
 * the bar's signals and stores each as a short text in arrival order, which take() hands out and
 * clears. waitForThumbnails polls until every item has a thumbnail or the timeout passes, and
 * overlaid and sameColour let tests compare a cell's colour under a black overlay within a
 * tolerance.
 */
#include "ThumbTestFiles.h"

#include "XMImgThumb.h"

#include <QImage>
#include <QtTest>

ThumbTestFiles::ThumbTestFiles() {}

QColor ThumbTestFiles::colourFor(int index)
{
    // Hue steps by 47 degrees and value by 13 within 80..239, so index 1 gives hue 47, value 93
    // and index 8 hue 16, value 184, keeping neighbours apart.
    return QColor::fromHsv((index * 47) % 360, 255, 80 + (index * 13) % 160);
}

int ThumbTestFiles::indexForColour(QColor c, int count)
{
    // Distance is the sum of the channel differences; a tie keeps the lower index, and a count of
    // 0 returns -1.
    int best = -1, bestDistance = 1 << 30;
    for (int i = 0; i < count; ++i) {
        const QColor k = colourFor(i);
        const int d =
            qAbs(k.red() - c.red()) + qAbs(k.green() - c.green()) + qAbs(k.blue() - c.blue());
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

QStringList ThumbTestFiles::make(int count, int width, int height, const QString& stem)
{
    QStringList files;
    for (int i = 0; i < count; ++i) {
        QImage image(width, height, QImage::Format_RGB888);
        image.fill(colourFor(i));
        const QString file =
            m_dir.filePath(QStringLiteral("%1-%2.jpg").arg(stem).arg(i, 3, 10, QLatin1Char('0')));
        image.save(file, "jpg", 95);
        files.append(file);
    }
    return files;
}

ThumbSignalLog::ThumbSignalLog(XMImgThumb* bar)
{
    connect(bar, &XMImgThumb::itemCountChanged, this,
            [this](int n) { entries << QStringLiteral("count %1").arg(n); });
    connect(bar, &XMImgThumb::currItemChanged, this,
            [this](int i) { entries << QStringLiteral("curr %1").arg(i); });
    connect(bar, &XMImgThumb::itemSelectingChanged, this, [this] { entries << "sel"; });
    connect(bar, &XMImgThumb::itemDoubleClicked, this,
            [this](int i) { entries << QStringLiteral("dbl %1").arg(i); });
    connect(bar, QOverload<int>::of(&XMImgThumb::contextMenuEvent), this,
            [this](int i) { entries << QStringLiteral("menu %1").arg(i); });
    connect(bar, &XMImgThumb::drop, this, [this](const QObject*, const QStringList&, int pos) {
        entries << QStringLiteral("drop %1").arg(pos);
    });
}

QStringList ThumbSignalLog::take()
{
    QStringList out;
    // Swapping empties entries, so each take returns only the signals since the previous one.
    out.swap(entries);
    return out;
}

bool waitForThumbnails(XMImgThumb* bar, int timeoutMs)
{
    auto all = [bar] {
        int n = 0;
        bar->getItemCount(&n);
        for (int i = 0; i < n; ++i)
            if (!bar->hasThumbnail(i))
                return false;
        return true;
    };
    QElapsedTimer timer;
    timer.start();
    // Polls every 5 ms while qWait processes events; a bar with no items passes at once.
    while (!all()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}

QColor overlaid(QColor c, int alpha)
{
    // Integer blend towards black: 200 under alpha 128 gives 200 * 127 / 255 = 99.
    auto mix = [alpha](int v) { return v * (255 - alpha) / 255; };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

bool sameColour(QColor a, QColor b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}
