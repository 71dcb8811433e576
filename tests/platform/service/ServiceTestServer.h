// The loopback stand-in for the online service (service_server.py) run by a
// test, and the requests it has seen.
#ifndef TALOMA_SERVICETESTSERVER_H
#define TALOMA_SERVICETESTSERVER_H

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

class ServiceTestServer
{
public:
    ServiceTestServer();
    ~ServiceTestServer();

    // Starts on a free port, or on the port it had before (after stop()).
    bool start();
    void stop();
    QString address() const;
    quint16 port() const { return m_port; }
    // Files the server hands out: feed.json, packages, post.status.
    QString root() const { return m_dir.path(); }
    bool writeFile(const QString& name, const QByteArray& data) const;

    // {"method", "path", "range", "body"} per request, in arrival order.
    QVector<QJsonObject> requests() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

#endif
