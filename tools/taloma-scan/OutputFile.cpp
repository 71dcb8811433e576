/*
 * Collects scanned pages into the one file named on the command line. The suffix and the OCR flag,
 * fixed at construction, choose one of four paths: an OCR page list, a single-page save, a GIF
 * writer, or a general multi-page image writer. addPage opens the needed writer or OCR manager on
 * the first page and counts only the pages that were accepted. finish must come after the last
 * page to write the OCR result or close the writer. The destructor only releases the handles that
 * finish did not.
 */
#include "OutputFile.h"

#include "SaveInfoRule.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString suffixOf(const QString& file)
{
    return QFileInfo(file).suffix().toLower();
}

} // namespace

OutputFile::OutputFile(QString file, bool ocr, const WriteSettings& settings)
    : m_file(std::move(file)), m_ocr(ocr), m_multi(multiPage(m_file)),
      m_gif(suffixOf(m_file) == "gif"), m_settings(settings)
{}

OutputFile::~OutputFile()
{
    if (m_writer)
        XMImgFmt_CloseImageWriter(m_writer);
    if (m_gifWriter)
        XMImgFmt_CloseGifWriter(m_gifWriter);
    if (m_ocrMgr)
        XMImgProc_DestroyOCRMgr(m_ocrMgr);
}

bool OutputFile::multiPage(const QString& file)
{
    const QString suffix = suffixOf(file);
    return suffix == "tif" || suffix == "tiff" || suffix == "pdf" || suffix == "ofd" ||
           suffix == "gif";
}

bool OutputFile::searchable(const QString& file)
{
    const QString suffix = suffixOf(file);
    return suffix == "pdf" || suffix == "ofd";
}

int OutputFile::addPage(XMImage image)
{
    const QByteArray name = QFile::encodeName(m_file);
    int rc = XM_OK;
    if (m_ocr) {
        // The OCR manager is created on the first page; after a failed create the handle is reset,
        // so the next page tries again.
        if (!m_ocrMgr && (rc = XMImgProc_CreateOCRMgr(0, &m_ocrMgr)) != XM_OK) {
            m_ocrMgr = nullptr;
            return rc;
        }
        rc = XMImgProc_AddToImageOCRList(m_ocrMgr, image);
    } else if (!m_multi) {
        // A single-page format takes only the first accepted page; any later page returns
        // XM_FAILED without touching the file.
        if (m_pages > 0)
            return XM_FAILED;
        const ImageSaveInfo info = saveInfoForImage(image, m_settings);
        rc = XMImgFmt_SaveImage(image, 0, &info, name.constData());
    } else if (m_gif) {
        if (!m_gifWriter) {
            XMImageInfo info{};
            XMBase_GetImageInfo(image, &info);
            // The GIF canvas takes the size of the first page.
            const XMGifCanvas canvas{info.width, info.height};
            if ((rc = XMImgFmt_OpenGifWriter(name.constData(), &canvas, &m_gifWriter)) != XM_OK) {
                m_gifWriter = nullptr;
                return rc;
            }
        }
        rc = XMImgFmt_SaveImageToGifWriter(m_gifWriter, 200, 0xFFFFFFFFu, image);
    } else {
        if (!m_writer && (rc = XMImgFmt_OpenImageWriter(name.constData(), 0, &m_writer)) != XM_OK) {
            m_writer = nullptr;
            return rc;
        }
        const ImageSaveInfo info = saveInfoForImage(image, m_settings);
        rc = XMImgFmt_SaveImageToWriter(m_writer, image, &info);
    }
    if (rc == XM_OK)
        ++m_pages;
    return rc;
}

int OutputFile::finish()
{
    // With no accepted page, finish reports XM_FAILED and skips the OCR step, but it still
    // releases every open handle.
    int rc = m_pages > 0 ? XM_OK : XM_FAILED;
    if (m_ocrMgr) {
        if (m_pages > 0)
            rc = XMImgProc_ImageListOCRToFile(m_ocrMgr, 0, QFile::encodeName(m_file).constData(),
                                              nullptr, nullptr);
        XMImgProc_DestroyOCRMgr(m_ocrMgr);
        m_ocrMgr = nullptr;
    }
    if (m_writer) {
        const int closed = XMImgFmt_CloseImageWriter(m_writer);
        // The first failure wins: a close code replaces rc only when everything before it
        // succeeded.
        rc = rc == XM_OK ? closed : rc;
        m_writer = nullptr;
    }
    if (m_gifWriter) {
        const int closed = XMImgFmt_CloseGifWriter(m_gifWriter);
        rc = rc == XM_OK ? closed : rc;
        m_gifWriter = nullptr;
    }
    return rc;
}
