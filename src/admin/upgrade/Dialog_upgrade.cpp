/*
 * Upgrade offer dialog that compares the installed version with the first entry of the version
 * list. Only when that entry is newer does it show the upgrade button and the entry's description.
 * Choosing upgrade records that version in m_chosenVersion and accepts the dialog.
 */
#include "Dialog_upgrade.h"
#include "ui_Dialog_upgrade.h"

#include "ProgramVersion.h"
#include "ServiceLibrary.h"
#include "UpgradeRules.h"

namespace {

const char* const kApp = "Scanner";
const char* const kBrand = "Taloma";

QString text(const char* value)
{
    // A null string from the library becomes an empty one.
    return value ? QString::fromUtf8(value) : QString();
}

} // namespace

Dialog_upgrade::Dialog_upgrade(ServiceLibrary* service, const XMVersionInfo* versionList,
                               uint32_t count, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_upgrade), m_service(service), m_list(versionList),
      m_count(count)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(tr("upgrade online"));
    setFixedSize(431, 253);

    const QString current = currentVersion();
    const QString offered = m_count > 0 ? text(m_list[0].version) : QString();
    int32_t order = 0;
    // The entry counts as newer only when it has a version, a service is present, compareVersion
    // returns 0 and order comes back below zero.
    m_newer = !offered.isEmpty() && m_service &&
              m_service->compareVersion(current.toUtf8().constData(), offered.toUtf8().constData(),
                                        &order) == 0 &&
              order < 0;
    ui->pbtn_upgrade->setVisible(m_newer);
    ui->label_detectResult->setText(UpgradeOffer::labelText(
        m_newer, current, offered, m_newer ? text(m_list[0].description) : QString()));
}

Dialog_upgrade::~Dialog_upgrade()
{
    delete ui;
}

// The service library knows the installed version; without its answer the
// version this program was built as stands in.
QString Dialog_upgrade::currentVersion() const
{
    char buffer[64] = {};
    if (m_service && m_service->getCurrVersion(kApp, kBrand, buffer, sizeof buffer) == 0 &&
        buffer[0]) {
        // A terminator is forced in case the library filled the whole buffer.
        buffer[sizeof buffer - 1] = '\0';
        return QString::fromUtf8(buffer);
    }
    return programVersion();
}

void Dialog_upgrade::on_pbtn_upgrade_clicked()
{
    if (!m_newer)
        return;
    m_chosenVersion = text(m_list[0].version);
    accept();
}
