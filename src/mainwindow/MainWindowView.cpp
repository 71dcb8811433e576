// The viewer and the thumbnail bar: their settings and what they report.
#include "MainWindow.h"

#include "Widget_StatusBar.h"
#include "XMImgThumb.h"
#include "XMImgView.h"

namespace {

const QString kScrollFolder = QStringLiteral(":images/image_rsc/scroll/");

QImage scrollImage(const QString& name)
{
    return QImage(kScrollFolder + name);
}

// The thumbnail bar takes its scroll pictures one setter at a time; the
// stretch rectangles are those of the shared scroll picture set.
void applyScrollImages(XMImgThumb* thumb)
{
    QImage corner = scrollImage(QStringLiteral("nullScrollImage.png"));
    QImage hGroove = scrollImage(QStringLiteral("hScrollImage.png"));
    QImage vGroove = scrollImage(QStringLiteral("vScrollImage.png"));
    thumb->setNullScrollImage(&corner);
    thumb->setHScrollImage(&hGroove);
    thumb->setVScrollImage(&vGroove);
    auto states = [](const QString& stem, QImage(&out)[3]) {
        out[0] = scrollImage(stem + QStringLiteral("_Normal.png"));
        out[1] = scrollImage(stem + QStringLiteral("_Hot.png"));
        out[2] = scrollImage(stem + QStringLiteral("_Push.png"));
    };
    QImage s[3];
    states(QStringLiteral("left"), s);
    thumb->setLeftImage(&s[0], &s[1], &s[2]);
    states(QStringLiteral("right"), s);
    thumb->setRightImage(&s[0], &s[1], &s[2]);
    states(QStringLiteral("top"), s);
    thumb->setTopImage(&s[0], &s[1], &s[2]);
    states(QStringLiteral("bottom"), s);
    thumb->setBottomImage(&s[0], &s[1], &s[2]);
    const XMStretch h{4, 0, 196, 16};
    states(QStringLiteral("hScrollSlider"), s);
    thumb->setHScrollSliderImage(&s[0], h, &s[1], h, &s[2], h);
    const XMStretch v{0, 4, 16, 196};
    states(QStringLiteral("vScrollSlider"), s);
    thumb->setVScrollSliderImage(&s[0], v, &s[1], v, &s[2], v);
}

} // namespace

void MainWindow::configureViewer()
{
    m_view->enableScroll(true);
    m_view->setScrollSize(16);
    m_view->setScrollSliderMinSize(20);
    m_view->setScrollImages(XMScrollImages::fromResources());
}

void MainWindow::configureThumbnails()
{
    m_thumb->setItemSize(120);
    m_thumb->setItemTextHeight(0);
    m_thumb->setScrollSize(16);
    m_thumb->setScrollSliderMinSize(20);
    m_thumb->setType(1);
    const QImage placeholder(kScrollFolder + QStringLiteral("defItemImage.png"));
    if (!placeholder.isNull())
        m_thumb->setDefItemImage(&placeholder);
    applyScrollImages(m_thumb);
}

void MainWindow::on_viewerScale(double scale)
{
    m_statusBar->setScale(scale);
}

void MainWindow::on_viewerMousePos(int x, int y)
{
    m_statusBar->setMousePos(x, y);
}
