// taloma-img info FILE: the format, the page count and each page's size,
// load type and resolution, from page headers only (no page is decoded).
#include "Command.h"
#include "ImgFmtCommon.h"
#include "XMImgFmt.h"

#include <cstdio>
#include <memory>

namespace {

struct ReaderCloser
{
    void operator()(XMImgReaderStruct* reader) const { XMImgFmt_CloseImageReader(reader); }
};

int runInfo(const QStringList& args)
{
    if (args.size() != 1)
        return usageError(QStringLiteral("usage: taloma-img info FILE"));
    const QString file = args.first();
    const QByteArray name = file.toUtf8();
    XMImgReader raw = nullptr;
    int rc = XMImgFmt_OpenImageReader(name.constData(), 0, &raw);
    if (rc != XM_OK)
        return failWith(file, rc);
    std::unique_ptr<XMImgReaderStruct, ReaderCloser> reader(raw);
    uint32_t pages = 0;
    rc = XMImgFmt_GetImagePageCount(raw, &pages);
    if (rc != XM_OK)
        return failWith(file, rc);
    // Every page's line is gathered first, so a damaged page leaves no half
    // report on standard output.
    QStringList lines;
    uint32_t format = 0;
    XMImgFmt_GetImgFmtTypeFromFileName(name.constData(), &format);
    for (uint32_t page = 0; page < pages; ++page) {
        XMImgFmtPageInfo info{};
        rc = XMImgFmt_LoadImageFromReader(raw, page, &info, 0, 0, nullptr);
        if (rc != XM_OK)
            return failWith(QStringLiteral("%1: page %2").arg(file).arg(page), rc);
        lines << QStringLiteral("page=%1 width=%2 height=%3 type=%4 dpi=%5x%6")
                     .arg(page)
                     .arg(info.width)
                     .arg(info.height)
                     .arg(info.type)
                     .arg(info.xDpi)
                     .arg(info.yDpi);
    }
    std::printf("format=%s pages=%u\n", imgfmt::formatName(format), pages);
    for (const QString& line : lines)
        std::printf("%s\n", qUtf8Printable(line));
    return 0;
}

CommandRegistrar info("info", "info FILE", "print the format, page count and page sizes", runInfo);

} // namespace
