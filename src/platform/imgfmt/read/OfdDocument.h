// The parts of an OFD document the page reader needs, parsed leniently:
// elements by local name whatever their namespace or prefix, in any order;
// numbers as the C locale reads them. XML files are capped in size
// (kMaxXmlBytes) and nesting (kMaxXmlDepth).
#ifndef TALOMA_OFDDOCUMENT_H
#define TALOMA_OFDDOCUMENT_H

#include "OfdPackage.h"
#include "ofd/OfdGraphics.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace imgfmt {

// Bounds of what one document may ask of the reader, far beyond what real
// documents hold; a file past them is refused as damaged, so a small file
// cannot demand hours of work.
constexpr size_t kMaxOfdPages = 5000;
constexpr size_t kMaxOfdObjectsPerPage = 100000; // templates' objects included
constexpr size_t kMaxOfdImagesPerPage = 1000;
constexpr size_t kMaxOfdTemplatesPerPage = 64;
// Sum of the areas the page's images are drawn over, in page areas.
constexpr double kMaxOfdImageCoverage = 10;

// An image drawn on a page: the unit square through ctm into the boundary.
struct OfdImageObject
{
    OfdBox boundary;
    double ctm[6] = {1, 0, 0, 1, 0, 0};
    std::string resourceId;
    QTransform outer; // as OfdGraphicState::outer
};

// A CompositeObject: the content of a CompositeGraphicUnit resource drawn
// through ctm into the boundary.
struct OfdCompositeObject
{
    OfdBox boundary;
    double ctm[6] = {1, 0, 0, 1, 0, 0};
    std::string resourceId;
    QTransform outer; // as OfdGraphicState::outer
};

enum class OfdDrawKind
{
    Image,
    Path,
    Text,
    Composite
};

// One object of the page in drawing order: an index into its kind's list.
struct OfdDrawStep
{
    OfdDrawKind kind;
    size_t index;
    int layer = 1; // 0 Background, 1 Body, 2 Foreground layer
};

struct OfdPageContent
{
    bool hasBox = false;
    OfdBox box;
    std::vector<OfdImageObject> objects;
    std::vector<OfdPathObject> paths;
    std::vector<OfdTextObject> texts;
    std::vector<OfdCompositeObject> composites;
    std::vector<OfdDrawStep> order;
    int skipped = 0; // objects left out: unknown kinds or damaged
    std::vector<std::string> backgroundTemplates, foregroundTemplates; // template IDs
    std::vector<std::string> resourceFiles; // normalised paths of page resources
};

struct OfdDocument
{
    bool hasBox = false;
    OfdBox box;                                   // the document's default page area
    std::vector<std::string> pages;               // normalised paths of page content files
    std::vector<std::string> pageIds;             // parallel to pages
    std::string annotations;                      // Annotations.xml, if any
    std::string signatures;                       // Signatures.xml, if any
    std::map<std::string, std::string> templates; // template ID -> content path
    std::vector<std::string> resourceFiles;       // PublicRes and DocumentRes
    std::string defaultColorSpace;                // DefaultCS resource ID
};

// The document of OFD.xml's first DocBody. 0 or 11 (2 when out of memory);
// 11 also for more than kMaxOfdPages pages.
int parseOfdDocument(const OfdPackage& package, OfdDocument& document);
// One page (or template page) content file. Damaged or unknown objects
// are logged and counted in skipped; only unreadable XML fails.
int parseOfdPage(const OfdPackage& package, const std::string& path, OfdPageContent& page);
// The Content of the CompositeGraphicUnit unitId in a resource file, read
// as a page's content.
int parseOfdUnit(const OfdPackage& package, const std::string& path, const std::string& unitId,
                 OfdPageContent& unit);
// What resource files name by ID.
struct OfdResources
{
    std::map<std::string, std::string> media; // MultiMedia ID -> normalised media path
    std::map<std::string, OfdFont> fonts;
    std::map<std::string, OfdDrawParam> drawParams;
    std::set<std::string> jbig2Media; // MultiMedia IDs whose Format says JBIG2
    std::map<std::string, OfdColorSpace> colorSpaces;
    std::map<std::string, std::string> units; // CompositeGraphicUnit ID -> resource file
};

// The objects of the annotations of a page annotation file: each Annot's
// Appearance, its objects placed relative to the Appearance's Boundary.
// Annotations with Visible="false" or NoView="true" are left out.
int parseOfdAnnotations(const OfdPackage& package, const std::string& path,
                        OfdPageContent& annotations);

// Appends src's objects to dst in drawing order (templates and pages).
void appendOfdContent(OfdPageContent& dst, const OfdPageContent& src);
// Appends one object of src.
void appendOfdStep(OfdPageContent& dst, const OfdPageContent& src, const OfdDrawStep& step);

// Adds the MultiMedia and Font entries of a resource file.
int parseOfdResources(const OfdPackage& package, const std::string& path, OfdResources& resources);

} // namespace imgfmt

#endif
