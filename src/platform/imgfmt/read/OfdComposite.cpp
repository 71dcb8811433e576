// Composite graphic units (see OfdComposite.h).
#include "OfdComposite.h"

#include "XMBase.h"

#include <map>
#include <memory>

namespace imgfmt {

namespace {

// Expands one page's content. It holds the package and the resource map by reference, so it must
// not outlive them, and it caches every unit it loads.
class UnitExpander
{
public:
    UnitExpander(const OfdPackage& package, const OfdResources& resources)
        : m_package(package), m_resources(resources)
    {}

    // Walks src in drawing order and appends to dst, replacing each composite with its unit's
    // objects at the same position, which keeps the stacking order. Every other object's outer
    // transform is post-multiplied by outer, the placement accumulated from enclosing composites.
    int expand(const OfdPageContent& src, const QTransform& outer, int depth, OfdPageContent& dst)
    {
        dst.skipped += src.skipped;
        for (const OfdDrawStep& step : src.order) {
            if (step.kind == OfdDrawKind::Composite) {
                const int rc = expandComposite(src.composites[step.index], outer, depth, dst);
                if (rc != XM_OK)
                    return rc;
                continue;
            }
            // The appended object is the back of its kind's vector in dst, which the next lines
            // adjust.
            appendOfdStep(dst, src, step);
            if (step.kind == OfdDrawKind::Image)
                dst.objects.back().outer *= outer;
            else if (step.kind == OfdDrawKind::Path)
                dst.paths.back().outer *= outer;
            else
                dst.texts.back().outer *= outer;
            // Checked after every append, so a unit tree that multiplies objects stops as soon as
            // it passes the limit, without being fully expanded first.
            if (dst.order.size() > kMaxOfdObjectsPerPage) {
                XMBase_WriteInfo(2,
                                 "OFD: composite objects make the page hold more than %zu "
                                 "objects",
                                 kMaxOfdObjectsPerPage);
                return XM_FILE_DATA_ERROR;
            }
        }
        return XM_OK;
    }

private:
    int expandComposite(const OfdCompositeObject& object, const QTransform& outer, int depth,
                        OfdPageContent& dst)
    {
        // depth counts units entered, with the page at 0. A composite met once depth reaches
        // kMaxOfdUnitNesting is skipped like a missing unit, and this also ends units that
        // reference themselves.
        const OfdPageContent* unit = depth < kMaxOfdUnitNesting ? load(object.resourceId) : nullptr;
        if (!unit) {
            ++dst.skipped;
            XMBase_WriteInfo(2, "OFD: composite unit %s missing, damaged or nested too deep",
                             object.resourceId.c_str());
            // A skipped unit is not an error, and the rest of the page still expands.
            return XM_OK;
        }
        const double* m = object.ctm;
        // In QTransform's row-vector order, unit coordinates pass through the composite's CTM
        // (translation included), then shift to the Boundary origin, then go through the
        // composite's own outer transform, then through the enclosing placement.
        const QTransform placement =
            QTransform(m[0], m[1], m[2], m[3], m[4], m[5]) *
            QTransform::fromTranslate(object.boundary.x, object.boundary.y) * object.outer * outer;
        return expand(*unit, placement, depth + 1, dst);
    }

    // Each unit is read once per page, however often it is used.
    const OfdPageContent* load(const std::string& id)
    {
        const auto known = m_units.find(id);
        if (known != m_units.end())
            return known->second.get();
        // The map entry is created before the checks, so a unit that is missing or fails to parse
        // stays cached as null and is never read again.
        std::unique_ptr<OfdPageContent>& unit = m_units[id];
        const auto file = m_resources.units.find(id);
        if (file == m_resources.units.end())
            return nullptr;
        auto parsed = std::make_unique<OfdPageContent>();
        if (parseOfdUnit(m_package, file->second, id, *parsed) != XM_OK)
            return nullptr;
        unit = std::move(parsed);
        return unit.get();
    }

    const OfdPackage& m_package;
    const OfdResources& m_resources;
    std::map<std::string, std::unique_ptr<OfdPageContent>> m_units; // null: unusable
};

} // namespace

int expandOfdComposites(const OfdPackage& package, const OfdResources& resources,
                        OfdPageContent& content)
{
    // Without composites, content is left exactly as it was.
    if (content.composites.empty())
        return XM_OK;
    UnitExpander expander(package, resources);
    OfdPageContent expanded;
    // On failure, content keeps its composites and expanded is discarded.
    const int rc = expander.expand(content, QTransform(), 0, expanded);
    if (rc != XM_OK)
        return rc;
    content.objects = std::move(expanded.objects);
    content.paths = std::move(expanded.paths);
    content.texts = std::move(expanded.texts);
    content.composites.clear();
    content.order = std::move(expanded.order);
    // expanded.skipped already holds content.skipped, which expand adds at the start, plus every
    // unit skipped.
    content.skipped = expanded.skipped;
    return XM_OK;
}

} // namespace imgfmt
