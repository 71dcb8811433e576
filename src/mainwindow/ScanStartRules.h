// The checks and choices a scan start makes before the device is asked,
// apart from the dialogs: where "Insert from scan" puts pages, whether a
// folder can take files, whether the disk is low.
#ifndef TALOMA_SCANSTARTRULES_H
#define TALOMA_SCANSTARTRULES_H

#include <QString>

namespace ScanStartRules {

// The list position the first scanned page goes to for an insert choice of
// Dialog_InsertIndex (0 before first, 1 before current, 2 after current,
// 3 after last); -1 appends.
int insertPosition(int insertType, int currentIndex, int itemCount);

// Creates folder (with missing parents) and a fresh sub-folder in it, then
// removes the sub-folder again: true when files can be made there.
bool probeFolder(const QString& folder);

// Less than 1 GiB left where folder lies. A folder that does not exist yet
// is judged by the nearest one that does.
bool isDiskLow(const QString& folder);
bool isDiskLow(qint64 availableBytes);

} // namespace ScanStartRules

#endif
