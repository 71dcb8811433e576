// Turning a saved scan into the searchable document its name asks for.
#ifndef TALOMA_RIDOD_FILECONVERSION_H
#define TALOMA_RIDOD_FILECONVERSION_H

#include <string>

// True for the names a searchable document can be written under (.pdf,
// .ofd, .rtf in any case).
bool isSearchableTarget(const std::string& file);

// Reads every page of file, whatever its suffix claims (a batch scan writes
// TIFF data under the final ".pdf" or ".ofd" name), recognises them with the
// given languages and replaces file with the searchable document in one
// step. On any failure file stays exactly as it was and the reason is
// logged. Returns an XMResult code.
int convertToSearchable(const std::string& file, const std::string& languages);

#endif
