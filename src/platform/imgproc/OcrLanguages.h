// Which trained languages recognition loads, and where they are.
//
// The settings file decides: section "ocr", key "languages" ("chi_sim+eng",
// "eng", ...) when set; otherwise the interface language (section "global",
// key "language"): "english" reads English only, anything else Simplified
// Chinese with English, since Chinese documents carry Latin text too. The
// platform layer sits below the application's settings store, so the file is
// read here with the base layer's profile calls.
#ifndef TALOMA_IMGPROC_OCRLANGUAGES_H
#define TALOMA_IMGPROC_OCRLANGUAGES_H

#include <string>
#include <vector>

namespace imgproc::ocr {

// configured: the "ocr/languages" value ("" when unset); interfaceLanguage:
// the "global/language" value. Surrounding spaces are ignored.
std::string chooseLanguages(const std::string& configured, const std::string& interfaceLanguage);

// The choice above from config.ini in the base layer's configuration folder.
std::string languagesFromSettings();

// Language names joined by "+"; each name is letters, digits and "_" only,
// so a setting can never name a file outside the trained-data folder.
bool splitLanguages(const std::string& languages, std::vector<std::string>* names);

// The folder holding the trained data: $TESSDATA_PREFIX when it is set,
// otherwise the first of the distribution's folders that exists. Ends with "/".
std::string trainedDataFolder();

// The names of languages whose trained data is not in folder.
std::vector<std::string> missingLanguages(const std::vector<std::string>& names,
                                          const std::string& folder);

} // namespace imgproc::ocr

#endif
