// One slider step of the adjustment dialog and of the side bar on an A4 page
// at 300 dpi in colour, each with the repaint it causes (see README.md):
//   bench_adjust [screen width] [screen height]
//   bench_adjust autocrop
// Prints the median and the slowest of 40 steps for: the dialog's step
// (before/after views and the live preview in a main viewer), the side bar's
// step as the main window handles it, the same step computed on the full
// page for comparison, and the one full-page computation on OK. Then (or,
// with "autocrop", only) auto crop and deskew of a skewed page against
// ImageMagick.
#include "AutoCropBench.h"
#include "Dialog_ImgProc_Adjust.h"
#include "ImageEdits.h"
#include "Widget_Imgproc_Base.h"
#include "Widget_Imgproc_SideBar.h"
#include "XMImgView.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPainter>
#include <QSlider>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Paper with text-like bars and a coloured photo block.
xm::ImagePtr a4Page()
{
    QImage picture(2480, 3508, QImage::Format_RGB888);
    picture.fill(QColor(246, 244, 238));
    QPainter painter(&picture);
    for (int y = 300; y < 3200; y += 60)
        painter.fillRect(240, y, 1800 + (y % 7) * 40, 22, QColor(30, 30, 40));
    QLinearGradient gradient(0, 0, 900, 700);
    gradient.setColorAt(0, QColor(200, 60, 40));
    gradient.setColorAt(1, QColor(40, 90, 200));
    painter.fillRect(1300, 900, 900, 700, gradient);
    painter.end();
    XMImageInfo info{2480, 3508, XM_IMAGE_RGB, uint32_t(picture.bytesPerLine()), 1};
    XMImage image = nullptr;
    XMBase_CreateImageWithData(picture.constBits(), &info, &image);
    XMBase_SetImageDpi(image, 300, 300);
    return xm::ImagePtr(image);
}

void report(const char* name, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-44s median %7.2f ms   max %7.2f ms\n", name, times[times.size() / 2],
                times.back());
}

std::vector<double> steps(int count, const std::function<void(int)>& step)
{
    std::vector<double> times;
    for (int i = 1; i <= count; ++i) {
        QElapsedTimer t;
        t.start();
        step(i);
        QCoreApplication::processEvents();
        times.push_back(ms(t));
    }
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "autocrop") == 0)
        return benchAutoCropDeskew() ? 0 : 1;
    const QSize screen =
        argc > 2 ? QSize(std::atoi(argv[1]), std::atoi(argv[2])) : ImageEdits::previewBound();
    std::printf("A4 300 dpi colour page 2480 x 3508; previews for a %d x %d screen\n",
                screen.width(), screen.height());
    xm::ImagePtr page = a4Page();

    // The main window's viewer, at the size it has in a 1280 x 960 window.
    XMImgView mainView;
    mainView.resize(1000, 800);
    mainView.show();
    mainView.setImage(page.get());
    mainView.repaint();

    {
        Dialog_ImgProc_Adjust dialog(page.get());
        dialog.findChild<QCheckBox*>(QStringLiteral("cbtn_preview"))->setChecked(true);
        dialog.findChild<QCheckBox*>(QStringLiteral("cbtn_applyImg"))->setChecked(true);
        QObject::connect(&dialog, &Dialog_ImgProc_Adjust::applyToImage,
                         [&mainView](XMImage image) { mainView.setImage(image); });
        dialog.show();
        QSlider* slider = dialog.findChild<QSlider*>(QStringLiteral("slider_brightness"));
        report("dialog step (views + live preview, repaint)", steps(40, [&](int i) {
                   slider->setValue(i * 3);
                   dialog.repaint();
                   mainView.repaint();
               }));
        QElapsedTimer t;
        t.start();
        xm::ImagePtr full;
        ImageEdits::adjust(page.get(), dialog.adjustment(), &full);
        std::printf("%-44s %7.2f ms\n", "OK: the full page once", ms(t));
    }

    Widget_Imgproc_SideBar bar;
    bar.setImage(page.get());
    bar.show();
    // What MainWindow::on_dialog_sideBar_applyToImage does with each step.
    QObject::connect(&bar, &Widget_Imgproc_SideBar::applyToImage,
                     [&mainView](XMImage image, int b, int c, double g, bool e) {
                         xm::ImagePtr adjusted;
                         if (ImageEdits::adjust(image, {b, c, g, e}, &adjusted) == XM_OK)
                             mainView.setImage(adjusted.get());
                         mainView.repaint();
                     });
    QSlider* barSlider = bar.findChild<QSlider*>(QStringLiteral("slider_gamma"));
    report("side bar step (preview, repaint)",
           steps(40, [&](int i) { barSlider->setValue(100 + i * 2); }));

    xm::ImagePtr preview;
    ImageEdits::previewCopy(page.get(), screen, &preview);
    report("side bar step at the given screen size", steps(40, [&](int i) {
               xm::ImagePtr adjusted;
               ImageEdits::adjust(preview.get(), {i * 3, 0, 1.0, false}, &adjusted);
               mainView.setImage(adjusted.get());
               mainView.repaint();
           }));
    report("same step on the full page (for comparison)", steps(10, [&](int i) {
               xm::ImagePtr adjusted;
               ImageEdits::adjust(page.get(), {i * 3, 0, 1.0, false}, &adjusted);
               mainView.setImage(adjusted.get());
               mainView.repaint();
           }));
    report("enhance text on the screen-sized preview", steps(5, [&](int i) {
               xm::ImagePtr adjusted;
               ImageEdits::adjust(preview.get(), {i, 0, 1.0, true}, &adjusted);
               mainView.setImage(adjusted.get());
               mainView.repaint();
           }));
    return benchAutoCropDeskew() ? 0 : 1;
}
