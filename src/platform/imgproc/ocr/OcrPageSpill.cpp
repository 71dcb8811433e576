/*
 * Keeps queued page images as numbered TIFF files in one private folder, which is created on the
 * first add and removed by clear or the destructor. add saves the next page under the current
 * count and raises the count only after the save succeeds, so a failed save leaves the count and
 * the earlier pages as they were. load reads a page back by that index into a new image. pagePath
 * is the one mapping from index to file name, and both add and load use it.
 */
#include "OcrPageSpill.h"

#include "XMImgFmt.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace imgproc::ocr {

OcrPageSpill::~OcrPageSpill()
{
    clear();
}

int OcrPageSpill::ensureFolder()
{
    // The folder is made once, then reused until clear empties m_folder.
    if (!m_folder.empty())
        return XM_OK;
    char tmp[1024] = {};
    if (XMBase_GetTmpPath(tmp, sizeof tmp) != XM_OK)
        return XM_FAILED;
    std::string pattern = std::string(tmp) + "taloma-ocr-XXXXXX";
    // mkdtemp replaces the XXXXXX in place with a unique suffix and creates the folder, so pattern
    // then holds the folder's real path.
    if (!::mkdtemp(pattern.data())) {
        XMBase_WriteInfo(2, "ocr: cannot make a page folder in %s (errno %d)", tmp, errno);
        return errno == EACCES || errno == EPERM || errno == EROFS ? XM_ACCESS_DENIED : XM_FAILED;
    }
    m_folder = pattern + "/";
    return XM_OK;
}

std::string OcrPageSpill::pagePath(uint32_t index) const
{
    char name[32];
    // The index is zero-padded to six digits, so index 7 gives page-000007.tif. A larger index
    // only widens the name, and even the largest 32-bit index fits in 32 bytes.
    std::snprintf(name, sizeof name, "page-%06u.tif", index);
    return m_folder + name;
}

int OcrPageSpill::add(XMImage image)
{
    XMImageInfo info{};
    if (!image || XMBase_GetImageInfo(image, &info) != XM_OK)
        return XM_INVALID_ARG;
    if (const int rc = ensureFolder(); rc != XM_OK)
        return rc;
    // The second field takes one value for 1-bit pages and another for every other type.
    const ImageSaveInfo lossless{100, info.type == XM_IMAGE_BW ? 4u : 5u, 100};
    const int rc = XMImgFmt_SaveImage(image, XM_FMT_TIFF, &lossless, pagePath(m_count).c_str());
    if (rc != XM_OK)
        return rc;
    // The count rises only on success, so the next add reuses the same file name for a page that
    // failed.
    ++m_count;
    return XM_OK;
}

int OcrPageSpill::load(uint32_t index, xm::ImagePtr* image) const
{
    if (index >= m_count || !image)
        return XM_INVALID_ARG;
    XMImgReader reader = nullptr;
    int rc = XMImgFmt_OpenImageReader(pagePath(index).c_str(), 0, &reader);
    if (rc != XM_OK)
        return rc;
    XMImage loaded = nullptr;
    rc = XMImgFmt_LoadImageFromReader(reader, 0, nullptr, 0, 1, &loaded);
    XMImgFmt_CloseImageReader(reader);
    image->reset(loaded);
    return rc;
}

void OcrPageSpill::clear()
{
    // The folder is deleted together with its page files. With m_count back at 0, the next add
    // creates a fresh folder.
    if (!m_folder.empty())
        XMBase_DeleteDir(m_folder.c_str());
    m_folder.clear();
    m_count = 0;
}

} // namespace imgproc::ocr
