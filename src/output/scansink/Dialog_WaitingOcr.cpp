#include "Dialog_WaitingOcr.h"
#include "ui_Dialog_WaitingOcr.h"

#include <QMovie>

Dialog_WaitingOcr::Dialog_WaitingOcr(QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_WaitingOcr), m_movie(new QMovie(this))
{
    ui->setupUi(this);
    // Dialog, Popup and Desktop bits: no frame, no title-bar close button, so
    // the wait cannot be dismissed before the hand-off has ended.
    setWindowFlags(Qt::WindowFlags(27));
    m_movie->setFileName(QStringLiteral(":images/image_rsc/logo/waiting.gif"));
    m_movie->setCacheMode(QMovie::CacheAll);
    m_movie->setScaledSize(ui->lab_movie->size());
    ui->lab_movie->setMovie(m_movie);
    m_movie->start();
    // Queued even when emitted on this thread, so an end reported before
    // exec() starts still closes the dialog once it runs.
    connect(
        this, &Dialog_WaitingOcr::ocrFinish, this, [this] { on_ocrFinish(); },
        Qt::QueuedConnection);
}

Dialog_WaitingOcr::~Dialog_WaitingOcr()
{
    delete ui;
}

void Dialog_WaitingOcr::on_ocrFinish()
{
    accept();
}
