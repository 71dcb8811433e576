// The batch-scan parameter record: what the scheme dialog builds from its
// controls and a running batch scan applies. Plain data, copied by value, so
// the scanning thread works on its own copy.
#ifndef TALOMA_AQUIREINTOPARAM_H
#define TALOMA_AQUIREINTOPARAM_H

#include <QString>

#include <cstdint>

struct AquireIntoParam
{
    QString aquireIntoPath;        // target folder, ends with a separator
    bool subFolderByTime = false;  // a "yyyy-MM-dd" sub-folder
    bool subFolderByBlank = false; // a "batch%d" sub-folder per blank-separated batch
    bool subFolderByColor = false; // a sub-folder per colour type
    int32_t jpegQuality = 80;      // the write settings at the time the record was built
    int32_t tiffCompBW = 1;
    int32_t tiffCompClr = 1;
    int32_t tiffQuality = 80;
    QString namePrefix;
    int32_t startIndex = 1;                 // the running number; a batch scan advances its copy
    int32_t digit = 3;                      // number of digits, 1 to 5
    int32_t evenOdd = 0;                    // 0 all pages, 1 odd pages only, 2 even pages only
    QString format = QStringLiteral("jpg"); // suffix without the dot
    bool isOcr = false;                     // searchable output through text recognition
    bool multiFile = false;                 // gather pages into multi-page files
    int32_t multiCustom = 0;                // 1: a new file every multiPages pages
    int32_t multiPages = 1;
};

#endif
