// The bar's list operations with their result codes and signal order, the
// loader's results, setters and painting.
#include "ImageFixtures.h"
#include "ModalDialogAnswerer.h"
#include "TestMain.h"
#include "ThumbTestFiles.h"
#include "XMImgFmt.h"
#include "XMImgThumb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {
// Keeps the second field of each listed file's base name split on '-', which tests compare with
// ids().
QStringList names(XMImgThumb& bar)
{
    QStringList out;
    int n = 0;
    bar.getItemCount(&n);
    for (int i = 0; i < n; ++i) {
        QString f;
        bar.getItemFileName(i, &f);
        out << QFileInfo(f).completeBaseName().section('-', 1);
    }
    return out;
}
// Same as the input tests' helper: selected indices in ascending order, empty for an empty bar.
QList<int> selection(XMImgThumb& bar)
{
    QList<int> out;
    int n = 0;
    bar.getItemCount(&n);
    for (int i = 0; i < n; ++i) {
        bool s = false;
        bar.getItemSelecting(i, &s);
        if (s)
            out << i;
    }
    return out;
}
// Pads each number to three digits, so 3 becomes "003", to match names().
QStringList ids(std::initializer_list<int> list)
{
    QStringList out;
    for (int i : list)
        out << QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    return out;
}
} // namespace

// Each test gets a fresh, empty bar from init, shown at 300 by 600; replacing the pointers in the
// next init destroys the previous bar and files.
class TestThumbList : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void queriesCheckArguments();
    void toolTipNamesFilePagesAndSize();
    void addSelectsNewItemsAndSignalsInOrder();
    void insertFiltersFiles();
    void insertAlreadyLoadedAtSamePlace();
    void insertAlreadyLoadedAnswerNo();
    void insertAlreadyLoadedAnswerYes();
    void insertStandardisesNames();
    void moveItems_data();
    void moveItems();
    void moveItemsTo_data();
    void moveItemsTo();
    void sortItems();
    void removeItems();
    void removeCurrentAndDeleteFiles();
    void removeAllItems();
    void setCurrItem();
    void setters_data();
    void setters();
    void scrollImagesWholeSet();
    void setItemFileNameReloads();
    void refreshReadsRewrittenFile();
    void loaderStoresFullSizeAndRightPicture();
    void zoomRequeuesAndKeepsOldPictures();
    void paintsCellsAndDefaultImage();

private:
    std::unique_ptr<ThumbTestFiles> m_files;
    QStringList m_pages;
    std::unique_ptr<XMImgThumb> m_bar;
};

void TestThumbList::init()
{
    m_files = std::make_unique<ThumbTestFiles>();
    m_pages = m_files->make(8);
    m_bar = std::make_unique<XMImgThumb>();
    m_bar->resize(300, 600);
    m_bar->show();
}

// Pointing at a thumbnail tells which file it is, how many pages it has
// and how large it is; a multi-page file is counted once loaded.
void TestThumbList::toolTipNamesFilePagesAndSize()
{
    // The multi-page file goes next to the generated pages.
    const QString tiff = QFileInfo(m_pages[0]).dir().filePath("three.tif");
    XMImgWriter writer = nullptr;
    QCOMPARE(XMImgFmt_OpenImageWriter(QFile::encodeName(tiff).constData(), 0, &writer), 0);
    for (int i = 0; i < 3; ++i) {
        // Three 60 by 80 grey pages, each built from its own seed.
        xm::ImagePtr page = Fixtures::makeImage(XM_IMAGE_GRAY, 60, 80, uint32_t(i));
        QCOMPARE(XMImgFmt_SaveImageToWriter(writer, page.get(), nullptr), 0);
    }
    QCOMPARE(XMImgFmt_CloseImageWriter(writer), 0);
    QCOMPARE(m_bar->addItems({tiff, m_pages[1]}, false), 0);
    // The page count comes from the loader, so the test waits for it.
    QTRY_COMPARE(m_bar->itemPageCount(0), 3);
    QTRY_COMPARE(m_bar->itemPageCount(1), 1);
    const QStringList multi = m_bar->itemToolTip(0).split('\n');
    QCOMPARE(multi.size(), 2);
    // The first line is the path with native separators.
    QCOMPARE(multi[0], QDir::toNativeSeparators(tiff));
    QVERIFY2(multi[1].startsWith("3 pages, "), qPrintable(multi[1]));
    // The size is the file's byte count formatted by the current locale.
    QVERIFY(multi[1].endsWith(QLocale().formattedDataSize(QFileInfo(tiff).size())));
    // One page uses the singular word.
    QVERIFY2(m_bar->itemToolTip(1).split('\n').value(1).startsWith("1 page, "),
             qPrintable(m_bar->itemToolTip(1)));
    // An index past the end gives an empty tooltip.
    QVERIFY(m_bar->itemToolTip(2).isEmpty());
}

void TestThumbList::queriesCheckArguments()
{
    // A null output pointer is refused with 3.
    QCOMPARE(m_bar->getItemCount(nullptr), 3);
    QString f;
    bool s;
    // On an empty bar index 0 is out of range, so both getters return 3.
    QCOMPARE(m_bar->getItemFileName(0, &f), 3);
    QCOMPARE(m_bar->getItemSelecting(0, &s), 3);
    QCOMPARE(m_bar->addItems(m_pages.mid(0, 2), false), 0);
    QCOMPARE(m_bar->getItemFileName(1, &f), 0);
    QCOMPARE(f, m_pages[1]);
    // The null-pointer check holds even for a valid index.
    QCOMPARE(m_bar->getItemSelecting(1, nullptr), 3);
    QCOMPARE(m_bar->getItemFileName(2, &f), 3);
    // Both a negative index and one equal to the count return 3.
    QCOMPARE(m_bar->getItemFileName(-1, &f), 3);
}

void TestThumbList::addSelectsNewItemsAndSignalsInOrder()
{
    ThumbSignalLog log(m_bar.get());
    QCOMPARE(m_bar->addItems(m_pages.mid(0, 3), true), 0);
    // Adding emits the count, then the current item moves to the last new one, then the selection.
    QCOMPARE(log.take(), (QStringList{"count 3", "curr 2", "sel"}));
    QCOMPARE(selection(*m_bar), (QList<int>{0, 1, 2}));
    // The anchor follows the new current item, the last added.
    QCOMPARE(m_bar->anchorIndex(), 2);
    // Without makeCurrent the current item stays, the new one alone is selected.
    QCOMPARE(m_bar->insertItem(m_pages[3], 0, false), 0);
    // The current item's index changes from 2 to 3 when an item is inserted before it, so a
    // current-item signal is still sent.
    QCOMPARE(log.take(), (QStringList{"count 4", "curr 3", "sel"}));
    QCOMPARE(names(*m_bar), ids({3, 0, 1, 2}));
    QCOMPARE(selection(*m_bar), (QList<int>{0}));
    QCOMPARE(m_bar->currentIndex(), 3); // still page 2, moved by one
    QCOMPARE(m_bar->addItem(m_pages[4], true), 0);
    QCOMPARE(log.take(), (QStringList{"count 5", "curr 4", "sel"}));
    // Insert positions below 0 or past the count (5) are refused with 3.
    QCOMPARE(m_bar->insertItems(m_pages, -1, false, true), 3);
    QCOMPARE(m_bar->insertItems(m_pages, 6, false, true), 3);
}

void TestThumbList::insertFiltersFiles()
{
    ThumbSignalLog log(m_bar.get());
    QFile text(m_files->path("notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("plain words, no picture");
    text.close();
    {
        // Answers the message box that the bar shows with Ok.
        ModalDialogAnswerer answer(QMessageBox::Ok);
        QCOMPARE(
            m_bar->addItems({m_files->dir(), text.fileName(), m_files->path("missing.png")}, true),
            3);
        QVERIFY(answer.answered());
        QCOMPARE(answer.text(), QStringLiteral("unsupported file format"));
    }
    // An empty list is refused without any message box.
    QCOMPARE(m_bar->addItems({}, true), 3); // silently
    // Neither refused call emitted any signal.
    QVERIFY(log.take().isEmpty());
    // Duplicates in one call and unsupported files among good ones are dropped.
    QCOMPARE(m_bar->addItems({m_pages[0], text.fileName(), m_pages[0], m_pages[1]}, true), 0);
    QCOMPARE(names(*m_bar), ids({0, 1}));
}

void TestThumbList::insertAlreadyLoadedAtSamePlace()
{
    QCOMPARE(m_bar->addItems(m_pages.mid(0, 4), true), 0);
    QCOMPARE(m_bar->setCurrItem(0), 0);
    ThumbSignalLog log(m_bar.get());
    ModalDialogAnswerer answer(QMessageBox::Ok);
    // Position 3 is right after item 2's own place, so nothing moves.
    QCOMPARE(m_bar->insertItem(m_pages[2], 3, true), 0); // just after itself
    QVERIFY(answer.answered());
    QCOMPARE(answer.text(), QStringLiteral("file have been loaded"));
    QCOMPARE(names(*m_bar), ids({0, 1, 2, 3}));
    QCOMPARE(selection(*m_bar), (QList<int>{2}));
    // The already-listed item still becomes current and the only selected one.
    QCOMPARE(m_bar->currentIndex(), 2);
    // The count does not change, so no count signal comes first.
    QCOMPARE(log.take(), (QStringList{"curr 2", "sel"}));
}

void TestThumbList::insertAlreadyLoadedAnswerNo()
{
    QCOMPARE(m_bar->addItems(m_pages.mid(0, 4), true), 0);
    ModalDialogAnswerer answer(QMessageBox::No);
    // Page 1 is already listed and page 5 is new.
    QCOMPARE(m_bar->addItems({m_pages[1], m_pages[5]}, false), 0);
    QVERIFY(answer.answered());
    QCOMPARE(answer.text(),
             QStringLiteral("some files have been loaded, do you want to move to end?"));
    // Answering No leaves page 1 in place while page 5 is appended.
    QCOMPARE(names(*m_bar), ids({0, 1, 2, 3, 5}));
    // Both the already-listed item and the new one end up selected.
    QCOMPARE(selection(*m_bar), (QList<int>{1, 4}));
    QCOMPARE(m_bar->currentIndex(), 1);
}

void TestThumbList::insertAlreadyLoadedAnswerYes()
{
    QCOMPARE(m_bar->addItems(m_pages.mid(0, 5), true), 0);
    ThumbSignalLog log(m_bar.get());
    ModalDialogAnswerer answer(QMessageBox::Yes);
    // Page 4 is listed at index 4 and is asked for at index 1.
    QCOMPARE(m_bar->insertItem(m_pages[4], 1, true), 0);
    QCOMPARE(answer.text(),
             QStringLiteral("file have been loaded, do you want to move to specified location?"));
    // Answering Yes moves it there.
    QCOMPARE(names(*m_bar), ids({0, 4, 1, 2, 3}));
    QCOMPARE(m_bar->currentIndex(), 1);
    // Same count, the current index changed, the selection went from all to one.
    QCOMPARE(log.take(), (QStringList{"curr 1", "sel"}));
}

void TestThumbList::insertStandardisesNames()
{
    // A path with "." and "sub/.." parts that should resolve to page 0's own path.
    const QString twisted = m_files->dir() + "/./sub/../" + QFileInfo(m_pages[0]).fileName();
    // The sub directory is created so every part of the path exists.
    QVERIFY(QDir(m_files->dir()).mkdir("sub"));
    QCOMPARE(m_bar->addItem(twisted, true), 0);
    QString f;
    m_bar->getItemFileName(0, &f);
    // The listed name is the standardised one, equal to the plain path.
    QCOMPARE(f, m_pages[0]);
    ModalDialogAnswerer answer(QMessageBox::Ok);
    // The plain path names the same file, so the already-loaded message appears.
    QCOMPARE(m_bar->addItem(m_pages[0], true), 0); // the same file: already loaded
    QVERIFY(answer.answered());
}

void TestThumbList::moveItems_data()
{
    QTest::addColumn<QList<int>>("move");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("rc");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("current");
    // Six items 0..5, current 2.
    QTest::newRow("to front") << QList<int>{3, 5} << 0 << 0 << ids({3, 5, 0, 1, 2, 4}) << 4;
    // Position 6 equals the count and means appending.
    QTest::newRow("to end") << QList<int>{0, 2} << 6 << 0 << ids({1, 3, 4, 5, 0, 2}) << 5;
    // Position 3 counts in the list before the move, so the items go before page 3.
    QTest::newRow("into the middle") << QList<int>{0, 5} << 3 << 0 << ids({1, 2, 0, 5, 3, 4}) << 1;
    QTest::newRow("onto itself") << QList<int>{2} << 2 << 0 << ids({0, 1, 2, 3, 4, 5}) << 2;
    // Position 7 is past the count and is refused without changes.
    QTest::newRow("pos past end") << QList<int>{1} << 7 << 3 << ids({0, 1, 2, 3, 4, 5}) << 2;
    // Only the unlisted file is given, so nothing matches and the call returns 3.
    QTest::newRow("nothing listed") << QList<int>{} << 0 << 3 << ids({0, 1, 2, 3, 4, 5}) << 2;
}

void TestThumbList::moveItems()
{
    QFETCH(QList<int>, move);
    QFETCH(int, pos);
    QCOMPARE(m_bar->addItems(m_pages.mid(0, 6), true), 0);
    QCOMPARE(m_bar->setCurrItem(2), 0);
    QStringList files;
    for (int i : move)
        files << m_pages[i];
    // Every list also names a file the bar does not hold; it is skipped when other files match.
    files << m_files->path("not-listed.png");
    QTEST(m_bar->moveItems(files, pos), "rc");
    QTEST(names(*m_bar), "order");
    QTEST(m_bar->currentIndex(), "current");
    // After a move the anchor equals the current item.
    QCOMPARE(m_bar->anchorIndex(), m_bar->currentIndex());
}

void TestThumbList::moveItemsTo_data()
{
    QTest::addColumn<QList<int>>("move");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("rc");
    QTest::addColumn<QStringList>("order");
    // The moved items keep the order they were given in, 4 before 1.
    QTest::newRow("to front") << QList<int>{4, 1} << 0 << 0 << ids({4, 1, 0, 2, 3, 5});
    // The index counts in the list after the moved items are taken out: 2, 3, 4, 5, with the moved
    // ones inserted at 2.
    QTest::newRow("to index 2") << QList<int>{0, 1} << 2 << 0 << ids({2, 3, 0, 1, 4, 5});
    QTest::newRow("past the shortened end")
        << QList<int>{0, 1, 2} << 4 << 0 << ids({3, 4, 5, 0, 1, 2});
    // An index equal to the full count is refused.
    QTest::newRow("index = count") << QList<int>{0} << 6 << 3 << ids({0, 1, 2, 3, 4, 5});
}

void TestThumbList::moveItemsTo()
{
    QFETCH(QList<int>, move);
    QFETCH(int, index);
    QCOMPARE(m_bar->addItems(m_pages.mid(0, 6), true), 0);
    QStringList files;
    for (int i : move)
        files << m_pages[i];
    QTEST(m_bar->moveItemsTo(files, index), "rc");
    QTEST(names(*m_bar), "order");
}

void TestThumbList::sortItems()
{
    QCOMPARE(m_bar->addItems(m_pages.mid(0, 6), true), 0);
    QCOMPARE(m_bar->setCurrItem(1), 0);
    ThumbSignalLog log(m_bar.get());
    QCOMPARE(m_bar->sortItems(), 0);
    QCOMPARE(names(*m_bar), ids({0, 2, 4, 5, 3, 1}));
    QCOMPARE(m_bar->currentIndex(), 5);
    QCOMPARE(m_bar->anchorIndex(), 5);
    // Only the current index changes: the page 1 item moved to index 5, and the selection moved
    // with it, so no selection signal is sent.
    QCOMPARE(log.take(), QStringList{"curr 5"});
    QCOMPARE(selection(*m_bar), QList<int>{5}); // the flag travelled with its item
    m_bar->removeAllItems(0);
    QCOMPARE(m_bar->addItem(m_pages[0], true), 0);
    QCOMPARE(m_bar->sortItems(), 0);
    // Sorting a single item succeeds and leaves it alone.
    QCOMPARE(names(*m_bar), ids({0}));
}

void TestThumbList::removeItems()
{
    QCOMPARE(m_bar->addItems(m_pages.mid(0, 6), true), 0);
    QCOMPARE(m_bar->setCurrItem(4), 0);
    ThumbSignalLog log(m_bar.get());
    // An empty index list is refused.
    QCOMPARE(m_bar->removeItems({}, 0), 3);
    // Index 6 is out of range, so the whole call fails and item 1 stays too.
    QCOMPARE(m_bar->removeItems({1, 6}, 0), 3); // checked before anything goes
    QCOMPARE(names(*m_bar).size(), 6);
    // Indices name items at the call; duplicates are ignored.
    QCOMPARE(m_bar->removeItems({3, 1, 3, 0}, 0), 0);
    QCOMPARE(names(*m_bar), ids({2, 4, 5}));
    // The current page 4 moves from index 4 to 1.
    QCOMPARE(m_bar->currentIndex(), 1);
    QCOMPARE(log.take(), (QStringList{"count 3", "curr 1"})); // no selected item removed
    // After the removal only three items remain, so index 3 is out of range.
    QCOMPARE(m_bar->removeItem(3, 0), 3);
    for (const QString& f : m_pages.mid(0, 6))
        QVERIFY(QFile::exists(f)); // mode 0 only closes
}

void TestThumbList::removeCurrentAndDeleteFiles()
{
    QCOMPARE(m_bar->addItems(m_pages.mid(0, 3), true), 0);
    ThumbSignalLog log(m_bar.get());
    // Mode 2 removes the current item and also deletes its file.
    QCOMPARE(m_bar->removeItem(2, 2), 0);
    QCOMPARE(m_bar->currentIndex(), -1); // the bar does not pick another
    QCOMPARE(log.take(), (QStringList{"count 2", "curr -1", "sel"}));
    // Only the removed item's file is deleted.
    QVERIFY(!QFile::exists(m_pages[2]));
    QVERIFY(QFile::exists(m_pages[1]));
}

void TestThumbList::removeAllItems()
{
    ThumbSignalLog log(m_bar.get());
    // Clearing an empty bar succeeds and emits nothing.
    QCOMPARE(m_bar->removeAllItems(0), 0);
    QVERIFY(log.take().isEmpty());
    QCOMPARE(m_bar->addItems(m_pages.mid(0, 3), true), 0);
    log.take();
    QCOMPARE(m_bar->removeAllItems(2), 0);
    QCOMPARE(log.take(), (QStringList{"count 0", "curr -1", "sel"}));
    // With no items the bar's content geometry is marked invalid.
    QVERIFY(!m_bar->geometry().contentValid);
    QVERIFY(!QFile::exists(m_pages[0]));
    QCOMPARE(m_bar->currentIndex(), -1);
    QCOMPARE(m_bar->anchorIndex(), -1);
}

void TestThumbList::setCurrItem()
{
    QCOMPARE(m_bar->addItems(m_pages.mid(0, 8), true), 0);
    ThumbSignalLog log(m_bar.get());
    // Index 8 is the count, one past the last item.
    QCOMPARE(m_bar->setCurrItem(8), 3);
    QCOMPARE(m_bar->setCurrItem(0), 0);
    QCOMPARE(log.take(), (QStringList{"curr 0", "sel"}));
    QCOMPARE(selection(*m_bar), QList<int>{0});
    // Setting the same current item again emits nothing.
    QCOMPARE(m_bar->setCurrItem(0), 0);
    QVERIFY(log.take().isEmpty());
    // Scrolled into view in a short bar.
    m_bar->resize(300, 200);
    // In a 200-pixel-high bar, item 7 starts outside the view and is scrolled into it.
    QCOMPARE(m_bar->setCurrItem(7), 0);
    const QRect cell = m_bar->geometry().cellInWidget(7);
    QVERIFY(QRect(0, 0, 300, 200).contains(cell));
}

void TestThumbList::setters_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("emptyRc");
    QTest::addColumn<int>("listedRc");
    // Each row gives a setter and a value, then the result expected on an empty bar and then with
    // one item listed.
    QTest::newRow("item size 59") << "size" << 59 << 3 << 3;
    QTest::newRow("item size 241") << "size" << 241 << 3 << 3;
    // A valid size is accepted on an empty bar but refused with 1 once items are listed.
    QTest::newRow("item size 100") << "size" << 100 << 0 << 1;
    QTest::newRow("text height 41") << "text" << 41 << 3 << 3;
    QTest::newRow("text height 0") << "text" << 0 << 0 << 1;
    QTest::newRow("scroll size 9") << "scroll" << 9 << 3 << 3;
    QTest::newRow("scroll size 16") << "scroll" << 16 << 0 << 1;
    QTest::newRow("slider min 65") << "slider" << 65 << 3 << 3;
    QTest::newRow("slider min 20") << "slider" << 20 << 0 << 1;
    // Type 1 is accepted even with items listed.
    QTest::newRow("type 1") << "type" << 1 << 0 << 0;
    // An invalid value returns 3 whether or not items are listed.
    QTest::newRow("type 3") << "type" << 3 << 3 << 3;
}

void TestThumbList::setters()
{
    QFETCH(QString, setter);
    QFETCH(int, value);
    // Calls the setter that the row names, so both checks below use the same call.
    auto call = [&] {
        if (setter == "size")
            return m_bar->setItemSize(value);
        if (setter == "text")
            return m_bar->setItemTextHeight(value);
        if (setter == "scroll")
            return m_bar->setScrollSize(value);
        if (setter == "slider")
            return m_bar->setScrollSliderMinSize(value);
        return m_bar->setType(value);
    };
    QTEST(call(), "emptyRc");
    QCOMPARE(m_bar->addItem(m_pages[0], true), 0);
    QTEST(call(), "listedRc");
    // Images: empty only, a null image is refused, a null pointer deletes.
    const QImage def(10, 10, QImage::Format_RGB32);
    // With an item listed both image setters return 1.
    QCOMPARE(m_bar->setDefItemImage(&def), 1);
    QCOMPARE(m_bar->setLeftImage(&def, &def, &def), 1);
    m_bar->removeAllItems(0);
    const QImage null;
    // On the empty bar a null image is still refused.
    QCOMPARE(m_bar->setDefItemImage(&null), 1);
    QCOMPARE(m_bar->setDefItemImage(&def), 0);
    // A null pointer removes the default image and succeeds.
    QCOMPARE(m_bar->setDefItemImage(nullptr), 0);
    QCOMPARE(m_bar->setHScrollImage(&def), 0);
}

void TestThumbList::scrollImagesWholeSet()
{
    QImage groove(16, 16, QImage::Format_RGB32);
    groove.fill(Qt::blue);
    QImage slider(16, 40, QImage::Format_RGB32);
    slider.fill(Qt::green);
    const XMStretch stretch{0, 4, 16, 36};
    XMScrollImages images;
    // The groove image and one slider image used for all three slider states.
    images.setVScrollImage(&groove);
    images.setVScrollSliderImage(&slider, stretch, &slider, stretch, &slider, stretch);
    QCOMPARE(m_bar->setType(1), 0);
    QCOMPARE(m_bar->setScrollImages(images), 0);
    QCOMPARE(m_bar->addItems(m_pages, false), 0);
    QCOMPARE(m_bar->setScrollImages(XMScrollImages()), 1); // listed: refused, set kept
    // Making item 0 current scrolls to the top, so the slider sits at the top of its track.
    QCOMPARE(m_bar->setCurrItem(0), 0);                    // slider at the top
    const XMScrollGeometry bars = m_bar->geometry().scrollGeometry();
    const QRect sliderRect = bars.partRect(XM_SCROLL_VSLIDER);
    const QRect down = bars.partRect(XM_SCROLL_DOWN);
    QVERIFY(!sliderRect.isEmpty());
    // Leaves a stretch of groove between the slider and the down arrow, so the blue probe below
    // the slider lands on the groove.
    QVERIFY(down.top() > sliderRect.bottom() + 2);
    const QImage shot = m_bar->grab().toImage();
    // The slider centre shows the slider image.
    QCOMPARE(shot.pixelColor(sliderRect.center()), QColor(Qt::green));
    QCOMPARE(shot.pixelColor(sliderRect.center().x(), sliderRect.bottom() + 2), QColor(Qt::blue));
    // Parts the set leaves out keep their plain colours.
    QCOMPARE(shot.pixelColor(down.center()), QColor(220, 220, 220));
}

void TestThumbList::setItemFileNameReloads()
{
    QCOMPARE(m_bar->addItems(m_pages.mid(0, 2), true), 0);
    QVERIFY(waitForThumbnails(m_bar.get()));
    ThumbSignalLog log(m_bar.get());
    // Index 2 is past the two listed items.
    QCOMPARE(m_bar->setItemFileName(2, m_pages[5]), 3);
    // A missing file is refused with 1.
    QCOMPARE(m_bar->setItemFileName(0, m_files->path("missing.png")), 1);
    QCOMPARE(m_bar->setItemFileName(0, m_pages[1]), 1); // already listed
    // A new, unlisted file replaces item 0's name.
    QCOMPARE(m_bar->setItemFileName(0, m_pages[5]), 0);
    QString f;
    m_bar->getItemFileName(0, &f);
    QCOMPARE(f, m_pages[5]);
    // The thumbnail is read again from the new file.
    QTRY_VERIFY(sameColour(m_bar->grab().toImage().pixelColor(
                               m_bar->geometry().cellInWidget(0).center() + QPoint(0, 30)),
                           overlaid(ThumbTestFiles::colourFor(5), 128)));
    // Changing the file name emits no signal.
    QVERIFY(log.take().isEmpty());
}

void TestThumbList::refreshReadsRewrittenFile()
{
    QCOMPARE(m_bar->addItems(m_pages.mid(0, 1), false), 0);
    QVERIFY(waitForThumbnails(m_bar.get()));
    // An empty name and a file that is not listed both return 3.
    QCOMPARE(m_bar->refreshItem(QString()), 3);
    QCOMPARE(m_bar->refreshItem(m_pages[3]), 3);
    // Rewrite in the same second with the same size: only a refresh shows it.
    QImage other(300, 400, QImage::Format_RGB888);
    other.fill(ThumbTestFiles::colourFor(6));
    // The pages are 300 by 400, the same size as this rewrite.
    QVERIFY(other.save(m_pages[0], "jpg", 95));
    QCOMPARE(m_bar->refreshItem(m_pages[0]), 0);
    const QPoint probe = m_bar->geometry().cellInWidget(0).center() + QPoint(0, 30);
    // The probe below the cell centre shows the file's colour under the half-strength overlay.
    QTRY_VERIFY(sameColour(m_bar->grab().toImage().pixelColor(probe),
                           overlaid(ThumbTestFiles::colourFor(6), 128)));
}

void TestThumbList::loaderStoresFullSizeAndRightPicture()
{
    const QStringList big = m_files->make(3, 1700, 2200, "big");
    // The three large pictures come first, then pages 0 to 4.
    QCOMPARE(m_bar->addItems(big + m_pages.mid(0, 5), false), 0);
    QVERIFY(waitForThumbnails(m_bar.get()));
    // The stored size is the full picture's, not the thumbnail's.
    QCOMPARE(m_bar->itemImageSize(0), QSize(1700, 2200));
    QCOMPARE(m_bar->itemImageSize(3), QSize(300, 400));
    m_bar->setCurrItem(0); // selected items are darkened: select only item 0
    const QImage shot = m_bar->grab().toImage();
    for (int i = 1; i < 8; ++i) {
        const QPoint probe = m_bar->geometry().cellInWidget(i).center() + QPoint(0, 30);
        // Cells scrolled out of the 600-pixel view are skipped.
        if (!QRect(0, 0, 300, 600).contains(probe))
            continue;
        // Items 0 to 2 are large pictures 0 to 2 of a set of 3; later items are pages i minus 3 of
        // the set of 8.
        const int expected = i < 3 ? i : i - 3;
        const int count = i < 3 ? 3 : 8;
        QCOMPARE(ThumbTestFiles::indexForColour(shot.pixelColor(probe), count), expected);
    }
}

void TestThumbList::zoomRequeuesAndKeepsOldPictures()
{
    // With no items the zoom is refused with 1.
    QCOMPARE(m_bar->zoomInItems(), 1); // empty
    QCOMPARE(m_bar->addItems(m_pages.mid(0, 3), true), 0);
    QVERIFY(waitForThumbnails(m_bar.get()));
    QCOMPARE(m_bar->zoomInItems(), 0);
    QCOMPARE(m_bar->itemSize(), 144);
    for (int i = 0; i < 3; ++i)
        QVERIFY(m_bar->hasThumbnail(i)); // still shown, scaled, while reloading
    // The cell is 20 pixels taller than the 144 item size.
    QCOMPARE(m_bar->geometry().cellInContent(0).size(), QSize(144, 164));
    for (int k = 0; k < 3; ++k)
        m_bar->zoomInItems();
    // Three more steps reach 240, the largest size the setters test accepts (241 is refused
    // there).
    QCOMPARE(m_bar->itemSize(), 240);
    // At 240 a further zoom returns 1.
    QCOMPARE(m_bar->zoomInItems(), 1);
    QTRY_VERIFY(sameColour(m_bar->grab().toImage().pixelColor(
                               m_bar->geometry().cellInWidget(0).topLeft() + QPoint(120, 200)),
                           overlaid(ThumbTestFiles::colourFor(0), 128)));
}

void TestThumbList::paintsCellsAndDefaultImage()
{
    QImage def(50, 100, QImage::Format_RGB32);
    def.fill(Qt::red);
    QCOMPARE(m_bar->setDefItemImage(&def), 0);
    // With no text height the cell holds only the picture.
    QCOMPARE(m_bar->setItemTextHeight(0), 0);
    QFile broken(m_files->path("broken.jpg"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The .jpg file's content is not a picture, so item 0 never gets a thumbnail.
    broken.write("\xff\xd8\xff\xe0 not really a picture");
    broken.close();
    QCOMPARE(m_bar->addItems({broken.fileName(), m_pages[1]}, false), 0);
    QVERIFY(m_bar->setCurrItem(1) == 0);
    // Waits until the good page has loaded before taking the grab.
    QTRY_VERIFY(m_bar->hasThumbnail(1));
    const QImage shot = m_bar->grab().toImage();
    const QRect c0 = m_bar->geometry().cellInWidget(0);
    // No thumbnail: the default image fitted to its own aspect (60 x 120).
    QCOMPARE(shot.pixelColor(c0.topLeft() + QPoint(60, 10)), QColor(Qt::red));
    // Left of the fitted default image the cell keeps its light background.
    QCOMPARE(shot.pixelColor(c0.topLeft() + QPoint(20, 10)), QColor(250, 250, 250));
    // The current item's frame and the selected overlay of item 1.
    const QRect c1 = m_bar->geometry().cellInWidget(1);
    // The current item's frame is drawn in mid grey.
    QCOMPARE(shot.pixelColor(c1.topLeft() + QPoint(2, 2)), QColor(125, 125, 125));
    QVERIFY(sameColour(shot.pixelColor(c1.topLeft() + QPoint(60, 90)),
                       overlaid(ThumbTestFiles::colourFor(1), 128)));
    QCOMPARE(shot.pixelColor(c1.topLeft() + QPoint(0, 60)).red(), 62); // frame over overlay
    // Outside every cell the background is the same light grey.
    QCOMPARE(shot.pixelColor(5, 5), QColor(250, 250, 250));
}

TALOMA_TEST_MAIN(TestThumbList)
#include "tst_thumblist.moc"
