/*
 * Supplies the page image that the viewer benchmark and demo use. load either draws a synthetic
 * page in memory or reads a file through XMImgFmt_LoadImage, and both paths return an xm::ImagePtr
 * that is null on failure.
 */
#include "ViewerPage.h"

#include "XMImgFmt.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cstring>

namespace ViewerPage {

xm::ImagePtr drawA4()
{
    QImage page(2480, 3508, QImage::Format_RGB888);
    page.fill(Qt::white);
    QPainter p(&page);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(38);
    p.setFont(font);
    p.setPen(QColor(25, 25, 35));
    for (int line = 0; line < 52; ++line) {
        const QString text =
            QStringLiteral("%1  The quick brown fox jumps over the lazy dog; 0123456789 ")
                .arg(line + 1, 2) +
            QStringLiteral("pack my box with five dozen liquor jugs.");
        p.drawText(240, 300 + line * 48, text);
    }
    QLinearGradient photo(0, 2900, 1200, 3400);
    photo.setColorAt(0, QColor(30, 90, 160));
    photo.setColorAt(0.5, QColor(220, 180, 60));
    photo.setColorAt(1, QColor(150, 30, 40));
    p.fillRect(240, 2850, 1000, 500, photo);
    p.setPen(QPen(Qt::black, 3));
    // Eleven rows and eleven columns are drawn: rows every 50 px from 2850 to 3350, and columns
    // every 89 px from 1350 to 1350 + 10 * 89 = 2240, so the grid closes exactly on the lines' own
    // ends.
    for (int i = 0; i <= 10; ++i) {
        p.drawLine(1350, 2850 + i * 50, 2240, 2850 + i * 50);
        p.drawLine(1350 + i * 89, 2850, 1350 + i * 89, 3350);
    }
    p.end();
    // The row stride comes from QImage's bytesPerLine, not width * 3, so any row padding in the
    // QImage is described correctly.
    XMImageInfo info{uint32_t(page.width()), uint32_t(page.height()), XM_IMAGE_RGB,
                     uint32_t(page.bytesPerLine()), 1};
    XMImage raw = nullptr;
    if (XMBase_CreateImageWithData(page.constBits(), &info, &raw) != XM_OK)
        return nullptr;
    // The 300 dpi matches the pixel size drawn above.
    XMBase_SetImageDpi(raw, 300, 300);
    return xm::ImagePtr(raw);
}

xm::ImagePtr load(const QString& path)
{
    if (path.isEmpty())
        return drawA4();
    XMImage raw = nullptr;
    if (XMImgFmt_LoadImage(path.toUtf8().constData(), 0, nullptr, XM_LOAD_FULL, 0, &raw) != XM_OK)
        return nullptr;
    return xm::ImagePtr(raw);
}

} // namespace ViewerPage
