// Where a document keeps the annotations and seals drawn over its pages:
// Annotations.xml names each page's annotation files; Signatures.xml
// names Signature.xml files whose StampAnnot places a seal on a page. A
// seal is drawn when its seal file (Seal/BaseLoc) or its SignedValue is
// itself a picture (PNG, JPEG, BMP) or an OFD package (its first page);
// seals kept only inside signature data are not drawn.
#ifndef TALOMA_OFDANNOTATIONS_H
#define TALOMA_OFDANNOTATIONS_H

#include "OfdPackage.h"
#include "ofd/OfdGraphics.h"

#include <map>
#include <string>
#include <vector>

namespace imgfmt {

// Bounds against files that name more than any document holds.
constexpr size_t kMaxOfdAnnotationFilesPerPage = 64;
constexpr size_t kMaxOfdSignatures = 1000;

// Page ID -> the page's annotation files (normalised paths).
using OfdAnnotationIndex = std::map<std::string, std::vector<std::string>>;

// The index of Annotations.xml; damaged entries are logged and left out.
int parseOfdAnnotationIndex(const OfdPackage& package, const std::string& path,
                            OfdAnnotationIndex& index);

struct OfdSeal
{
    std::string pageId;
    OfdBox boundary;     // where on the page
    std::string picture; // the package file drawn there
};

// The seals of Signatures.xml that have a picture to draw.
void parseOfdSeals(const OfdPackage& package, const std::string& path, std::vector<OfdSeal>& seals);

} // namespace imgfmt

#endif
