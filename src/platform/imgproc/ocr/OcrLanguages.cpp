/*
 * Chooses and checks the OCR language list. The list comes from the config file's ocr/languages
 * entry or, failing that, from the interface language. splitLanguages breaks a list such as
 * "chi_sim+eng" into names, trainedDataFolder finds where the .traineddata files should be, and
 * missingLanguages reports names that have no such file. OcrEngine::create runs the last three in
 * that order before starting the engine.
 */
#include "OcrLanguages.h"

#include "XMBase.h"

#include <cstdlib>
#include <sys/stat.h>

namespace imgproc::ocr {

namespace {

std::string trimmed(const std::string& text)
{
    // Only spaces and tabs are trimmed; a string made only of them becomes empty.
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    const size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

bool isFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string withSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string profileValue(const std::string& file, const char* section, const char* key)
{
    char buffer[256] = {};
    // Any failure gives an empty string, which chooseLanguages treats as unset.
    if (XMBase_GetProfileString(file.c_str(), section, key, "", buffer, sizeof buffer) != XM_OK)
        return {};
    return buffer;
}

} // namespace

std::string chooseLanguages(const std::string& configured, const std::string& interfaceLanguage)
{
    const std::string setting = trimmed(configured);
    if (!setting.empty())
        return setting;
    // An explicit setting wins. Otherwise "english" gives "eng", and any other interface language,
    // including none, gives "chi_sim+eng".
    return trimmed(interfaceLanguage) == "english" ? "eng" : "chi_sim+eng";
}

std::string languagesFromSettings()
{
    char folder[1024] = {};
    if (XMBase_GetConfigPath(folder, sizeof folder) != XM_OK)
        return chooseLanguages("", "");
    // The config folder is joined to the file name with no separator added.
    const std::string file = std::string(folder) + "config.ini";
    return chooseLanguages(profileValue(file, "ocr", "languages"),
                           profileValue(file, "global", "language"));
}

bool splitLanguages(const std::string& languages, std::vector<std::string>* names)
{
    // Accepts only ASCII letters, digits and '_' separated by single '+' signs. "chi_sim+eng"
    // gives {chi_sim, eng}, while "", "eng+", "a++b" and " eng" all return false.
    names->clear();
    std::string name;
    auto take = [&] {
        if (name.empty())
            return false;
        names->push_back(name);
        name.clear();
        return true;
    };
    for (char c : languages) {
        if (c == '+') {
            if (!take())
                return false;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_') {
            name += c;
        } else {
            return false;
        }
    }
    return take();
}

std::string trainedDataFolder()
{
    // A non-empty TESSDATA_PREFIX wins and gets a trailing slash.
    if (const char* prefix = std::getenv("TESSDATA_PREFIX"); prefix && *prefix)
        return withSlash(prefix);
    static const char* const folders[] = {"/usr/share/tesseract-ocr/5/tessdata/",
                                          "/usr/share/tesseract-ocr/4.00/tessdata/",
                                          "/usr/share/tessdata/", "/usr/local/share/tessdata/"};
    for (const char* folder : folders)
        if (isFolder(folder))
            return folder;
    // If no listed folder exists, the first one is returned anyway, so missingLanguages then
    // reports every name.
    return folders[0];
}

std::vector<std::string> missingLanguages(const std::vector<std::string>& names,
                                          const std::string& folder)
{
    std::vector<std::string> missing;
    for (const std::string& name : names)
        if (!isFile(withSlash(folder) + name + ".traineddata"))
            missing.push_back(name);
    return missing;
}

} // namespace imgproc::ocr
