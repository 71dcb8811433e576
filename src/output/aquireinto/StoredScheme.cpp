/*
 * Holds one batch-scan scheme's settings and moves them between the struct and the config section
 * named after the scheme. read fills every field from that section and falls back to the values of
 * defaults() for missing keys; write stores the same thirteen keys under the same names, so the
 * two must change together. defaults() differs from a default-constructed scheme only in its
 * folder, which defaultDirectory builds from the documents path and the process name. operator==
 * compares every stored field, which lets a caller tell whether a scheme was edited.
 */
#include "StoredScheme.h"

#include "ConfigStore.h"
#include "XMBase.h"

#include <QByteArray>

StoredScheme StoredScheme::defaults()
{
    StoredScheme scheme;
    scheme.aquireIntoPath = defaultDirectory();
    return scheme;
}

StoredScheme StoredScheme::read(const QString& section)
{
    // defaults() calls defaultDirectory, so the platform paths are queried on every read, even
    // when the section holds a folder.
    const StoredScheme d = defaults();
    // The local 8-bit byte array is kept for the whole function because name points into its data.
    const QByteArray s = section.toLocal8Bit();
    const char* name = s.constData();
    StoredScheme scheme;
    scheme.aquireIntoPath = getConfigString(name, "aquireIntoPath", d.aquireIntoPath);
    scheme.namePrefix = getConfigString(name, "namePrefix", d.namePrefix);
    scheme.subFolderByTime = getConfigBool(name, "subFolderByTime", d.subFolderByTime);
    scheme.subFolderByBlank = getConfigBool(name, "subFolderByBlank", d.subFolderByBlank);
    scheme.subFolderByColor = getConfigBool(name, "subFolderByColor", d.subFolderByColor);
    scheme.startIndex = getConfigInt(name, "startIndex", d.startIndex);
    scheme.digit = getConfigInt(name, "digit", d.digit);
    scheme.evenOdd = getConfigInt(name, "evenOdd", d.evenOdd);
    scheme.format = getConfigInt(name, "format", d.format);
    scheme.multiFile = getConfigBool(name, "multiFile", d.multiFile);
    scheme.multiAll = getConfigBool(name, "multiAll", d.multiAll);
    scheme.multiPages = getConfigInt(name, "multiPages", d.multiPages);
    scheme.multiCustom = getConfigBool(name, "multiCustom", d.multiCustom);
    return scheme;
}

void StoredScheme::write(const QString& section) const
{
    const QByteArray s = section.toLocal8Bit();
    const char* name = s.constData();
    // The keys mirror those in read(); a key written under another name would be read back as its
    // default.
    setConfigString(name, "aquireIntoPath", aquireIntoPath);
    setConfigString(name, "namePrefix", namePrefix);
    setConfigBool(name, "subFolderByTime", subFolderByTime);
    setConfigBool(name, "subFolderByBlank", subFolderByBlank);
    setConfigBool(name, "subFolderByColor", subFolderByColor);
    setConfigInt(name, "startIndex", startIndex);
    setConfigInt(name, "digit", digit);
    setConfigInt(name, "evenOdd", evenOdd);
    setConfigInt(name, "format", format);
    setConfigBool(name, "multiFile", multiFile);
    setConfigBool(name, "multiAll", multiAll);
    setConfigInt(name, "multiPages", multiPages);
    setConfigBool(name, "multiCustom", multiCustom);
}

QString StoredScheme::defaultDirectory()
{
    // The buffers are zero-filled, so each one is terminated before the calls fill it.
    char documents[512] = {};
    char process[512] = {};
    XMBase_GetDocumentsPath(documents, sizeof documents);
    XMBase_GetProcessName(process, sizeof process);
    // The two parts are joined with no separator inserted between them, exactly as the calls
    // return them.
    const QByteArray raw =
        QByteArray(documents) + QByteArray(process) + QByteArrayLiteral("/AquireInto/");
    char standard[1100] = {};
    // When standardising fails, the raw concatenation is returned as it is.
    if (XMBase_StandardiseFileName(raw.constData(), standard, sizeof standard) != XM_OK)
        return QString::fromLocal8Bit(raw);
    return QString::fromLocal8Bit(standard);
}

bool StoredScheme::operator==(const StoredScheme& other) const
{
    // Every stored field takes part; a new field must be added here as well as in read and write.
    return aquireIntoPath == other.aquireIntoPath && namePrefix == other.namePrefix &&
           subFolderByTime == other.subFolderByTime && subFolderByBlank == other.subFolderByBlank &&
           subFolderByColor == other.subFolderByColor && startIndex == other.startIndex &&
           digit == other.digit && evenOdd == other.evenOdd && format == other.format &&
           multiFile == other.multiFile && multiAll == other.multiAll &&
           multiPages == other.multiPages && multiCustom == other.multiCustom;
}
