// The rules of the online upgrade, apart from any dialog: the text that
// offers a version, the name of the package file and the check of a package
// against the digests the service gave for it.
#ifndef TALOMA_UPGRADERULES_H
#define TALOMA_UPGRADERULES_H

#include <QCoreApplication>
#include <QString>

class UpgradeOffer
{
    Q_DECLARE_TR_FUNCTIONS(UpgradeOffer)

public:
    // newer: the offered version is newer than the current one. description
    // (may be empty) says what the new version brings.
    static QString labelText(bool newer, const QString& current, const QString& offered,
                             const QString& description);
};

class UpgradePackage
{
public:
    // The package file for a version in folder: "<version>.<suffix of the
    // address>". Both parts come from the service, so anything that could
    // leave the folder (separators, leading dots) is replaced.
    static QString targetFile(const QString& folder, const QString& version, const QString& url);

    // True when the file matches every digest given (hexadecimal text, any
    // case; an empty one is not given) and at least one was given. A
    // package that cannot be checked is never trusted.
    static bool matches(const QString& file, const QString& md5, const QString& sha256);
};

#endif
