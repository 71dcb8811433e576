/*
 * Reads and writes settings in config.ini in the base layer's configuration folder through its
 * profile calls, converting text to and from the local 8-bit encoding. Each call finds the file
 * afresh through configFile(); only writing calls create the folder. Booleans are stored as the
 * integers 0 and 1, and section names come in as QString but go out as local 8-bit bytes.
 */
#include "ConfigStore.h"

#include "XMBase.h"

#include <QByteArray>
#include <cstring>

namespace {

constexpr size_t kPathSize = 512;
// A string read back holds at most kValueSize - 1 bytes; a longer stored value arrives cut.
constexpr size_t kValueSize = 512;

// The folder and the file path, as the base layer reports them. The folder is
// created only for writes: a read never leaves anything behind.
QByteArray configFile(bool forWrite)
{
    char folder[kPathSize] = {};
    XMBase_GetConfigPath(folder, sizeof folder);
    if (forWrite)
        XMBase_CreateDir(folder);
    // The file name is appended directly, with no separator added.
    return QByteArray(folder) + "config.ini";
}

// Stored text is in the local 8-bit encoding, which is UTF-8 on this platform.
QString fromStored(const char* bytes)
{
    return QString::fromLocal8Bit(bytes);
}

} // namespace

QString getConfigString(const char* section, const char* key, const QString& defaultValue)
{
    const QByteArray file = configFile(false);
    char buffer[kValueSize];
    // Zeroed, and the last byte forced to NUL after the call, so the text is terminated even when
    // the base layer fills the whole buffer.
    std::memset(buffer, 0, sizeof buffer);
    XMBase_GetProfileString(file.constData(), section, key, defaultValue.toLocal8Bit().constData(),
                            buffer, sizeof buffer);
    buffer[kValueSize - 1] = '\0';
    return fromStored(buffer);
}

int getConfigInt(const char* section, const char* key, int defaultValue)
{
    const QByteArray file = configFile(false);
    int value = 0;
    XMBase_GetProfileInt(file.constData(), section, key, defaultValue, &value);
    return value;
}

bool getConfigBool(const char* section, const char* key, bool defaultValue)
{
    // true is passed as 1; any non-zero stored integer reads back as true.
    return getConfigInt(section, key, defaultValue ? 1 : 0) != 0;
}

void setConfigString(const char* section, const char* key, const QString& value)
{
    const QByteArray file = configFile(true);
    XMBase_SetProfileString(file.constData(), section, key, value.toLocal8Bit().constData());
}

void setConfigInt(const char* section, const char* key, int value)
{
    const QByteArray file = configFile(true);
    XMBase_SetProfileInt(file.constData(), section, key, value);
}

void setConfigBool(const char* section, const char* key, bool value)
{
    setConfigInt(section, key, value ? 1 : 0);
}

void removeConfigSection(const QString& section)
{
    const QByteArray file = configFile(true);
    XMBase_RemoveProfileSection(file.constData(), section.toLocal8Bit().constData());
}

void renameConfigSection(const QString& oldSection, const QString& newSection)
{
    const QByteArray file = configFile(true);
    XMBase_RenameProfileSection(file.constData(), oldSection.toLocal8Bit().constData(),
                                newSection.toLocal8Bit().constData());
}

QString configFilePath()
{
    // Passes false, so asking for the path never creates the folder.
    return QString::fromLocal8Bit(configFile(false));
}
