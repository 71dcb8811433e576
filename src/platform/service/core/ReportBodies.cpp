/*
 * Builds the compact JSON bodies of feedback, crash and usage reports with Qt. Each starts from
 * the same head of app, brand, library version and current UTC time, and null text arguments
 * become empty strings.
 */
#include "ReportBodies.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr qint64 kMaxDumpBytes = 4 * 1024 * 1024;

QString text(const char* value)
{
    return QString::fromUtf8(value ? value : "");
}

QJsonObject head(const char* app, const char* brand)
{
    QJsonObject body;
    body.insert(QStringLiteral("app"), text(app));
    body.insert(QStringLiteral("brand"), text(brand));
    body.insert(QStringLiteral("version"), QStringLiteral(TALOMA_VERSION));
    body.insert(QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    return body;
}

std::string compact(const QJsonObject& body)
{
    return QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

std::string feedbackBody(const char* app, const char* brand, const char* type, const char* comments,
                         const char* contact)
{
    QJsonObject body = head(app, brand);
    body.insert(QStringLiteral("type"), text(type));
    body.insert(QStringLiteral("comments"), text(comments));
    body.insert(QStringLiteral("contact"), text(contact));
    return compact(body);
}

std::string crashBody(const char* app, const char* brand, const char* type, const char* crashFile,
                      const char* crashInfo)
{
    QJsonObject body = head(app, brand);
    body.insert(QStringLiteral("type"), text(type));
    body.insert(QStringLiteral("crashInfo"), text(crashInfo));
    // The dump fields appear only when a non-empty crash file opens. Its name and size are then
    // always recorded, but the Base64 content only up to kMaxDumpBytes, so a larger dump sends
    // just its name and size.
    QFile dump(QFile::decodeName(crashFile ? crashFile : ""));
    if (crashFile && *crashFile && dump.open(QIODevice::ReadOnly)) {
        body.insert(QStringLiteral("dumpName"), QFileInfo(dump.fileName()).fileName());
        body.insert(QStringLiteral("dumpSize"), static_cast<double>(dump.size()));
        if (dump.size() <= kMaxDumpBytes)
            body.insert(QStringLiteral("dump"), QString::fromLatin1(dump.readAll().toBase64()));
    }
    return compact(body);
}

std::string usageBody(const char* app, const char* brand, const char* event)
{
    QJsonObject body = head(app, brand);
    // event is decoded as Latin-1, while the other text fields go through text() as UTF-8.
    body.insert(QStringLiteral("event"), QString::fromLatin1(event));
    return compact(body);
}
