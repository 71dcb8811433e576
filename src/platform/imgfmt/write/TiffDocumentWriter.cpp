#include "TiffDocumentWriter.h"

namespace imgfmt::writer {

int TiffDocumentWriter::open(const char* target)
{
    int result = m_file.open(target);
    if (result == XM_OK)
        result = m_encoder.openFd(m_file.fd());
    if (result != XM_OK) {
        m_file.abandon();
        return result;
    }
    m_open = true;
    return XM_OK;
}

int TiffDocumentWriter::addPage(const ImageView& view, const ImageSaveInfo& info,
                                const xm::DocumentPageText*)
{
    if (!m_open)
        return XM_INVALID_ARG;
    TiffPageOptions options;
    options.compression = info.tiffCompression;
    options.jpegQuality = int(info.tiffJpegQuality);
    options.pageSubfile = true;
    // The thumbnail bar shows a file by its first page: only that one needs a preview.
    options.thumbnail = m_encoder.pageCount() == 0;
    return m_encoder.writePage(view, options);
}

int TiffDocumentWriter::close()
{
    if (!m_open)
        return XM_INVALID_ARG;
    m_open = false;
    const int closed = m_encoder.close();
    if (m_encoder.pageCount() == 0) {
        m_file.abandon();
        return XM_FAILED;
    }
    // A failed page was dropped by the encoder; the whole pages before it
    // are on disk and linked, so they still make a valid file.
    if (closed != XM_OK) {
        m_file.abandon();
        return closed;
    }
    return m_file.commit();
}

} // namespace imgfmt::writer
