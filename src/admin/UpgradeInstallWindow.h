// The window of the upgrade program: which package it installs, the package
// tool's output as it comes, and the outcome. Installing runs as a child
// process, so the window stays responsive; on success the installed program
// is started again and the application quits, on failure the window stays
// with the tool's output until the operator closes it.
// User-interface thread.
#ifndef TALOMA_UPGRADEINSTALLWINDOW_H
#define TALOMA_UPGRADEINSTALLWINDOW_H

#include "UpgradeInstall.h"

#include <QProcess>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class UpgradeInstallWindow : public QWidget
{
    Q_OBJECT

public:
    explicit UpgradeInstallWindow(const UpgradeArguments& arguments, QWidget* parent = nullptr);

    // Checks the package and starts installing it; false (and said in the
    // window) when the package is refused or the tool does not start.
    bool start();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onOutput();
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void fail(const QString& message);

    UpgradeArguments m_arguments;
    QLabel* m_package;
    QLabel* m_state;
    QPlainTextEdit* m_log;
    QPushButton* m_close;
    QProcess m_install;
};

#endif
