// The online service settings: the address reports and upgrade questions go
// to (empty: the service library keeps reports on this computer) and the
// operator's consent to usage reports, off until given.
//
// Reads the settings when built, writes them when accepted; the caller
// reloads the service library so they take effect. Built on the caller's
// stack and run with exec(). User-interface thread.
#ifndef TALOMA_DIALOG_SERVICESETTINGS_H
#define TALOMA_DIALOG_SERVICESETTINGS_H

#include <QCoreApplication>
#include <QDialog>

namespace Ui {
class Dialog_ServiceSettings;
}

// The stored settings, section [service].
class ServiceSettings
{
    Q_DECLARE_TR_FUNCTIONS(ServiceSettings)

public:
    static QString address();
    static bool usageConsent();
    static void store(const QString& address, bool usageConsent);

    // An empty address, or an http or https address with a host. error says
    // what is wrong otherwise.
    static bool validAddress(const QString& address, QString* error);
};

class Dialog_ServiceSettings : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog_ServiceSettings(QWidget* parent = nullptr);
    ~Dialog_ServiceSettings() override;

private slots:
    void on_pbtn_ok_clicked();
    void on_pbtn_cancel_clicked();

private:
    Ui::Dialog_ServiceSettings* ui;
};

#endif
