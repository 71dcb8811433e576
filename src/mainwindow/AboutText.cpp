#include "AboutText.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace {

// A field of the driver's record: stops at its end even when the driver left
// no terminating NUL, and escapes what rich text would take for markup.
template <size_t N> QString field(const char (&text)[N], bool local8Bit)
{
    const int length = static_cast<int>(strnlen(text, N));
    const QString value =
        local8Bit ? QString::fromLocal8Bit(text, length) : QString::fromLatin1(text, length);
    return value.toHtmlEscaped();
}

} // namespace

QString AboutText::build(const QString& program, const QString& version,
                         const XMTwainDeviceCustomInfo* driver)
{
    QString text = tr("<p><b>%1</b></p><p>Version: %2</p>")
                       .arg(program.toHtmlEscaped(), version.toHtmlEscaped());
    if (!driver)
        return text + QStringLiteral("<p>") +
               tr("Please go to 'Menu Bar ->Scan' to select a device") + QStringLiteral("</p>");
    // Drivers fill only some fields; an empty one would show a bare label or
    // a link to nowhere.
    const auto add = [&text](const QString& line, const QString& value) {
        if (!value.isEmpty())
            text += line.arg(value);
    };
    add(tr("<p>DriverVer: %1</p>"), field(driver->driverVersion, false));
    add(tr("<p>Vendor: %1</p>"), field(driver->vendor, true));
    add(tr("<p>Copyright: %1</p>"), field(driver->copyright, true));
    add(tr("<p>Company website: <a href=%1>%1</p>"), field(driver->website, false));
    add(tr("<p>Company address: %1</p>"), field(driver->address, true));
    add(tr("<p>Company telephone: %1</p>"), field(driver->telephone, false));
    const QString map = field(driver->mapAddress, false);
    if (!map.isEmpty())
        text += tr("<p>Company GPS: <a href=%1>%2</p>").arg(map, tr("Baidu map access"));
    return text;
}

QString AboutText::helpManual(const QString& folder, bool chinese)
{
    const QString name = QStringLiteral("TalomaScan_App_Help_manual.pdf");
    const QDir dir(folder);
    const QString translated = dir.filePath(QStringLiteral("zh_CN/") + name);
    if (chinese && QFileInfo(translated).isFile())
        return translated;
    const QString standard = dir.filePath(name);
    return QFileInfo(standard).isFile() ? standard : QString();
}
