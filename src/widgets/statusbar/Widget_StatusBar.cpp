/*
 * A status bar widget that shows a status message, page position, image size, mouse position and
 * zoom percentage, with zoom in and out actions around the zoom label in a small toolbar. Setters
 * format values into the labels, and getters read the label texts back. A double-click on the
 * status label is caught by the event filter installed in the constructor and turned into the
 * statusInfoDblClick signal.
 */
#include "Widget_StatusBar.h"
#include "ui_Widget_StatusBar.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QToolBar>

#include <cmath>

Widget_StatusBar::Widget_StatusBar(QAction* zoomIn, QAction* zoomOut, QWidget* parent)
    : QWidget(parent), ui(new Ui::Widget_StatusBar)
{
    ui->setupUi(this);
    // Routes the status label's events through eventFilter so double-clicks can be turned into a
    // signal.
    ui->lbl_devSts->installEventFilter(this);

    m_zoomBar = new QToolBar(this);
    m_zoomBar->setFixedHeight(20);
    m_zoomBar->setIconSize(QSize(16, 16));
    // The bar is only 20 pixels high: without padding the icons keep their size.
    m_zoomBar->setStyleSheet(QStringLiteral("QToolBar{border: 0px; padding: 0px; spacing: 0px}"
                                            "QToolButton{padding: 0px; margin: 0px}"));
    m_zoomLabel = new QLabel(QStringLiteral("0%"), m_zoomBar);
    m_zoomLabel->setFixedWidth(40);
    m_zoomLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The toolbar order is zoom in, percentage label, zoom out.
    m_zoomBar->addAction(zoomIn);
    m_zoomBar->addWidget(m_zoomLabel);
    m_zoomBar->addAction(zoomOut);
    ui->horizontalLayout->addWidget(m_zoomBar, 0, Qt::AlignRight);

    // These placeholder texts stay until each setter is first called; the last one replaces the
    // label's initial 0%.
    ui->lbl_page->setText(tr("page"));
    ui->lbl_size->setText(tr("size"));
    ui->lbl_mousePos->setText(tr("mousePos"));
    m_zoomLabel->setText(tr("zoom"));
}

Widget_StatusBar::~Widget_StatusBar()
{
    qDebug() << "~Widget_StatusBar";
    delete ui;
}

void Widget_StatusBar::setStatusInfo(const QString& text, bool error)
{
    ui->lbl_devSts->setText(text);
    QPalette palette = ui->lbl_devSts->palette();
    // The colour is set for all colour groups so it holds while the window is inactive;
    // statusColor reads the active group back.
    palette.setColor(QPalette::All, QPalette::WindowText, error ? Qt::red : Qt::black);
    ui->lbl_devSts->setPalette(palette);
}

void Widget_StatusBar::setPageInfo(int count, int index)
{
    // The index is zero-based but shown one-based, e.g. count 5 and index 0 show 1/5.
    ui->lbl_page->setText(QStringLiteral("%1/%2").arg(index + 1).arg(count));
}

void Widget_StatusBar::setImageSize(int width, int height, int depth)
{
    ui->lbl_size->setText(QStringLiteral("%1*%2*%3").arg(width).arg(height).arg(depth));
}

void Widget_StatusBar::setMousePos(int x, int y)
{
    ui->lbl_mousePos->setText(QStringLiteral("X:%1, Y:%2").arg(x).arg(y));
}

void Widget_StatusBar::setScale(double scale)
{
    // Truncation, not rounding: 1.999 is still "199%" until it reaches 200.
    double percent = std::trunc(scale * 100.0);
    // Infinite, NaN or huge values show 0%, which keeps the conversion to long long in range;
    // scale 1.234 shows 123%.
    if (!std::isfinite(percent) || std::fabs(percent) > 1e15)
        percent = 0.0;
    m_zoomLabel->setText(QStringLiteral("%1%").arg(static_cast<long long>(percent)));
}

QString Widget_StatusBar::statusText() const
{
    return ui->lbl_devSts->text();
}

QColor Widget_StatusBar::statusColor() const
{
    return ui->lbl_devSts->palette().color(QPalette::Active, QPalette::WindowText);
}

QString Widget_StatusBar::pageText() const
{
    return ui->lbl_page->text();
}

QString Widget_StatusBar::sizeText() const
{
    return ui->lbl_size->text();
}

QString Widget_StatusBar::mousePosText() const
{
    return ui->lbl_mousePos->text();
}

QString Widget_StatusBar::scaleText() const
{
    return m_zoomLabel->text();
}

bool Widget_StatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->lbl_devSts && event->type() == QEvent::MouseButtonDblClick) {
        emit statusInfoDblClick();
        // Returning true consumes the double-click, so the label itself never receives it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
