/*
 * Settings dialog for the service address and the usage consent flag, both kept in the "service"
 * section of the config store. The dialog loads them when it opens. On OK it stores them, but only
 * after validAddress accepts the address.
 */
#include "Dialog_ServiceSettings.h"
#include "ui_Dialog_ServiceSettings.h"

#include "ConfigStore.h"

#include <QMessageBox>
#include <QUrl>

QString ServiceSettings::address()
{
    return getConfigString("service", "address", QString()).trimmed();
}

bool ServiceSettings::usageConsent()
{
    return getConfigBool("service", "usage_consent", false);
}

void ServiceSettings::store(const QString& address, bool usageConsent)
{
    setConfigString("service", "address", address.trimmed());
    setConfigBool("service", "usage_consent", usageConsent);
}

bool ServiceSettings::validAddress(const QString& address, QString* error)
{
    const QString text = address.trimmed();
    // An empty address is accepted, which leaves the service address unset.
    if (text.isEmpty())
        return true;
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        *error = tr("The service address must be an http or https address, such as "
                    "https://service.example.org/.");
        return false;
    }
    return true;
}

Dialog_ServiceSettings::Dialog_ServiceSettings(QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_ServiceSettings)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    ui->lineEdit_address->setText(ServiceSettings::address());
    ui->cbtn_usageConsent->setChecked(ServiceSettings::usageConsent());
}

Dialog_ServiceSettings::~Dialog_ServiceSettings()
{
    delete ui;
}

void Dialog_ServiceSettings::on_pbtn_ok_clicked()
{
    QString error;
    if (!ServiceSettings::validAddress(ui->lineEdit_address->text(), &error)) {
        QMessageBox::warning(this, tr("Warning"), error);
        return;
    }
    // The raw text is passed on; store() trims it, just as it was trimmed for validation.
    ServiceSettings::store(ui->lineEdit_address->text(), ui->cbtn_usageConsent->isChecked());
    accept();
}

void Dialog_ServiceSettings::on_pbtn_cancel_clicked()
{
    reject();
}
