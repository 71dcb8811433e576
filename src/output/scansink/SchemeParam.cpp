/*
 * Builds the batch-scan parameters from a stored scheme plus the current write settings, repairing
 * out-of-range stored values on the way. readSchemeParam reads both from the settings;
 * aquireIntoParamFromScheme does only the mapping.
 */
#include "SchemeParam.h"

#include "OutputFormat.h"
#include "SchemeList.h"

#include <algorithm>

namespace {

// A combo-box index outside its list shows the form's default item.
int listIndexOr(int value, int count, int fallback)
{
    return value >= 0 && value < count ? value : fallback;
}

constexpr int kDigitChoices = 5;   // "1" .. "5"
constexpr int kEvenOddChoices = 3; // all, odd, even

} // namespace

AquireIntoParam aquireIntoParamFromScheme(const StoredScheme& scheme, const WriteSettings& write)
{
    // The format is first restored through SchemeList, so suffix, OCR flag and multi-file all
    // follow the restored value.
    const int format = SchemeList::restoredFormat(scheme.format);
    AquireIntoParam param;
    param.aquireIntoPath = scheme.aquireIntoPath;
    param.subFolderByTime = scheme.subFolderByTime;
    param.subFolderByBlank = scheme.subFolderByBlank;
    param.subFolderByColor = scheme.subFolderByColor;
    param.jpegQuality = write.jpegQuality;
    param.tiffCompBW = write.tiffCompBW;
    param.tiffCompClr = write.tiffCompClr;
    param.tiffQuality = write.tiffQuality;
    param.namePrefix = scheme.namePrefix;
    // A stored start of -5 becomes 0; 123456 becomes 99999.
    param.startIndex = std::clamp(scheme.startIndex, 0, 99999);
    // Stored choices 0..4 give 1..5 digits; anything else falls back to choice 2, i.e. 3 digits.
    param.digit = listIndexOr(scheme.digit, kDigitChoices, 2) + 1;
    // 0 keeps all pages, 1 odd ones only, 2 even ones only; other values give 0.
    param.evenOdd = listIndexOr(scheme.evenOdd, kEvenOddChoices, 0);
    param.format = SchemeList::formatSuffix(format);
    param.isOcr = OutputFormat::isOcr(format);
    // Multi-file stays on only when the stored format survived restoring unchanged and supports
    // multi-page files.
    param.multiFile =
        format == scheme.format && SchemeList::multiPageFormat(format) && scheme.multiFile;
    // The two radio buttons exclude each other and are set "all" first, so
    // a stored "custom" wins.
    param.multiCustom = scheme.multiCustom ? 1 : 0;
    // At least one and at most 1000 pages per file.
    param.multiPages = std::clamp(scheme.multiPages, 1, 1000);
    return param;
}

AquireIntoParam readSchemeParam(const QString& section)
{
    return aquireIntoParamFromScheme(StoredScheme::read(section), WriteSettings::load());
}
