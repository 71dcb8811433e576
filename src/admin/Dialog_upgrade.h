// Offers the newest version the service lists (entry 0 of its list) against
// the running one; the upgrade button takes that version and accepts.
//
// Built on the caller's stack and run with exec(). The service library and
// the version list stay the caller's and must outlive the dialog.
// User-interface thread.
#ifndef TALOMA_DIALOG_UPGRADE_H
#define TALOMA_DIALOG_UPGRADE_H

#include "XMVersionApi.h"

#include <QDialog>

class ServiceLibrary;

namespace Ui {
class Dialog_upgrade;
}

class Dialog_upgrade : public QDialog
{
    Q_OBJECT

public:
    // versionList holds count entries (at least one).
    Dialog_upgrade(ServiceLibrary* service, const XMVersionInfo* versionList, uint32_t count,
                   QWidget* parent = nullptr);
    ~Dialog_upgrade() override;

    // The version chosen by the upgrade button; empty before.
    QString chosenVersion() const { return m_chosenVersion; }
    bool offersUpgrade() const { return m_newer; }

private slots:
    void on_pbtn_upgrade_clicked();

private:
    QString currentVersion() const;

    Ui::Dialog_upgrade* ui;
    ServiceLibrary* m_service;
    const XMVersionInfo* m_list;
    uint32_t m_count;
    bool m_newer = false;
    QString m_chosenVersion;
};

#endif
