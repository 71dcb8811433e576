/*
 * Keeps the four write settings as integers in section "saveParam" of the configuration store.
 * operator== compares exactly those four fields.
 */
#include "WriteSettings.h"

#include "ConfigStore.h"

namespace {
const char* const kSection = "saveParam";
}

WriteSettings WriteSettings::load()
{
    WriteSettings s;
    // Each field's default serves as the fallback, so a missing key leaves that default in place.
    s.jpegQuality = getConfigInt(kSection, "jpegQuality", s.jpegQuality);
    s.tiffCompBW = getConfigInt(kSection, "tiffCompBW", s.tiffCompBW);
    s.tiffCompClr = getConfigInt(kSection, "tiffCompClr", s.tiffCompClr);
    s.tiffQuality = getConfigInt(kSection, "tiffQuality", s.tiffQuality);
    return s;
}

void WriteSettings::store() const
{
    setConfigInt(kSection, "jpegQuality", jpegQuality);
    setConfigInt(kSection, "tiffCompBW", tiffCompBW);
    setConfigInt(kSection, "tiffCompClr", tiffCompClr);
    setConfigInt(kSection, "tiffQuality", tiffQuality);
}

bool WriteSettings::operator==(const WriteSettings& other) const
{
    return jpegQuality == other.jpegQuality && tiffCompBW == other.tiffCompBW &&
           tiffCompClr == other.tiffCompClr && tiffQuality == other.tiffQuality;
}
