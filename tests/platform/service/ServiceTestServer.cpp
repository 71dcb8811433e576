/*
 * Runs the Python server script as a child process that serves from a temporary folder and appends
 * each request as one JSON line to requests.log there. start() reads the listening port from the
 * script's first output line and keeps it, so a start() after stop() asks for the same port again.
 * requests() parses that log back. writeFile() places files in the served folder, and the
 * destructor kills any running process.
 */
#include "ServiceTestServer.h"

#include <QFile>
#include <QJsonDocument>

namespace {

QString logPath(const QTemporaryDir& dir)
{
    return dir.filePath(QStringLiteral("requests.log"));
}

} // namespace

ServiceTestServer::ServiceTestServer() = default;

ServiceTestServer::~ServiceTestServer()
{
    stop();
}

bool ServiceTestServer::start()
{
    // The port argument is added only once a port is known, which is after a first successful
    // start.
    QStringList arguments{QStringLiteral(SERVICE_SERVER_SCRIPT), m_dir.path(), logPath(m_dir)};
    if (m_port != 0)
        arguments << QString::number(m_port);
    // Script errors go straight to the test's stderr, and stdout is kept for the port line.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("python3"), arguments);
    if (!m_process.waitForStarted(10000))
        return false;
    // The port line comes once the socket listens. A restart on the same
    // port may have to wait for the old socket to go.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(10000))
            return false;
    }
    const QByteArray line = m_process.readLine().trimmed();
    if (!line.startsWith("PORT "))
        return false;
    // For "PORT 43121", mid(5) gives "43121"; text that is not a number gives 0, and start() then
    // fails.
    m_port = static_cast<quint16>(line.mid(5).toUInt());
    return m_port != 0;
}

void ServiceTestServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(10000);
}

QString ServiceTestServer::address() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

bool ServiceTestServer::writeFile(const QString& name, const QByteArray& data) const
{
    QFile file(m_dir.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QVector<QJsonObject> ServiceTestServer::requests() const
{
    QVector<QJsonObject> seen;
    QFile file(logPath(m_dir));
    if (!file.open(QIODevice::ReadOnly))
        return seen;
    while (!file.atEnd())
        seen.append(QJsonDocument::fromJson(file.readLine()).object());
    return seen;
}
