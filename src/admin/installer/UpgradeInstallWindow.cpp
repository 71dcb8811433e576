/*
 * Window of the upgrade helper that installs one package and then starts the new program. start()
 * checks the package, shows its version and launches the install command asynchronously, and the
 * merged output is appended to the log as it arrives. onFinished either relaunches the installed
 * program and quits the application, or reports through fail(). fail() is what enables the close
 * button, and closeEvent refuses to close while the install process runs.
 */
#include "UpgradeInstallWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <unistd.h>

UpgradeInstallWindow::UpgradeInstallWindow(const UpgradeArguments& arguments, QWidget* parent)
    : QWidget(parent), m_arguments(arguments), m_package(new QLabel(this)),
      m_state(new QLabel(this)), m_log(new QPlainTextEdit(this)),
      m_close(new QPushButton(tr("close"), this))
{
    setWindowTitle(tr("upgrade online"));
    resize(560, 360);
    m_package->setText(tr("Package: %1").arg(QFileInfo(arguments.packagePath).absoluteFilePath()));
    m_package->setWordWrap(true);
    m_package->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_log->setReadOnly(true);
    m_log->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_close->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_package);
    layout->addWidget(m_state);
    layout->addWidget(m_log, 1);
    layout->addWidget(m_close, 0, Qt::AlignRight);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    // stderr is merged into stdout, so readyRead alone brings the tool's error messages into the
    // log.
    m_install.setProcessChannelMode(QProcess::MergedChannels);
    connect(&m_install, &QProcess::readyRead, this, &UpgradeInstallWindow::onOutput);
    connect(&m_install, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &UpgradeInstallWindow::onFinished);
}

bool UpgradeInstallWindow::start()
{
    const QString package = QFileInfo(m_arguments.packagePath).absoluteFilePath();
    QString version, error;
    if (!UpgradePackageCheck::check(package, &version, &error)) {
        fail(error);
        return false;
    }
    m_package->setText(tr("Package: %1").arg(package) + QLatin1Char('\n') +
                       tr("Version: %1").arg(version));
    // Running as root skips pkexec; otherwise pkexec asks for authorisation before apt-get runs.
    const QStringList command = UpgradeInstallCommand::command(package, geteuid() == 0);
    m_log->appendPlainText(command.join(QLatin1Char(' ')));
    m_state->setText(tr("Installing the new version..."));
    m_install.setProgram(command.first());
    m_install.setArguments(command.mid(1));
    m_install.start();
    // This blocks until the process has started or Qt's default wait of 30 seconds has passed, so
    // a program that cannot be run is reported at once.
    if (!m_install.waitForStarted()) {
        fail(tr("The package tool could not be started: %1").arg(m_install.errorString()));
        return false;
    }
    return true;
}

void UpgradeInstallWindow::closeEvent(QCloseEvent* event)
{
    // An interrupted install leaves the system's package state half done.
    if (m_install.state() != QProcess::NotRunning) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void UpgradeInstallWindow::onOutput()
{
    const QString text = QString::fromLocal8Bit(m_install.readAll());
    // The cursor moves to the end before inserting, so a click in the log cannot make output land
    // mid-text. It moves there again afterwards, so the view follows the newest line.
    m_log->moveCursor(QTextCursor::End);
    m_log->insertPlainText(text);
    m_log->moveCursor(QTextCursor::End);
}

void UpgradeInstallWindow::onFinished(int exitCode, QProcess::ExitStatus status)
{
    // This drains any output that arrived after the last readyRead, before the result is judged.
    onOutput();
    if (status != QProcess::NormalExit || exitCode != 0) {
        fail(tr("The upgrade failed (exit code %1). The output of the package tool is shown "
                "above.")
                 .arg(exitCode));
        return;
    }
    m_state->setText(tr("The new version is installed."));
    const QString program = UpgradeInstallCommand::installedProgram();
    // The program is started detached, so it keeps running after quit() ends this one.
    if (!QProcess::startDetached(program,
                                 UpgradeInstallCommand::relaunchArguments(m_arguments.language))) {
        fail(tr("The new version is installed, but %1 could not be started.").arg(program));
        return;
    }
    QApplication::quit();
}

void UpgradeInstallWindow::fail(const QString& message)
{
    m_state->setText(message);
    m_state->setStyleSheet(QStringLiteral("color: red"));
    m_log->appendPlainText(message);
    m_close->setEnabled(true);
}
