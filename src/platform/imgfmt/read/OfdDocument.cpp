// The document, page, unit, annotation and resource files of an OFD
// package, read through the shared XML walk (OfdXmlWalk.h).
#include "OfdDocument.h"

#include "ImgFmtCommon.h"
#include "OfdXmlWalk.h"
#include "XMBase.h"
#include "ofd/OfdObjectParser.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <functional>

namespace imgfmt {

// Reads OFD.xml to find the document file, then walks that file for its pages, templates,
// annotation list, page box, default colour space and resource files. It returns
// XM_FILE_DATA_ERROR when there is no DocRoot, no page, or more than kMaxOfdPages pages.
int parseOfdDocument(const OfdPackage& package, OfdDocument& document)
{
    // Reset first, so nothing from an earlier call survives; on an error return the document still
    // holds what was read before the failure.
    document = OfdDocument();
    std::string root;
    XmlHandlers ofd;
    ofd.end = [&](const QStringList& stack, const QString& text) {
        // The root.empty() guard keeps the first DocRoot under DocBody that resolves, and
        // Signatures likewise keeps its first resolved value. An empty folder makes both resolve
        // from the package root.
        if (root.empty() && stack.last() == QLatin1String("DocRoot") && within(stack, "DocBody"))
            resolveText(std::string(), text, root);
        else if (document.signatures.empty() && stack.last() == QLatin1String("Signatures") &&
                 within(stack, "DocBody"))
            resolveText(std::string(), text, document.signatures);
    };
    // Any walk error from OFD.xml is passed through unchanged.
    int rc = walkXml(package, "OFD.xml", ofd);
    if (rc != XM_OK)
        return rc;
    if (root.empty())
        return XM_FILE_DATA_ERROR;
    // BaseLoc, Annotations and resource references in the document file are resolved against the
    // document file's own folder.
    const std::string folder = folderOf(root);
    XmlHandlers doc;
    doc.start = [&](const QStringList& stack, const QXmlStreamAttributes& attributes) {
        const QString& name = stack.last();
        std::string path;
        // A page is pushed even when its BaseLoc does not resolve, so pages and pageIds always
        // have the same length and a page keeps its position in the document.
        if (name == QLatin1String("Page") && within(stack, "Pages")) {
            if (resolveText(folder, attribute(attributes, "BaseLoc"), path))
                document.pages.push_back(path);
            else
                document.pages.push_back(std::string()); // a page we cannot find
            // A missing ID attribute gives an empty string here rather than skipping the page.
            document.pageIds.push_back(attribute(attributes, "ID").toStdString());
        } else if (name == QLatin1String("TemplatePage") &&
                   resolveText(folder, attribute(attributes, "BaseLoc"), path)) {
            // A TemplatePage whose BaseLoc does not resolve is left out, and a repeated ID
            // replaces the earlier path.
            document.templates[attribute(attributes, "ID").toStdString()] = path;
        }
    };
    doc.end = [&](const QStringList& stack, const QString& text) {
        const QString& name = stack.last();
        std::string path;
        // A size of 2 means Annotations sits directly under the document's root element. The first
        // value that resolves is kept.
        if (name == QLatin1String("Annotations") && stack.size() == 2 &&
            document.annotations.empty())
            resolveText(folder, text, document.annotations);
        if (!within(stack, "CommonData"))
            return;
        // Only the first PhysicalBox that parses is kept; one that fails leaves hasBox false, so a
        // later box is still tried.
        if (name == QLatin1String("PhysicalBox") && within(stack, "PageArea") && !document.hasBox)
            document.hasBox = parseBox(text, document.box);
        else if (name == QLatin1String("DefaultCS"))
            document.defaultColorSpace = text.toStdString();
        else if ((name == QLatin1String("PublicRes") || name == QLatin1String("DocumentRes")) &&
                 resolveText(folder, text, path))
            document.resourceFiles.push_back(path);
    };
    rc = walkXml(package, root, doc);
    if (rc != XM_OK)
        return rc;
    // The limit is checked only after the whole document file has been walked, so every Page entry
    // has already been collected.
    if (document.pages.size() > kMaxOfdPages) {
        XMBase_WriteInfo(2, "OFD: %zu pages, more than the %zu this reader opens",
                         document.pages.size(), kMaxOfdPages);
        return XM_FILE_DATA_ERROR;
    }
    return document.pages.empty() ? XM_FILE_DATA_ERROR : XM_OK;
}

namespace {

// These are the element names the drawing code handles; noteUnknown counts any other direct child
// of a content container.
bool drawnKind(const QString& name)
{
    return name == QLatin1String("PathObject") || name == QLatin1String("TextObject") ||
           name == QLatin1String("ImageObject") || name == QLatin1String("PageBlock") ||
           name == QLatin1String("CompositeObject");
}

// Objects this reader does not draw, counted so a page of nothing but them
// is reported instead of shown blank.
void noteUnknown(const QStringList& stack, OfdPageContent& page)
{
    // Only direct children of Layer, PageBlock, or a Content directly inside a
    // CompositeGraphicUnit are counted. For example, a Foo element with parents Page, Content and
    // Layer adds one to skipped, but a FillColor inside a PathObject does not, because its parent
    // is PathObject.
    if (stack.size() < 2 || !within(stack, "Content"))
        return;
    const QString& parent = stack[stack.size() - 2];
    const QString& name = stack.last();
    const bool unitContent = parent == QLatin1String("Content") && stack.size() >= 3 &&
                             stack[stack.size() - 3] == QLatin1String("CompositeGraphicUnit");
    if ((parent == QLatin1String("Layer") || parent == QLatin1String("PageBlock") || unitContent) &&
        !drawnKind(name)) {
        ++page.skipped;
        XMBase_WriteInfo(2, "OFD: %s not drawn", name.toUtf8().constData());
    }
}

// ResourceID is stored even when the Boundary fails, but the caller then discards the object.
bool readImageObject(const QXmlStreamAttributes& attributes, OfdImageObject& object)
{
    object.resourceId = attribute(attributes, "ResourceID").toStdString();
    if (!parseBox(attribute(attributes, "Boundary"), object.boundary))
        return false;
    const QString ctm = attribute(attributes, "CTM");
    if (ctm.isEmpty()) {
        // Without a CTM the unit square fills the boundary.
        object.ctm[0] = object.boundary.w;
        // For example, Boundary "10 20 30 40" without a CTM gives ctm[0]=30 and ctm[3]=40, which
        // stretch the unit square to 30 by 40. The other entries stay as the object's defaults.
        object.ctm[3] = object.boundary.h;
        return true;
    }
    // A CTM that parseNumbers rejects makes the whole image fail, and parseContent counts it as
    // skipped.
    return parseNumbers(ctm, object.ctm, 6);
}

// Unlike an image, a composite without a CTM keeps its default ctm and is not stretched to the
// boundary.
bool readCompositeObject(const QXmlStreamAttributes& attributes, OfdCompositeObject& object)
{
    object.resourceId = attribute(attributes, "ResourceID").toStdString();
    if (!parseBox(attribute(attributes, "Boundary"), object.boundary))
        return false;
    const QString ctm = attribute(attributes, "CTM");
    return ctm.isEmpty() || parseNumbers(ctm, object.ctm, 6);
}

// Returns the sort key for draw steps: Background gives 0, Foreground gives 2, and any other or
// missing Type gives 1, compared without regard to case.
int layerRank(const QXmlStreamAttributes& attributes)
{
    const QString type = attribute(attributes, "Type");
    if (type.compare(QLatin1String("Background"), Qt::CaseInsensitive) == 0)
        return 0;
    if (type.compare(QLatin1String("Foreground"), Qt::CaseInsensitive) == 0)
        return 2;
    return 1;
}

// How many objects of each kind a content holds, to place or drop the
// objects read since.
struct ContentMark
{
    // Sizes of the content's vectors at the moment of the mark; objects at or past these indices
    // are the ones read since.
    size_t order = 0, images = 0, paths = 0, texts = 0, composites = 0;

    ContentMark() = default;
    explicit ContentMark(const OfdPageContent& page)
        : order(page.order.size()), images(page.objects.size()), paths(page.paths.size()),
          texts(page.texts.size()), composites(page.composites.size())
    {}

    // Truncating every vector back to its marked size removes all objects and order steps appended
    // since the mark. This relies on nothing having been removed in between.
    void dropSince(OfdPageContent& page) const
    {
        page.order.resize(order);
        page.objects.resize(images);
        page.paths.resize(paths);
        page.texts.resize(texts);
        page.composites.resize(composites);
    }

    // Only the objects' outer transforms change; order steps keep their indices. With QTransform's
    // *=, the offset is applied after each object's existing outer transform.
    void placeSince(OfdPageContent& page, const QTransform& outer) const
    {
        for (size_t i = images; i < page.objects.size(); ++i)
            page.objects[i].outer *= outer;
        for (size_t i = paths; i < page.paths.size(); ++i)
            page.paths[i].outer *= outer;
        for (size_t i = texts; i < page.texts.size(); ++i)
            page.texts[i].outer *= outer;
        for (size_t i = composites; i < page.composites.size(); ++i)
            page.composites[i].outer *= outer;
    }
};

// Annot and Appearance elements of an annotation file: hidden annotations
// dropped, the objects of an Appearance placed at its Boundary.
class AnnotationReader
{
public:
    void start(const QString& name, const QXmlStreamAttributes& attributes,
               const OfdPageContent& page)
    {
        // Each Annot takes a fresh mark. Visible="false" or NoView="true", compared in lower case,
        // makes the annotation hidden.
        if (name == QLatin1String("Annot")) {
            m_annot = ContentMark(page);
            m_hidden = attribute(attributes, "Visible").toLower() == QLatin1String("false") ||
                       attribute(attributes, "NoView").toLower() == QLatin1String("true");
        } else if (name == QLatin1String("Appearance")) {
            m_appearance = ContentMark(page);
            OfdBox box;
            // Only the Boundary's x and y are used, as a translation; an unparsable Boundary
            // leaves the objects where they are.
            m_offset = parseBox(attribute(attributes, "Boundary"), box)
                           ? QTransform::fromTranslate(box.x, box.y)
                           : QTransform();
        }
    }

    void end(const QString& name, OfdPageContent& page)
    {
        // At the end of an Annot, a hidden annotation is dropped along with the appearance objects
        // already placed inside it.
        if (name == QLatin1String("Appearance"))
            m_appearance.placeSince(page, m_offset);
        else if (name == QLatin1String("Annot") && m_hidden)
            m_annot.dropSince(page);
    }

private:
    ContentMark m_annot, m_appearance;
    QTransform m_offset;
    bool m_hidden = false;
};

// The objects of a content file: a page's, (unitId given) those of one
// CompositeGraphicUnit of a resource file, or those of the annotations
// of a page annotation file.
int parseContent(const OfdPackage& package, const std::string& path, const std::string& unitId,
                 bool annotations, OfdPageContent& page)
{
    // The output is reset, so every caller gets only this file's objects.
    page = OfdPageContent();
    const std::string folder = folderOf(path);
    OfdObjectParser vectors(page);
    // In annotation files the drawn objects sit inside Appearance rather than Content, and the
    // image and composite check below uses the same name.
    const char* container = annotations ? "Appearance" : "Content";
    vectors.setContainer(QLatin1String(container));
    AnnotationReader annots;
    // A value of 0 puts the whole file in scope. A value of -1 means still searching for the unit,
    // a positive value is the unit element's stack depth, and -2 marks a unit already read.
    int unitDepth = unitId.empty() ? 0 : -1; // stack depth of the unit, -1 outside it
    int layer = 1;
    auto inScope = [&](const QStringList& stack) {
        // Scope requires a stack deeper than the unit element, so the CompositeGraphicUnit element
        // itself is never handed to the object parser.
        return unitDepth >= 0 && stack.size() > unitDepth;
    };
    XmlHandlers handlers;
    handlers.start = [&](const QStringList& stack, const QXmlStreamAttributes& attributes) {
        const QString& name = stack.last();
        if (unitDepth < 0 && name == QLatin1String("CompositeGraphicUnit") &&
            attribute(attributes, "ID").toStdString() == unitId) {
            // The unit element's own depth is recorded; only its descendants have a larger stack
            // size.
            unitDepth = int(stack.size());
            return;
        }
        if (!inScope(stack))
            return;
        if (annotations)
            annots.start(name, attributes, page);
        if (name == QLatin1String("Layer")) {
            // The rank and the layer's DrawParam hold for every object until this Layer ends.
            layer = layerRank(attributes);
            vectors.setLayerDrawParam(attribute(attributes, "DrawParam").toStdString());
        }
        // The order size is remembered so that any steps added by vectors.start below can be
        // tagged with the current layer rank.
        const size_t steps = page.order.size();
        vectors.start(stack, attributes);
        noteUnknown(stack, page);
        if (name == QLatin1String("Template")) {
            const std::string id = attribute(attributes, "TemplateID").toStdString();
            // Only an exact "Foreground" ZOrder goes to the foreground list; any other value, or
            // none, goes to the background. Template references are kept as IDs, not as draw
            // steps.
            if (attribute(attributes, "ZOrder") == QLatin1String("Foreground"))
                page.foregroundTemplates.push_back(id);
            else
                page.backgroundTemplates.push_back(id);
            return;
        }
        const bool image = name == QLatin1String("ImageObject");
        const bool composite = name == QLatin1String("CompositeObject");
        // The current element must be inside the container and have no CompositeObject among its
        // ancestors, since mid() drops the element itself. For example, an ImageObject nested in a
        // CompositeObject under a Layer is not added as a page object.
        if ((image || composite) && within(stack, container) &&
            !stack.mid(0, stack.size() - 1).contains(QLatin1String("CompositeObject"))) {
            OfdImageObject object;
            OfdCompositeObject unit;
            if (image ? !readImageObject(attributes, object)
                      : !readCompositeObject(attributes, unit)) {
                ++page.skipped;
                XMBase_WriteInfo(2, "OFD: %s with a damaged Boundary or CTM left out",
                                 name.toUtf8().constData());
            } else if (image) {
                // The step's index is the object's position in its vector, taken before the push.
                page.order.push_back({OfdDrawKind::Image, page.objects.size()});
                page.objects.push_back(object);
            } else {
                page.order.push_back({OfdDrawKind::Composite, page.composites.size()});
                page.composites.push_back(unit);
            }
        }
        for (size_t i = steps; i < page.order.size(); ++i)
            page.order[i].layer = layer;
    };
    handlers.end = [&](const QStringList& stack, const QString& text) {
        // On the unit's closing tag the stack still includes the unit element, so its size equals
        // unitDepth. The unitDepth > 0 check leaves whole-file mode (0) alone.
        if (!inScope(stack)) {
            if (unitDepth > 0 && stack.size() == unitDepth)
                unitDepth = -2; // the unit is read; later units of that ID are ignored
            return;
        }
        const QString& name = stack.last();
        const size_t steps = page.order.size();
        // vectors.end finishes path and text objects, so any steps it appends are tagged with the
        // layer still in effect.
        vectors.end(stack, text);
        for (size_t i = steps; i < page.order.size(); ++i)
            page.order[i].layer = layer;
        // The annotation reader runs after vectors.end, so an Appearance or Annot that closes here
        // also covers objects the parser completed at this tag.
        if (annotations)
            annots.end(name, page);
        std::string res;
        if (name == QLatin1String("Layer")) {
            // Ending a Layer returns to the body rank and clears the layer DrawParam, so objects
            // outside any layer get neither.
            layer = 1;
            vectors.setLayerDrawParam(std::string());
        } else if (name == QLatin1String("PhysicalBox") && within(stack, "Area") && !page.hasBox)
            page.hasBox = parseBox(text, page.box);
        else if (name == QLatin1String("PageRes") && resolveText(folder, text, res))
            page.resourceFiles.push_back(res);
    };
    const int rc = walkXml(package, path, handlers);
    // Objects the vector parser skipped are added even when the walk failed.
    page.skipped += vectors.skipped();
    // Background layers are drawn first and Foreground layers last.
    std::stable_sort(page.order.begin(), page.order.end(),
                     [](const OfdDrawStep& a, const OfdDrawStep& b) { return a.layer < b.layer; });
    // The stable sort keeps document order within each rank; for example, ranks 1, 0, 1, 2 become
    // 0, 1, 1, 2 with the two rank-1 steps in their original order. A unitDepth still at -1 means
    // the ID was never seen.
    if (rc == XM_OK && !unitId.empty() && unitDepth == -1)
        return XM_FILE_DATA_ERROR; // no unit of that ID
    return rc;
}

} // namespace

int parseOfdPage(const OfdPackage& package, const std::string& path, OfdPageContent& page)
{
    return parseContent(package, path, std::string(), false, page);
}

int parseOfdAnnotations(const OfdPackage& package, const std::string& path,
                        OfdPageContent& annotations)
{
    return parseContent(package, path, std::string(), true, annotations);
}

int parseOfdUnit(const OfdPackage& package, const std::string& path, const std::string& unitId,
                 OfdPageContent& unit)
{
    return parseContent(package, path, unitId, false, unit);
}

// Copies one object from src and appends a step with the same kind and layer that points at the
// copy's index in dst. step.index must be valid for src's vector of that kind.
void appendOfdStep(OfdPageContent& dst, const OfdPageContent& src, const OfdDrawStep& step)
{
    switch (step.kind) {
    case OfdDrawKind::Image:
        dst.order.push_back({step.kind, dst.objects.size(), step.layer});
        dst.objects.push_back(src.objects[step.index]);
        break;
    case OfdDrawKind::Path:
        dst.order.push_back({step.kind, dst.paths.size(), step.layer});
        dst.paths.push_back(src.paths[step.index]);
        break;
    case OfdDrawKind::Text:
        dst.order.push_back({step.kind, dst.texts.size(), step.layer});
        dst.texts.push_back(src.texts[step.index]);
        break;
    case OfdDrawKind::Composite:
        dst.order.push_back({step.kind, dst.composites.size(), step.layer});
        dst.composites.push_back(src.composites[step.index]);
        break;
    }
}

void appendOfdContent(OfdPageContent& dst, const OfdPageContent& src)
{
    // Steps are appended in src's order and dst is not re-sorted, so all of src's steps follow
    // dst's existing steps whatever their layer rank.
    dst.skipped += src.skipped;
    for (const OfdDrawStep& step : src.order)
        appendOfdStep(dst, src, step);
}

// Fills resources from one resource file without clearing them first, so several files accumulate
// and a repeated ID replaces the earlier entry. The current MultiMedia, Font, DrawParam and
// ColorSpace IDs route their child elements to the right entry.
int parseOfdResources(const OfdPackage& package, const std::string& path, OfdResources& resources)
{
    const std::string folder = folderOf(path);
    std::string baseLoc;
    std::string mediaId, fontId, drawParamId, spaceId;
    XmlHandlers handlers;
    handlers.start = [&](const QStringList& stack, const QXmlStreamAttributes& attributes) {
        const QString& name = stack.last();
        if (stack.size() == 1 && name == QLatin1String("Res")) {
            // BaseLoc is read only from the root Res element; locate uses it as the folder for
            // media and font files.
            baseLoc = attribute(attributes, "BaseLoc").toStdString();
        } else if (name == QLatin1String("MultiMedia")) {
            mediaId = attribute(attributes, "ID").toStdString();
            // A Format beginning with "JB", in any case, marks the media for JBIG2 decoding.
            if (attribute(attributes, "Format")
                    .startsWith(QLatin1String("JB"), Qt::CaseInsensitive))
                resources.jbig2Media.insert(mediaId);
        } else if (name == QLatin1String("Font")) {
            fontId = attribute(attributes, "ID").toStdString();
            OfdFont font;
            font.fontName = attribute(attributes, "FontName");
            font.familyName = attribute(attributes, "FamilyName");
            font.bold = attribute(attributes, "Bold") == QLatin1String("true");
            font.italic = attribute(attributes, "Italic") == QLatin1String("true");
            font.serif = attribute(attributes, "Serif") == QLatin1String("true");
            // A Font with an ID already seen replaces the earlier entry, including any file found
            // for it.
            resources.fonts[fontId] = font;
        } else if (name == QLatin1String("DrawParam")) {
            drawParamId = attribute(attributes, "ID").toStdString();
            OfdDrawParam& param = resources.drawParams[drawParamId];
            // A repeated DrawParam ID starts over from a default parameter rather than merging
            // with the earlier one.
            param = OfdDrawParam();
            param.relative = attribute(attributes, "Relative").toStdString();
            if (!readOfdStyle(attributes, param.style))
                XMBase_WriteInfo(2, "OFD: DrawParam %s partly damaged", drawParamId.c_str());
        } else if (!drawParamId.empty() && stack.size() >= 2 &&
                   stack[stack.size() - 2] == QLatin1String("DrawParam")) {
            // Only a FillColor or StrokeColor directly under the current DrawParam is read, and
            // its bit in given is set only when readOfdColor succeeds.
            OfdGraphicState& style = resources.drawParams[drawParamId].style;
            if (name == QLatin1String("FillColor") &&
                readOfdColor(attributes, style.fillColor, &style.fillSource))
                style.given |= kOfdFillColor;
            else if (name == QLatin1String("StrokeColor") &&
                     readOfdColor(attributes, style.strokeColor, &style.strokeSource))
                style.given |= kOfdStrokeColor;
        } else if (name == QLatin1String("ColorSpace")) {
            spaceId = attribute(attributes, "ID").toStdString();
            OfdColorSpace& space = resources.colorSpaces[spaceId];
            space = OfdColorSpace();
            const QString type = attribute(attributes, "Type").toUpper();
            // GRAY gives 1 component and CMYK gives 4; RGB and any other or missing Type give 3.
            space.components = type == QLatin1String("GRAY")   ? 1
                               : type == QLatin1String("CMYK") ? 4
                                                               : 3;
            bool ok = false;
            const int bits = attribute(attributes, "BitsPerComponent").toInt(&ok);
            // BitsPerComponent is taken only when it parses and lies between 1 and 16; otherwise
            // the default from OfdColorSpace() stays.
            if (ok && bits >= 1 && bits <= 16)
                space.bits = bits;
        } else if (name == QLatin1String("CompositeGraphicUnit")) {
            // Each unit ID maps to this resource file, so parseOfdUnit can later read the unit's
            // objects from it.
            resources.units[attribute(attributes, "ID").toStdString()] = path;
        }
    };
    // Producers disagree on what MediaFile and FontFile are relative to;
    // take the first reading that names an entry of the package.
    auto locate = [&](const QString& text, std::string& out) -> bool {
        const std::string ref = text.toStdString();
        std::string resFolder;
        // Appending a dummy name and taking folderOf afterwards treats BaseLoc as a folder
        // resolved against the resource file's folder. When there is no BaseLoc, that folder is
        // simply tried twice.
        const bool hasBase = !baseLoc.empty() && resolveOfdPath(folder, baseLoc + "/x", resFolder);
        const std::string candidates[] = {hasBase ? folderOf(resFolder) : folder, folder,
                                          std::string()};
        for (const std::string& base : candidates) {
            std::string resolved;
            // A reading counts only if it names an existing package entry. The candidates are
            // tried in order: the BaseLoc folder, the resource file's folder, then the package
            // root.
            if (resolveOfdPath(base, ref, resolved) && package.contains(resolved)) {
                out = resolved;
                return true;
            }
        }
        return false;
    };
    handlers.end = [&](const QStringList& stack, const QString& text) {
        const QString& name = stack.last();
        std::string found;
        // A MediaFile is recorded only inside a MultiMedia and only when locate finds it.
        if (name == QLatin1String("MediaFile") && !mediaId.empty() && locate(text, found))
            resources.media[mediaId] = found;
        else if (name == QLatin1String("FontFile") && !fontId.empty())
            locate(text, resources.fonts[fontId].file);
        else if (name == QLatin1String("MultiMedia"))
            mediaId.clear();
        else if (name == QLatin1String("Font"))
            fontId.clear();
        else if (name == QLatin1String("DrawParam"))
            drawParamId.clear();
        else if (name == QLatin1String("CV") && !spaceId.empty() && within(stack, "Palette"))
            resources.colorSpaces[spaceId].palette.push_back(text);
        else if (name == QLatin1String("ColorSpace"))
            spaceId.clear();
    };
    // The walk's result is returned as is; entries read before a failure stay in resources.
    return walkXml(package, path, handlers);
}

} // namespace imgfmt
