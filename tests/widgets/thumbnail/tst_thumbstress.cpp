// Many quick list operations while the loader works: nothing crashes and
// every thumbnail ends on the item of the file it was read from.
#include "ModalDialogAnswerer.h"
#include "TestMain.h"
#include "ThumbTestFiles.h"
#include "XMImgThumb.h"

#include <QRandomGenerator>

class TestThumbStress : public QObject
{
    Q_OBJECT
private slots:
    void quickOperationsKeepPicturesOnTheirItems();
};

namespace {
// Returns the number after the first '-' in the file's base name, e.g. a base name ending in "-7"
// gives 7; text that is not a number gives 0, so the final check fails for any file name that does
// not carry its index.
int fileIndex(const QString& path)
{
    return QFileInfo(path).completeBaseName().section('-', 1).toInt();
}
} // namespace

void TestThumbStress::quickOperationsKeepPicturesOnTheirItems()
{
    ThumbTestFiles files;
    const int total = 60;
    const QStringList pages = files.make(total, 400, 520, "stress");
    XMImgThumb bar;
    bar.resize(300, 500);
    bar.show();
    // A fixed seed makes every run replay the same 400 operations, so a failure can be reproduced
    // round by round.
    QRandomGenerator rng(20240601);
    for (int round = 0; round < 400; ++round) {
        int n = 0;
        // The count is read again each round so that every random index and position below is
        // drawn within the current list.
        bar.getItemCount(&n);
        switch (rng.bounded(8)) {
        case 0: {
            // Only files not yet listed, so no question is asked.
            QStringList fresh;
            for (const QString& p : pages) {
                bool listed = false;
                // Each page is checked against every listed file name, because inserting a file
                // that is already listed would ask a question, and no more than 8 fresh files are
                // taken per insert.
                for (int i = 0; i < n && !listed; ++i) {
                    QString f;
                    bar.getItemFileName(i, &f);
                    listed = f == p;
                }
                if (!listed && fresh.size() < 8)
                    fresh << p;
            }
            if (!fresh.isEmpty())
                QCOMPARE(bar.insertItems(fresh, n ? int(rng.bounded(n + 1)) : 0, false, true), 0);
            break;
        }
        case 1:
            if (n)
                QCOMPARE(bar.removeItems({int(rng.bounded(n)), int(rng.bounded(n))}, 0), 0);
            break;
        case 2:
            bar.zoomInItems();
            break;
        case 3:
            bar.zoomOutItems();
            break;
        case 4:
            if (n)
                QCOMPARE(bar.refreshItem(int(rng.bounded(n))), 0);
            break;
        case 5:
            if (n > 1) {
                QString f;
                bar.getItemFileName(int(rng.bounded(n)), &f);
                // The target is drawn from 0 to n and can be the item's own position; moving is
                // only tried with two or more items.
                QCOMPARE(bar.moveItems({f}, int(rng.bounded(n + 1))), 0);
            }
            break;
        case 6:
            QCOMPARE(bar.sortItems(), 0);
            break;
        default:
            // One in ten of the default rounds empties the list; the rest only change the current
            // item.
            if (rng.bounded(10) == 0)
                QCOMPARE(bar.removeAllItems(0), 0);
            else if (n)
                QCOMPARE(bar.setCurrItem(int(rng.bounded(n))), 0);
            break;
        }
        if (round % 16 == 0)
            QCoreApplication::processEvents(); // let some results land between bursts
    }
    int n = 0;
    bar.getItemCount(&n);
    // If the random rounds ended with an empty list, ten pages are added so the final checks have
    // items to look at.
    if (n == 0)
        QCOMPARE(bar.addItems(pages.mid(0, 10), true), 0);
    QVERIFY(waitForThumbnails(&bar, 30000));
    bar.getItemCount(&n);
    for (int i = 0; i < n; ++i) {
        QString f;
        bar.getItemFileName(i, &f);
        const QImage thumb = bar.itemThumbnail(i);
        // A thumbnail must fit inside the item square in both directions.
        QVERIFY(thumb.width() <= bar.itemSize() && thumb.height() <= bar.itemSize());
        const QColor c = thumb.pixelColor(thumb.width() / 2, thumb.height() / 2);
        // The centre colour tells which of the 60 files the thumbnail was read from; it must match
        // the index in the item's own file name, so a thumbnail left on the wrong item after
        // inserts, moves or sorts fails here.
        QCOMPARE(ThumbTestFiles::indexForColour(c, total), fileIndex(f));
        // Every file was made 400 by 520, so each item must report that size.
        QCOMPARE(bar.itemImageSize(i), QSize(400, 520));
    }
}

TALOMA_TEST_MAIN(TestThumbStress)
#include "tst_thumbstress.moc"
