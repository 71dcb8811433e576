// CompositeObjects replaced by the objects of their CompositeGraphicUnit
// resources, each object placed through the composite's CTM and Boundary
// (units inside units nest up to kMaxOfdUnitNesting deep).
#ifndef TALOMA_OFDCOMPOSITE_H
#define TALOMA_OFDCOMPOSITE_H

#include "OfdDocument.h"

namespace imgfmt {

constexpr int kMaxOfdUnitNesting = 8;

// Missing, damaged or too deeply nested units are logged and counted in
// skipped. 11 when the page grows past kMaxOfdObjectsPerPage.
int expandOfdComposites(const OfdPackage& package, const OfdResources& resources,
                        OfdPageContent& content);

} // namespace imgfmt

#endif
