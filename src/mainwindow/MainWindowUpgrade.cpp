// The online upgrade: the newest version the service offers, its package
// downloaded (or one already downloaded reused), checked against the
// service's digests and handed to the upgrade program.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "CachePath.h"
#include "Dialog_updateProgress.h"
#include "Dialog_upgrade.h"
#include "ServiceLibrary.h"
#include "UpgradeLauncher.h"
#include "UpgradeRules.h"
#include "XMBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>

namespace {

// The service's version list, released on every path.
class VersionList
{
public:
    // Fetches the list once. On a nonzero result or a null list, anything returned is released and
    // the count is set to zero, so callers only ever see a usable list or an empty one.
    explicit VersionList(ServiceLibrary* service) : m_service(service)
    {
        const int rc = m_service->getVersionList(MainWindow::appName(), MainWindow::brandName(),
                                                 &m_list, &m_count);
        if (rc != 0)
            XMBase_WriteInfo(2, "GetVersionList:%u", static_cast<unsigned>(rc));
        if (rc != 0 || !m_list) {
            release();
            m_count = 0;
        }
    }
    // Copying is deleted so that the list is handed back to the service exactly once, by this
    // destructor.
    ~VersionList() { release(); }
    VersionList(const VersionList&) = delete;
    VersionList& operator=(const VersionList&) = delete;

    const XMVersionInfo* entries() const { return m_list; }
    uint32_t count() const { return m_count; }
    // Compares each UTF-8 version with the chosen text, skipping entries that have no version.
    // Returns null when nothing matches, which is always the case for an empty list.
    const XMVersionInfo* find(const QString& version) const
    {
        for (uint32_t i = 0; i < m_count; ++i)
            if (m_list[i].version && QString::fromUtf8(m_list[i].version) == version)
                return &m_list[i];
        return nullptr;
    }

private:
    // The count is passed back with the list, so the constructor zeroes m_count only after this
    // call.
    void release()
    {
        if (m_list)
            m_service->releaseVersionList(m_list, m_count);
        m_list = nullptr;
    }

    ServiceLibrary* m_service;
    XMVersionInfo* m_list = nullptr;
    uint32_t m_count = 0;
};

// A null field becomes an empty string. A missing url therefore stops the upgrade instead of
// starting a download.
QString text(const char* value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// Makes sure the folder exists so the package can be written there. Returns an empty string if the
// path cannot be read.
QString configFolder()
{
    char folder[4096] = {};
    if (XMBase_GetConfigPath(folder, sizeof folder) != XM_OK)
        return QString();
    const QString path = QString::fromLocal8Bit(folder);
    QDir().mkpath(path);
    return path;
}

} // namespace

// The version list lives until the end of this function, so the entry pointer taken from it stays
// valid through the download.
void MainWindow::on_actionact_update_triggered()
{
    const VersionList versions(m_service.get());
    if (versions.count() == 0) {
        QMessageBox::information(this, tr("tip"), tr("Other versions not available"));
        return;
    }
    Dialog_upgrade offer(m_service.get(), versions.entries(), versions.count(), this);
    if (offer.exec() != QDialog::Accepted)
        return;
    const XMVersionInfo* entry = versions.find(offer.chosenVersion());
    const QString url = entry ? text(entry->url) : QString();
    const QString folder = configFolder();
    // An entry that is not found also gives an empty url, so the entry is only used further down
    // when it exists.
    if (url.isEmpty() || folder.isEmpty()) {
        QMessageBox::critical(this, tr("error"),
                              tr("The upgrade package could not be downloaded."));
        return;
    }
    const QString md5 = text(entry->md5);
    const QString sha256 = text(entry->reserved1);
    const QString package = UpgradePackage::targetFile(folder, offer.chosenVersion(), url);
    // A package already at the target path is reused only if it matches both digests. Otherwise it
    // is downloaded again to the same path.
    if (QFile::exists(package) && UpgradePackage::matches(package, md5, sha256)) {
        launchUpgrade(package);
        return;
    }
    Dialog_updateProgress download(m_service.get(), url, package, this);
    if (download.exec() != QDialog::Accepted)
        return; // stopped: nothing was kept
    if (download.result() != 0) {
        QMessageBox::critical(this, tr("error"),
                              tr("The upgrade package could not be downloaded."));
        return;
    }
    // A package that fails its check is removed, so the next attempt downloads it afresh rather
    // than reusing it.
    if (!UpgradePackage::matches(package, md5, sha256)) {
        QFile::remove(package);
        XMBase_WriteInfo(2, "upgrade package failed its check: %s",
                         QFile::encodeName(package).constData());
        QMessageBox::critical(this, tr("error"),
                              tr("The downloaded upgrade package is damaged and was removed."));
        return;
    }
    launchUpgrade(package);
}

void MainWindow::launchUpgrade(const QString& package)
{
    // The window closes without its usual question once the upgrade program
    // runs, so scanning must be over and unsaved pages confirmed first.
    if (m_scanning) {
        QMessageBox::warning(this, tr("Warning"),
                             tr("Device is Running!\nPlease finish scanning first."),
                             QMessageBox::Ok);
        return;
    }
    // Pages count as unsaved when the shown page is modified or when any list item still lies in
    // the cache folder.
    const bool unsaved = m_modified || CachePath::firstCachedItem(itemFiles(), getCachePath()) >= 0;
    if (unsaved && !confirmClose(true))
        return;
    // Falls back to the system temporary folder when the base layer cannot name one.
    char tmp[4096] = {};
    const QString tmpRoot = XMBase_GetTmpPath(tmp, sizeof tmp) == XM_OK
                                ? QString::fromLocal8Bit(tmp)
                                : QDir::tempPath();
    const QString programFolder = m_upgradeProgramFolder.isEmpty()
                                      ? QCoreApplication::applicationDirPath()
                                      : m_upgradeProgramFolder;
    const QStringList arguments = UpgradeLauncher::arguments(
        QString::fromLatin1(appName()), QString::fromLatin1(brandName()), package, m_language);
    QString error;
    if (!UpgradeLauncher::start(programFolder, tmpRoot, arguments, &error)) {
        XMBase_WriteInfo(2, "upgrade program not started: %s", error.toUtf8().constData());
        QMessageBox::critical(this, tr("error"), tr("start failed!"), QMessageBox::Ok);
        return;
    }
    // The operator has already confirmed above, so closing must not ask a second time.
    m_askBeforeClosing = false;
    close();
}
