// Test pages for the thumbnail bar: small image files whose colour tells
// which file a thumbnail came from, and a recorder of the bar's signals.
#ifndef TALOMA_THUMBTESTFILES_H
#define TALOMA_THUMBTESTFILES_H

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

class XMImgThumb;

class ThumbTestFiles
{
public:
    ThumbTestFiles();
    // count JPEG pages "page-000.jpg"... of width x height, each filled with
    // colourFor(index).
    QStringList make(int count, int width = 300, int height = 400, const QString& stem = "page");
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString dir() const { return m_dir.path(); }
    static QColor colourFor(int index);
    // The file index whose colour is nearest to c.
    static int indexForColour(QColor c, int count);

private:
    QTemporaryDir m_dir;
};

// Records the bar's signals as short texts, in order: "count 3", "curr 2",
// "sel", "dbl 1", "menu -1", "drop 2".
class ThumbSignalLog : public QObject
{
    Q_OBJECT
public:
    explicit ThumbSignalLog(XMImgThumb* bar);
    QStringList take();
    QStringList entries;
};

// The colour a cell shows under the black overlay of the given alpha.
QColor overlaid(QColor c, int alpha);
// Colours equal within a few steps per channel (JPEG, blending).
bool sameColour(QColor a, QColor b, int tolerance = 6);

// Waits until every item of the bar has a thumbnail.
bool waitForThumbnails(XMImgThumb* bar, int timeoutMs = 10000);

#endif
