// One batch-scan scheme as the settings store keeps it: a section named by
// the scheme (the default scheme's section is its displayed name) with
// thirteen keys. read() and write() touch the settings file: user-interface
// thread.
#ifndef TALOMA_STOREDSCHEME_H
#define TALOMA_STOREDSCHEME_H

#include <QString>

struct StoredScheme
{
    QString aquireIntoPath; // target folder with a trailing separator
    QString namePrefix = QStringLiteral("ZAVuzi");
    bool subFolderByTime = false;
    bool subFolderByBlank = false;
    bool subFolderByColor = false;
    int startIndex = 1;
    int digit = 2;   // list index of the digit count: 0 is one digit, 4 five
    int evenOdd = 0; // 0 all pages, 1 odd pages only, 2 even pages only
    int format = 0;  // index into the scheme's format list
    bool multiFile = false;
    bool multiAll = true;
    int multiPages = 1;
    bool multiCustom = false;

    // Every key at its default, the folder at defaultDirectory().
    static StoredScheme defaults();
    // Missing keys (or a missing section) give the defaults. The values come
    // back as stored; the dialog decides what an out-of-range one shows.
    static StoredScheme read(const QString& section);
    // Writes all thirteen keys, in the order the fields are declared.
    void write(const QString& section) const;

    // The folder a scheme scans into unless it says otherwise: the per-user
    // documents folder, the process name and "/AquireInto/".
    static QString defaultDirectory();

    bool operator==(const StoredScheme& other) const;
};

#endif
