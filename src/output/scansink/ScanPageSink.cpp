/*
 * Turns each scanned page into files: uniquely named cache files for the list scan, or files named
 * by an AquireIntoParam in batch mode. Each file is written under FilePlacement's hidden temp name
 * and then moved with a no-replace rename. When another program has already taken the name, the
 * next free one is used. Batch pages are filtered by even/odd, sorted into blank-separated and
 * colour sub-folders, or appended to a multi-page file that stays open across addPage calls.
 * Failures become Lost outcomes that count lost pages and flag a full disk; placed files reach the
 * m_fileReady callback.
 */
#include "ScanPageSink.h"
#include "CachePath.h"

#include "FilePlacement.h"
#include "SaveInfoRule.h"
#include "XMImgProc.h"

#include <QFile>

#include <cerrno>
#include <vector>

namespace {

// Enough attempts to get past names another program takes while we write;
// a folder that keeps refusing is reported instead of looping.
constexpr int kPlaceAttempts = 1000;

QByteArray local8(const QString& path)
{
    return QFile::encodeName(path);
}

// Bytes of one page as stored in memory; used only as the page size for the disk-full threshold.
uint64_t rawBytes(const XMImageInfo& info)
{
    return uint64_t(info.widthStep) * info.height;
}

QString withSlash(const QString& folder)
{
    return folder.endsWith('/') ? folder : folder + '/';
}

// Keeps the trailing slash: "/a/b/c.tif" gives "/a/b/"; a name without a slash gives "".
QString folderOf(const QString& file)
{
    return file.left(file.lastIndexOf('/') + 1);
}

// What writePlaced reports; the errno is kept separately because lost() reads errno, which other
// calls may change meanwhile.
struct PlacedWrite
{
    int code = XM_OK;
    int error = 0; // errno right after the failed call
    QString file;  // the final name (or the one meant)
};

// Writes the page under a hidden name beside target and moves it to target,
// or, when target is taken meanwhile, to the next name nextName() gives.
template <typename NextName>
PlacedWrite writePlaced(XMImage image, uint32_t formatType, const ImageSaveInfo& info,
                        QString target, NextName nextName)
{
    PlacedWrite result;
    // Starts as the target and follows each retry, so on success it holds the name actually used.
    result.file = target;
    const QString temp = FilePlacement::tempNameFor(target);
    // Cleared so a failing save that sets no errno reports 0, which diskFull then judges by free
    // space alone.
    errno = 0;
    result.code = XMImgFmt_SaveImage(image, formatType, &info, local8(temp).constData());
    if (result.code != XM_OK) {
        result.error = errno;
        // A partly written temp file must not remain beside the target.
        QFile::remove(temp);
        return result;
    }
    for (int attempt = 0; attempt < kPlaceAttempts; ++attempt) {
        int error = 0;
        switch (FilePlacement::placeNoReplace(temp, result.file, &error)) {
        case FilePlacement::Placed::Done:
            return result;
        case FilePlacement::Placed::Taken:
            // Temp is untouched on Taken, so the same temp file is tried again under the name
            // nextName gives.
            result.file = nextName();
            continue;
        case FilePlacement::Placed::Failed:
            QFile::remove(temp);
            result.code = FilePlacement::resultFromErrno(error);
            result.error = error;
            return result;
        }
    }
    // Every attempt found its name taken: the result is XM_FAILED with error 0, and file is the
    // last name tried.
    QFile::remove(temp);
    result.code = XM_FAILED;
    return result;
}

} // namespace

ScanPageSink::~ScanPageSink()
{
    // An open multi-page file is closed and placed before the sink goes; its outcome is dropped
    // here.
    if (writerOpen())
        finish();
}

void ScanPageSink::beginListScan(const QString& cacheFolder)
{
    // A pending multi-page file from an earlier batch is closed and placed before the mode
    // changes.
    if (writerOpen())
        finish();
    m_mode = IntoList;
    m_cacheFolder = withSlash(cacheFolder);
    m_outputFile.clear();
    m_lostPages = 0;
}

void ScanPageSink::beginBatch(const AquireIntoParam& param, const ColourFolderNames& colourFolders,
                              const QDate& today)
{
    if (writerOpen())
        finish();
    m_mode = Batch;
    m_param = param;
    m_param.aquireIntoPath = standardise(withSlash(m_param.aquireIntoPath));
    // The dated folder comes after standardising and ends with a slash, e.g. "<path>/yyyy-MM-dd/".
    if (m_param.subFolderByTime)
        m_param.aquireIntoPath = withDateFolder(m_param.aquireIntoPath, today);
    m_colourFolders = colourFolders;
    // Starting as "last page blank" makes the first non-blank page raise the batch number to 1, so
    // the first batch folder is "batch1/".
    m_lastPageBlank = true;
    m_batchNumber = 0;
    m_pageCounter = 0;
    m_pagesInFile = 0;
    m_outputFile.clear();
    m_lostPages = 0;
}

PageOutcome ScanPageSink::addPage(XMImage image)
{
    switch (m_mode) {
    case IntoList:
        return addListPage(image);
    case Batch:
        return addBatchPage(image);
    case NoScan:
        break;
    }
    return PageOutcome{};
}

int ScanPageSink::takeLostPages()
{
    // Returns the pages lost since the last call and resets the count.
    const int lost = m_lostPages;
    m_lostPages = 0;
    return lost;
}

QString ScanPageSink::withDateFolder(const QString& path, const QDate& date)
{
    return standardise(path + date.toString(QStringLiteral("yyyy-MM-dd")) + '/');
}

QString ScanPageSink::firstFreeName(const QString& folder, const QString& prefix, int* number,
                                    int digits, const QString& suffix)
{
    // Counts up from *number and leaves it at the free number. With prefix "img", number 7, 3
    // digits and "tif", it tries "img007.tif", then "img008.tif" if that one is taken. A number
    // wider than digits is not cut: 1000 gives "img1000.tif".
    for (;; ++*number) {
        const QString name =
            folder + prefix +
            QStringLiteral("%1.%2").arg(*number, digits, 10, QLatin1Char('0')).arg(suffix);
        if (!FilePlacement::nameTaken(name))
            return name;
    }
}

QString ScanPageSink::standardise(const QString& path)
{
    const QByteArray in = path.toUtf8();
    // Room for 16 more bytes than the input, as a standardised name may grow.
    std::vector<char> out(size_t(in.size()) + 16);
    // If standardising fails, the path is used as given.
    if (XMBase_StandardiseFileName(in.constData(), out.data(), out.size()) != XM_OK)
        return path;
    return QString::fromUtf8(out.data());
}

PageOutcome ScanPageSink::addListPage(XMImage image)
{
    XMImageInfo info{};
    if (const int rc = XMBase_GetImageInfo(image, &info); rc != XM_OK)
        return lost(rc, QString(), m_cacheFolder, 0);
    if (const int rc = prepareFolder(m_cacheFolder); rc != XM_OK)
        return lost(rc, m_cacheFolder, m_cacheFolder, rawBytes(info));
    const QString suffix =
        info.type == XM_IMAGE_BW ? QStringLiteral(".bmp") : QStringLiteral(".jpg");
    // Each call makes a new uuid name, so the initial target and every retry differ.
    auto freshName = [&] {
        char uuid[256] = {};
        XMBase_GetUuid(uuid, sizeof uuid);
        return m_cacheFolder + QString::fromLatin1(uuid) + suffix;
    };
    const PlacedWrite written =
        writePlaced(image, 0, scannedPageSaveInfo(), freshName(), freshName);
    if (written.code != XM_OK) {
        // lost() reads errno on entry, so the write's errno is put back first.
        errno = written.error;
        return lost(written.code, written.file, m_cacheFolder, rawBytes(info));
    }
    m_outputFile = written.file;
    fileReady(written.file);
    PageOutcome outcome;
    outcome.kind = PageOutcome::Written;
    outcome.file = written.file;
    return outcome;
}

PageOutcome ScanPageSink::addBatchPage(XMImage image)
{
    ++m_pageCounter;
    // m_pageCounter counts every page, filtered ones included, so odd and even follow the scan
    // order. With evenOdd 1, pages 2 and 4 are filtered; with 2, pages 1 and 3 are.
    const bool even = m_pageCounter % 2 == 0;
    if ((m_param.evenOdd == 1 && even) || (m_param.evenOdd == 2 && !even)) {
        PageOutcome outcome;
        outcome.kind = PageOutcome::Filtered;
        return outcome;
    }
    XMImageInfo imageInfo{};
    if (const int rc = XMBase_GetImageInfo(image, &imageInfo); rc != XM_OK)
        return lost(rc, QString(), m_param.aquireIntoPath, 0);
    WriteSettings settings;
    settings.jpegQuality = m_param.jpegQuality;
    settings.tiffCompBW = m_param.tiffCompBW;
    settings.tiffCompClr = m_param.tiffCompClr;
    settings.tiffQuality = m_param.tiffQuality;
    const ImageSaveInfo info = saveInfoForImageType(imageInfo.type, settings);
    return m_param.multiFile ? addToMultiPageFile(image, info) : writeSingleBatchFile(image, info);
}

PageOutcome ScanPageSink::writeSingleBatchFile(XMImage image, const ImageSaveInfo& info)
{
    XMImageInfo imageInfo{};
    XMBase_GetImageInfo(image, &imageInfo);
    const QString folder = singleFileFolder(image, imageInfo.type);
    if (const int rc = prepareFolder(folder); rc != XM_OK)
        return lost(rc, folder, folder, rawBytes(imageInfo));
    // number starts at startIndex and firstFreeName moves it to the first free name. afterTaken
    // skips past a name taken between that check and the rename.
    int number = m_param.startIndex;
    auto nextName = [&] {
        return standardise(
            firstFreeName(folder, m_param.namePrefix, &number, m_param.digit, m_param.format));
    };
    const QString first = nextName();
    auto afterTaken = [&] {
        ++number;
        return nextName();
    };
    const PlacedWrite written =
        writePlaced(image, m_param.isOcr ? XM_FMT_TIFF : 0, info, first, afterTaken);
    if (written.code != XM_OK) {
        // After a failure, startIndex points at the number last tried.
        m_param.startIndex = number; // the number is used again by the next page
        errno = written.error;
        return lost(written.code, written.file, folder, rawBytes(imageInfo));
    }
    // After a success, the next page searches from just above the number used, e.g. 12 written
    // gives startIndex 13.
    m_param.startIndex = number + 1;
    m_outputFile = written.file;
    fileReady(written.file);
    PageOutcome outcome;
    outcome.kind = PageOutcome::Written;
    outcome.file = written.file;
    return outcome;
}

QString ScanPageSink::singleFileFolder(XMImage image, uint32_t type)
{
    QString folder = m_param.aquireIntoPath;
    if (m_param.subFolderByBlank) {
        int blank = 0;
        if (const int rc = XMImgProc_ImageBlankCheck(image, 0, &blank); rc != XM_OK) {
            // A page that cannot be judged is kept with its batch, never taken for a separator.
            XMBase_WriteInfo(2, "blank check failed (%d), page taken as not blank", rc);
            blank = 0;
        }
        // A non-blank page after a blank one opens a new batch; blank pages stay in the current
        // folder. Pages B,N,B,N give batch0, batch1, batch1, batch2.
        if (!blank && m_lastPageBlank)
            ++m_batchNumber;
        m_lastPageBlank = blank != 0;
        folder = standardise(folder + QStringLiteral("batch%1/").arg(m_batchNumber));
    }
    if (m_param.subFolderByColor) {
        // Black-and-white and grey pages have their own folders; every other type goes to the RGB
        // one.
        const QString& name = type == XM_IMAGE_BW     ? m_colourFolders.binary
                              : type == XM_IMAGE_GRAY ? m_colourFolders.gray
                                                      : m_colourFolders.rgb;
        folder = standardise(folder + name + '/');
    }
    return folder;
}

PageOutcome ScanPageSink::addToMultiPageFile(XMImage image, const ImageSaveInfo& info)
{
    XMImageInfo imageInfo{};
    XMBase_GetImageInfo(image, &imageInfo);
    const QString folder = m_param.aquireIntoPath;
    // The writer opens on the first page of a file; later pages only append.
    if (!writerOpen()) {
        if (const int rc = prepareFolder(folder); rc != XM_OK)
            return lost(rc, folder, folder, rawBytes(imageInfo));
        int number = m_param.startIndex;
        const QString target = standardise(
            firstFreeName(folder, m_param.namePrefix, &number, m_param.digit, m_param.format));
        // startIndex is raised past this number only once the file is placed (closeMultiPageFile).
        m_param.startIndex = number;
        const QString temp = FilePlacement::tempNameFor(target);
        errno = 0;
        if (const int rc = openWriter(temp, imageInfo); rc != XM_OK)
            return lost(rc, target, folder, rawBytes(imageInfo)); // the next page tries again
        m_writerTemp = temp;
        m_writerNumber = number;
        m_outputFile = target;
        m_pagesInFile = 0;
    }
    errno = 0;
    const int rc = appendToWriter(image, info);
    if (rc != XM_OK) {
        PageOutcome outcome = lost(rc, m_outputFile, folder, rawBytes(imageInfo));
        // The file keeps the pages before this one; the next page starts a new file.
        const PageOutcome closed = closeMultiPageFile();
        // Pages lost by the close are added to this page's loss, and a full disk seen by either
        // one stops the scan.
        if (closed.kind == PageOutcome::Lost) {
            outcome.lostPages += closed.lostPages;
            outcome.stopScan = outcome.stopScan || closed.stopScan;
        }
        return outcome;
    }
    ++m_pagesInFile;
    PageOutcome outcome;
    outcome.kind = PageOutcome::Appended;
    outcome.file = m_outputFile;
    // With a custom page count, e.g. multiPages 3, the third appended page closes and places the
    // file.
    if (m_param.multiCustom == 1 && m_pagesInFile == m_param.multiPages) {
        const PageOutcome closed = closeMultiPageFile();
        // If placing fails, the close's Lost outcome is returned; this page is counted among its
        // lost pages.
        if (closed.kind == PageOutcome::Lost)
            return closed;
        // The placed name can differ from the intended one when that name was taken meanwhile.
        outcome.file = closed.file;
    }
    return outcome;
}

PageOutcome ScanPageSink::finish()
{
    if (!writerOpen())
        return PageOutcome{};
    return closeMultiPageFile();
}

PageOutcome ScanPageSink::closeMultiPageFile()
{
    // The open file's state is copied into locals and cleared before any return below.
    const int pages = m_pagesInFile;
    const QString target = m_outputFile;
    const QString folder = folderOf(target);
    errno = 0;
    const int rc = closeWriter();
    // Saved right after the close, before QFile::remove can change errno.
    const int closeError = errno;
    m_pagesInFile = 0;
    m_outputFile.clear();
    const QString temp = m_writerTemp;
    m_writerTemp.clear();
    if (pages == 0) { // nothing was appended: the writer wrote nothing
        QFile::remove(temp);
        return PageOutcome{};
    }
    if (rc != XM_OK) {
        QFile::remove(temp);
        errno = closeError;
        return lost(rc, target, folder, 0, pages);
    }
    int number = m_writerNumber;
    QString file = target;
    // Same retry as writePlaced, with numbers from m_writerNumber + 1. Attempts past
    // kPlaceAttempts are turned into a failure with error 0, reported as XM_FAILED.
    for (int attempt = 0;; ++attempt) {
        int error = 0;
        const FilePlacement::Placed placed = attempt < kPlaceAttempts
                                                 ? FilePlacement::placeNoReplace(temp, file, &error)
                                                 : FilePlacement::Placed::Failed;
        if (placed == FilePlacement::Placed::Done)
            break;
        if (placed == FilePlacement::Placed::Failed) {
            QFile::remove(temp);
            errno = error;
            return lost(error ? FilePlacement::resultFromErrno(error) : XM_FAILED, file, folder, 0,
                        pages);
        }
        ++number;
        file = standardise(
            firstFreeName(folder, m_param.namePrefix, &number, m_param.digit, m_param.format));
    }
    // Next file searches above the number actually placed.
    m_param.startIndex = number + 1;
    fileReady(file);
    PageOutcome outcome;
    outcome.kind = PageOutcome::Written;
    outcome.file = file;
    return outcome;
}

int ScanPageSink::openWriter(const QString& temp, const XMImageInfo& firstPage)
{
    const QByteArray name = local8(temp);
    // GIF uses its own writer, sized to the first page; an OCR scan always writes TIFF.
    if (!m_param.isOcr && m_param.format.compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0) {
        const XMGifCanvas canvas{firstPage.width, firstPage.height};
        return XMImgFmt_OpenGifWriter(name.constData(), &canvas, &m_gifWriter);
    }
    return XMImgFmt_OpenImageWriter(name.constData(), m_param.isOcr ? XM_FMT_TIFF : 0, &m_writer);
}

int ScanPageSink::appendToWriter(XMImage image, const ImageSaveInfo& info)
{
    if (m_gifWriter)
        return XMImgFmt_SaveImageToGifWriter(m_gifWriter, 200, 0xFFFFFFFFu, image);
    return XMImgFmt_SaveImageToWriter(m_writer, image, &info);
}

int ScanPageSink::closeWriter()
{
    int rc = XM_OK;
    if (m_gifWriter)
        rc = XMImgFmt_CloseGifWriter(m_gifWriter);
    else if (m_writer)
        rc = XMImgFmt_CloseImageWriter(m_writer);
    // Both handles are cleared even when closing failed.
    m_gifWriter = nullptr;
    m_writer = nullptr;
    return rc;
}

PageOutcome ScanPageSink::lost(int code, const QString& file, const QString& folder,
                               uint64_t pageBytes, int pages)
{
    // errno is read before anything else, since logging may change it.
    const int error = errno;
    PageOutcome outcome;
    outcome.kind = PageOutcome::Lost;
    outcome.code = code;
    outcome.file = file;
    outcome.lostPages = pages;
    // Decides whether the scan should stop; pageBytes 0 means only the 8 MiB floor applies.
    outcome.stopScan = FilePlacement::diskFull(folder, error, pageBytes);
    m_lostPages += pages;
    XMBase_WriteInfo(2, "scanned page not written: file=%s, result=%d, errno=%d, pages lost=%d%s",
                     file.toUtf8().constData(), code, error, pages,
                     outcome.stopScan ? ", disk full" : "");
    return outcome;
}

void ScanPageSink::fileReady(const QString& file)
{
    if (m_fileReady)
        m_fileReady(file);
}

int ScanPageSink::prepareFolder(const QString& folder)
{
    // Cleared so that diskFull sees the folder creation's own errno, or 0.
    errno = 0;
    // A cache folder removed while the scan runs comes back marked as the
    // program's own, so closing may remove it again.
    const int rc = folder == m_cacheFolder ? CachePath::makeFolder(folder)
                                           : XMBase_CreateDir(local8(folder).constData());
    if (rc != XM_OK)
        return rc;
    // Each folder is swept once per sink, on first use, leaving files of live scans alone.
    if (!m_sweptFolders.contains(folder)) {
        m_sweptFolders.insert(folder);
        FilePlacement::sweepStaleTemps(folder);
    }
    return XM_OK;
}
