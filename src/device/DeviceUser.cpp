/*
 * Wraps one open scanner data-source handle, which it owns from construction and closes in the
 * destructor. Most methods forward directly to the scanner layer for information, sign-in, roller
 * count and log export. Scans start with two static callbacks that receive this object as their
 * parameter and turn layer events into signals.
 */
#include "DeviceUser.h"

#include "XMBase.h"

#include <QFileDialog>
#include <QWidget>

DeviceUser::DeviceUser(QWidget* mainWindow, XMTwainDS ds, const QString& password)
    : m_mainWindow(mainWindow), m_ds(ds), m_password(password)
{}

DeviceUser::~DeviceUser()
{
    XMTwain_CloseDS(m_ds);
}

QString DeviceUser::name() const
{
    // The buffer is zeroed and its last byte forced to NUL, so a name that fills all 256 bytes
    // still ends inside the buffer; the layer's result is not checked.
    char buffer[256] = {};
    XMTwain_GetDSDeviceName(m_ds, buffer, sizeof buffer);
    buffer[sizeof buffer - 1] = '\0';
    return QString::fromUtf8(buffer);
}

int DeviceUser::customInfo(XMTwainDeviceCustomInfo* info) const
{
    return XMTwain_GetDSDeviceCustomInfo(m_ds, info);
}

int DeviceUser::login(const QString& password)
{
    // The account name is fixed as "user". The temporary byte array lives until the call returns,
    // so its pointer stays valid.
    return XMTwain_LoginDS(m_ds, "user", password.toLocal8Bit().constData());
}

int DeviceUser::logout()
{
    return XMTwain_LogoutDS(m_ds);
}

int DeviceUser::clearRollerCount()
{
    return XMTwain_ClearDSRollerCount(m_ds);
}

QString DeviceUser::exportDeviceLog()
{
    return exportLog(&XMTwain_GetDSDeviceLog);
}

QString DeviceUser::exportDriverLog()
{
    return exportLog(&XMTwain_GetDSDriverLog);
}

QString DeviceUser::exportLog(LogWriter writer)
{
    const QString chosen = QFileDialog::getSaveFileName(m_mainWindow, tr("Select log file path"),
                                                        QStringLiteral("."), tr("text(*.txt)"));
    // A cancelled dialog writes nothing; reporting "Fail" for it would tell
    // the operator that something broke.
    if (chosen.isEmpty())
        return QString();
    // The layer writes to the standardised path in this 4096-byte buffer, and that path, not the
    // dialog's, is returned on success.
    char standard[4096] = {};
    if (XMBase_StandardiseFileName(chosen.toLocal8Bit().constData(), standard, sizeof standard) !=
        XM_OK)
        return QStringLiteral("Fail");
    if (writer(m_ds, standard) != XM_OK)
        return QStringLiteral("Fail");
    return QString::fromLocal8Bit(standard);
}

uintptr_t DeviceUser::windowId() const
{
    // Without a main window the layer gets 0 as its parent window.
    return m_mainWindow ? uintptr_t(m_mainWindow->winId()) : 0;
}

void DeviceUser::showSettings()
{
    XMTwain_EnableDSUIOnly(m_ds, windowId(), &DeviceUser::eventCallback, this);
}

int DeviceUser::startScan()
{
    return XMTwain_EnableDS(m_ds, 0, windowId(), &DeviceUser::eventCallback, this,
                            &DeviceUser::imageCallback, this);
}

int DeviceUser::startSingleScan()
{
    return XMTwain_EnableDSWithSingleScan(m_ds, windowId(), &DeviceUser::eventCallback, this,
                                          &DeviceUser::imageCallback, this);
}

void DeviceUser::stopScan()
{
    XMTwain_CancelDS(m_ds);
}

bool DeviceUser::isDeviceProblem(int result, int pagesDelivered)
{
    switch (result) {
    case XMTWAIN_PAPER_JAM:
    case XMTWAIN_COVER_OPEN:
    case XMTWAIN_BUSY:
    case XMTWAIN_ACCESS_DENIED:
    case XMTWAIN_DEVICE_LOST:
    case XMTWAIN_IO_ERROR:
        return true;
    case XMTWAIN_NO_DOCS:
        // An empty feeder is a problem only before any page: NO_DOCS with 0 pages gives true, and
        // with 3 pages gives false, the normal end of a batch.
        return pagesDelivered == 0;
    default:
        return false;
    }
}

void DeviceUser::eventCallback(XMTwainDS ds, int32_t event, void* param)
{
    // param is the this pointer handed over in showSettings(), startScan() or startSingleScan().
    // Events other than started and finished are ignored.
    auto* self = static_cast<DeviceUser*>(param);
    if (event == XMTWAIN_EVENT_SCAN_STARTED) {
        emit self->scanWorkingEvent();
    } else if (event == XMTWAIN_EVENT_SCAN_FINISHED) {
        // The result belongs to the scan that just ended; DisableDS ends the
        // scan state, so it is read first.
        int32_t result = XM_OK, pages = 0;
        const bool known = XMTwain_GetDSScanResult(ds, &result, &pages) == XM_OK;
        XMTwain_DisableDS(ds);
        // When the result could not be read, no problem is reported, but scanFinishEvent() is
        // still emitted.
        if (known && isDeviceProblem(result, pages))
            emit self->scanProblem(result);
        emit self->scanFinishEvent();
    }
}

void DeviceUser::imageCallback(XMTwainDS, XMImage image, void* param)
{
    emit static_cast<DeviceUser*>(param)->newImage(image);
}
