/*
 * Writes an export from a list of source image files along one of five paths, chosen by the
 * request: one file per page, all pages into one multi-page file, a GIF, or the text-recognition
 * forms of the first two. eachPage drives every path: it opens each source, loads its pages in
 * order and hands them to a per-path function, checking the stop hook before each file and each
 * page. The non-recognition single-file paths write to a hidden file beside the target and rename
 * it in commitHidden; the per-page paths number their files through m_counter. m_filesDone,
 * m_filesWritten and m_stopped hold the progress the dialog reads after run returns.
 */
#include "ExportWorker.h"
#include "XMErrno.h"

#include "ExportNaming.h"
#include "OcrDocument.h"
#include "OcrLanguages.h"
#include "OcrPipeline.h"
#include "SaveInfoRule.h"
#include "XMImgFmt.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <memory>

using imgproc::ocr::OcrDocument;

namespace {

struct ReaderCloser
{
    // Lets unique_ptr close the reader on every return path out of the loops.
    void operator()(XMImgReaderStruct* reader) const { XMImgFmt_CloseImageReader(reader); }
};
using ReaderPtr = std::unique_ptr<XMImgReaderStruct, ReaderCloser>;

QByteArray local(const QString& path)
{
    // Paths reach the library in the local file-name encoding, the same one the length checks
    // measure.
    return QFile::encodeName(path);
}

int openReader(const QString& file, ReaderPtr* reader, uint32_t* count)
{
    XMImgReader raw = nullptr;
    int rc = XMImgFmt_OpenImageReader(local(file).constData(), 0, &raw);
    // Ownership is taken before the code is checked, so a reader returned together with a failing
    // code is still closed.
    reader->reset(raw);
    // Success without a reader counts as failure.
    if (rc == XM_OK && !raw)
        rc = XM_FAILED;
    if (rc == XM_OK)
        rc = XMImgFmt_GetImagePageCount(raw, count);
    return rc;
}

int loadPage(XMImgReader reader, uint32_t page, xm::ImagePtr* image)
{
    XMImage raw = nullptr;
    const int rc = XMImgFmt_LoadImageFromReader(reader, page, nullptr, 0, 1, &raw);
    image->reset(raw);
    // A successful load that returns no image is reported as failure.
    return rc == XM_OK && !raw ? XM_FAILED : rc;
}

// A short hidden name beside the target, keeping the format's suffix (the
// writers choose the format by it). Short, so that a base name near the
// file-name limit still has room for its hidden twin.
QString hiddenBeside(const QString& dir, const QString& suffix)
{
    // The 32-bit random tag is printed as eight hex digits, e.g. ".export-0000abcd.pdf".
    const quint32 tag = QRandomGenerator::global()->generate();
    return dir + QStringLiteral(".export-%1").arg(tag, 8, 16, QLatin1Char('0')) + suffix;
}

int resultFromErrno(int err)
{
    return xmbase::resultFromCommonErrno(err, XM_FAILED);
}

} // namespace

ExportWorker::ExportWorker(ExportRequest request) : m_request(std::move(request)) {}

int ExportWorker::run(const Hooks& hooks)
{
    m_hooks = hooks;
    // An empty file list fails at once, before any writer or document is opened.
    if (m_request.files.isEmpty())
        return XM_FAILED;
    if (m_request.ocr)
        return m_request.multiPage ? runOcrMultiPage() : runOcrPerPage();
    if (!m_request.multiPage)
        return runPerPage();
    // Only a ".gif" suffix, in any case, takes the GIF path; every other multi-page suffix goes
    // through the generic writer.
    if (m_request.suffix.compare(QLatin1String(".gif"), Qt::CaseInsensitive) == 0)
        return runGif();
    return runMultiPage();
}

bool ExportWorker::checkStop()
{
    // Once a stop is seen it stays set, and the hook is not asked again.
    if (!m_stopped && m_hooks.stopRequested && m_hooks.stopRequested())
        m_stopped = true;
    return m_stopped;
}

int ExportWorker::eachPage(const PageFn& page, const CountFn& opened)
{
    for (int i = 0; i < m_request.files.size(); ++i) {
        // A stop returns XM_OK, not an error; callers tell a stop apart through m_stopped.
        if (checkStop())
            return XM_OK;
        if (m_hooks.fileStarted)
            m_hooks.fileStarted(i);
        ReaderPtr reader;
        uint32_t count = 0;
        if (const int rc = openReader(m_request.files.at(i), &reader, &count); rc != XM_OK)
            return rc;
        // opened sees each source's page count before its pages, which is where the per-page paths
        // decide on numbering.
        if (opened)
            opened(count);
        for (uint32_t p = 0; p < count; ++p) {
            if (checkStop())
                return XM_OK;
            xm::ImagePtr image;
            int rc = loadPage(reader.get(), p, &image);
            if (rc == XM_OK)
                rc = page(std::move(image));
            if (rc != XM_OK)
                return rc;
        }
        // A file is counted only after all its pages went through.
        ++m_filesDone;
    }
    return XM_OK;
}

int ExportWorker::targetForPage(bool numbered, QString* path)
{
    // m_counter rises for every page across all sources, so numbers run 001, 002, ... over the
    // whole export, and a refused name still uses one up.
    const QString fileName =
        ExportNaming::pageFileName(m_request.name, numbered, ++m_counter, m_request.suffix);
    // Never cut a name to fit: a name the file system cannot take fails.
    if (local(fileName).size() > ExportNaming::kMaxFileNameBytes)
        return XM_INVALID_ARG;
    *path = m_request.dir + fileName;
    return XM_OK;
}

// Several source files, or one of several pages, make several targets.
bool ExportWorker::numberedFor(uint32_t pagesOfFirst) const
{
    // Example: a single one-page source writes "scan.jpg"; two sources, or a first source of two
    // pages, give "scan001.jpg" onward.
    return m_request.files.size() > 1 || pagesOfFirst > 1;
}

int ExportWorker::runPerPage()
{
    // Set in opened before the first page, and never turned off again.
    bool numbered = false;
    return eachPage(
        [&](xm::ImagePtr image) {
            QString path;
            int rc = targetForPage(numbered, &path);
            if (rc != XM_OK)
                return rc;
            // Each page's save settings come from the image itself and from the request's
            // settings.
            const ImageSaveInfo info = saveInfoForImage(image.get(), m_request.settings);
            rc = XMImgFmt_SaveImage(image.get(), 0, &info, local(path).constData());
            if (rc == XM_OK)
                ++m_filesWritten;
            return rc;
        },
        [&](uint32_t count) { numbered = numbered || numberedFor(count); });
}

int ExportWorker::runMultiPage()
{
    const QString hidden = hiddenBeside(m_request.dir, m_request.suffix);
    XMImgWriter writer = nullptr;
    // Writing under the hidden name leaves the target as it was until commitHidden renames the
    // finished file.
    int rc = XMImgFmt_OpenImageWriter(local(hidden).constData(), 0, &writer);
    if (rc != XM_OK)
        return rc;
    int pages = 0;
    rc = eachPage([&](xm::ImagePtr image) {
        const ImageSaveInfo info = saveInfoForImage(image.get(), m_request.settings);
        const int pageRc = XMImgFmt_SaveImageToWriter(writer, image.get(), &info);
        // Counts the pages actually written, which commitHidden uses to tell an empty file from a
        // real one.
        pages += pageRc == XM_OK;
        return pageRc;
    });
    // The writer is closed whatever the page loop returned; commitHidden judges the close result.
    const int closeRc = XMImgFmt_CloseImageWriter(writer);
    return commitHidden(rc, closeRc, pages, hidden);
}

int ExportWorker::runGif()
{
    // The first pass sizes the canvas to the largest width and the largest height over all pages,
    // taken from the page information the reader reports.
    XMGifCanvas canvas{0, 0};
    for (const QString& file : m_request.files) {
        ReaderPtr reader;
        uint32_t count = 0;
        if (openReader(file, &reader, &count) != XM_OK)
            continue; // reported when pass two reaches it
        for (uint32_t p = 0; p < count; ++p) {
            XMImgFmtPageInfo info{};
            if (XMImgFmt_LoadImageFromReader(reader.get(), p, &info, 0, 0, nullptr) != XM_OK)
                continue;
            canvas.width = std::max(canvas.width, info.width);
            canvas.height = std::max(canvas.height, info.height);
        }
    }
    const QString hidden = hiddenBeside(m_request.dir, m_request.suffix);
    XMGifWriter writer = nullptr;
    int rc = XMImgFmt_OpenGifWriter(local(hidden).constData(), &canvas, &writer);
    if (rc != XM_OK)
        return rc;
    int pages = 0;
    rc = eachPage([&](xm::ImagePtr image) {
        const int pageRc = XMImgFmt_SaveImageToGifWriter(writer, 200, 0xFFFFFFFFu, image.get());
        pages += pageRc == XM_OK;
        return pageRc;
    });
    const int closeRc = XMImgFmt_CloseGifWriter(writer);
    return commitHidden(rc, closeRc, pages, hidden);
}

// The hidden file becomes the target when every page went in (or a stop
// came after at least one); otherwise it goes, and the target stays as it
// was.
int ExportWorker::commitHidden(int rc, int closeRc, int pages, const QString& hidden)
{
    const QByteArray from = local(hidden);
    // Trace: XM_OK with no pages becomes XM_OK after a stop and XM_FAILED otherwise, and the
    // hidden file is removed in both cases; XM_OK with pages takes the close result; an earlier
    // failure wins over the close result.
    if (rc == XM_OK && pages == 0)
        rc = m_stopped ? XM_OK : XM_FAILED;
    else if (rc == XM_OK)
        rc = closeRc;
    if (rc != XM_OK || pages == 0) {
        std::remove(from.constData());
        return rc;
    }
    const QString target = m_request.dir + m_request.name + m_request.suffix;
    if (std::rename(from.constData(), local(target).constData()) != 0) {
        // errno is saved before remove can change it.
        const int err = errno;
        std::remove(from.constData());
        return resultFromErrno(err);
    }
    ++m_filesWritten;
    return XM_OK;
}

// Feeds every page into the pipeline, handing each recognised page to
// `written` in page order. Pages in hand at a stop are still written; after
// a failure the rest are dropped.
int ExportWorker::recognise(const std::function<int(OcrPipeline::Result&)>& written,
                            const CountFn& opened)
{
    // The recognition languages come from the settings, and the number of workers from the core
    // count.
    OcrPipeline pipeline(imgproc::ocr::languagesFromSettings(), OcrPipeline::coreCount());
    auto takeOne = [&]() {
        OcrPipeline::Result result = pipeline.takeNext();
        return result.rc != XM_OK ? result.rc : written(result);
    };
    int rc = eachPage(
        [&](xm::ImagePtr image) {
            // While the pipeline is full, finished pages are taken and written first, which bounds
            // how many images are held at once.
            while (pipeline.inFlight() >= pipeline.limit())
                if (const int takeRc = takeOne(); takeRc != XM_OK)
                    return takeRc;
            pipeline.submit(std::move(image));
            return int(XM_OK);
        },
        opened);
    // After the last page, the pages still in flight are drained in order; a failure stops the
    // drain.
    while (rc == XM_OK && pipeline.inFlight() > 0)
        rc = takeOne();
    return rc; // the pipeline's destructor drops what is left
}

int ExportWorker::runOcrPerPage()
{
    bool numbered = false;
    return recognise(
        [&](OcrPipeline::Result& page) {
            QString path;
            int rc = targetForPage(numbered, &path);
            std::unique_ptr<OcrDocument> document;
            if (rc == XM_OK)
                rc = OcrDocument::open(local(path).constData(), &document);
            if (rc == XM_OK)
                rc = document->addPage(page.image.get(), page.page);
            if (rc == XM_OK)
                rc = document->close();
            if (rc == XM_OK)
                ++m_filesWritten;
            return rc;
        },
        [&](uint32_t count) { numbered = numbered || numberedFor(count); });
}

int ExportWorker::runOcrMultiPage()
{
    // This path uses no hidden file: the document is opened on the target name itself.
    const QString target = m_request.dir + m_request.name + m_request.suffix;
    std::unique_ptr<OcrDocument> document;
    // Opened first: a folder that cannot be written fails before any page is
    // recognised. The document appears only when it is closed.
    int rc = OcrDocument::open(local(target).constData(), &document);
    if (rc != XM_OK)
        return rc;
    rc = recognise(
        [&](OcrPipeline::Result& page) { return document->addPage(page.image.get(), page.page); });
    if (rc != XM_OK)
        return rc;
    // A stop before any page returns XM_OK with nothing written, while an empty run without a stop
    // fails; in both cases close() is skipped, so no document appears.
    if (document->pageCount() == 0)
        return m_stopped ? XM_OK : XM_FAILED;
    rc = document->close();
    if (rc == XM_OK)
        ++m_filesWritten;
    return rc;
}
