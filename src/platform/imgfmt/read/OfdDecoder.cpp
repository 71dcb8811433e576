// OFD pages composed from their image objects (see OfdDecoder.h).
#include "OfdDecoder.h"

#include "ImgFmtCommon.h"
#include "OfdAnnotations.h"
#include "OfdComposite.h"
#include "OfdDocument.h"
#include "ofd/OfdColorSpaces.h"
#include "ofd/OfdDrawParams.h"
#include "ofd/OfdMediaStore.h"
#include "ofd/OfdPainter.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>

namespace imgfmt {

namespace {

// Total canvas pixels composed by every OfdDecoder in the process, read back through
// ofdComposedPixels.
std::atomic<uint64_t> g_composedPixels{0};

// One image object of a page, together with what probing its media file found.
struct PlacedImage
{
    OfdImageObject object;
    std::string path; // the media file in the package
    XMImgFmtPageInfo info{};
    bool usable = false; // found and decodable
};

// Everything needed to size and draw one page. makePlan builds it anew for every pageInfo,
// loadPage and loadThumbnail call.
struct PagePlan
{
    PagePlan() = default;
    // A copy would leave its resources pointer aimed at the original's pageResources.
    PagePlan(const PagePlan&) = delete; // resources may point into it
    PagePlan& operator=(const PagePlan&) = delete;
    OfdBox box;
    OfdPageContent content;          // templates and page in drawing order
    std::vector<PlacedImage> images; // parallel to content.objects
    // The document's resources, or a copy extended by the page's own.
    const OfdResources* resources = nullptr;
    OfdResources pageResources;
    double dpi = kOfdBlankDpi;
    uint32_t width = 0, height = 0, type = XM_IMAGE_RGB;
    int skipped = 0;     // objects left out
    size_t drawable = 0; // objects to draw
    bool direct = false; // one image that is the whole page
};

// Wraps the XMImage's pixel buffer in a QImage without copying it, so the QImage is valid only
// while the XMImage lives. In BW images bit 0 is white and bit 1 is black. Any type not listed is
// read as 8-bit RGB.
QImage wrap(XMImage image)
{
    XMImageInfo ii{};
    unsigned char* data = nullptr;
    XMBase_GetImageInfo(image, &ii);
    XMBase_GetImageData(image, &data);
    const int w = int(ii.width), h = int(ii.height), stride = int(ii.widthStep);
    switch (ii.type) {
    case XM_IMAGE_BW: {
        QImage q(data, w, h, stride, QImage::Format_Mono);
        q.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        return q;
    }
    case XM_IMAGE_GRAY:
        return QImage(data, w, h, stride, QImage::Format_Grayscale8);
    case XM_IMAGE_RGBA:
        return QImage(data, w, h, stride, QImage::Format_RGBA8888);
    default:
        return QImage(data, w, h, stride, QImage::Format_RGB888);
    }
}

// Rounds to the nearest pixel: 210 mm at 300 dpi is 210 / 25.4 * 300 = 2480.3, giving 2480.
uint32_t millimetresToPixels(double mm, double dpi)
{
    return uint32_t(std::lround(mm / 25.4 * dpi));
}

class OfdDecoder : public ImageDecoder
{
public:
    OfdDecoder(Input input, int nesting) : m_input(std::move(input)), m_media(m_package, nesting) {}

    // Must succeed before any other call. The package is opened first, then the document, then its
    // resource files; draw-parameter colours are resolved once all of them are read. Seals come
    // last because they add their pictures to m_resources.media.
    int open()
    {
        int rc = m_package.open(m_input.data, m_input.size);
        if (rc != XM_OK)
            return rc;
        rc = parseOfdDocument(m_package, m_document);
        if (rc != XM_OK)
            return rc;
        // A damaged resource file only hurts the pages that use its images.
        for (const std::string& res : m_document.resourceFiles)
            parseOfdResources(m_package, res, m_resources);
        resolveParamColors(m_resources);
        // Annotations and seals are extras: when damaged, pages draw without them.
        if (!m_document.annotations.empty() &&
            parseOfdAnnotationIndex(m_package, m_document.annotations, m_annotations) != XM_OK)
            XMBase_WriteInfo(2, "OFD: annotation index damaged, annotations not drawn");
        if (!m_document.signatures.empty())
            addSeals();
        return XM_OK;
    }

    uint32_t format() const override { return XM_FMT_OFD; }
    int pageCount(uint32_t& count) override
    {
        count = uint32_t(m_document.pages.size());
        return XM_OK;
    }
    // Builds a full plan, parsing the page and probing its images, so the size reported matches
    // what loadPage produces.
    int pageInfo(uint32_t page, XMImgFmtPageInfo& info) override
    {
        PagePlan plan;
        const int rc = makePlan(page, plan);
        if (rc != XM_OK)
            return rc;
        info = {plan.width,         plan.height,        plan.type,
                uint32_t(plan.dpi), uint32_t(plan.dpi), XM_FMT_OFD};
        return XM_OK;
    }
    // A minLongSide of 0 selects full resolution.
    int loadPage(uint32_t page, xm::ImagePtr& image) override { return load(page, 0, image); }
    int loadThumbnail(uint32_t page, uint32_t minLongSide, xm::ImagePtr& image) override
    {
        return load(page, minLongSide, image);
    }

private:
    // Page and template resource files extend a copy of the document's,
    // made only for pages that have some.
    void addResources(PagePlan& plan, const std::vector<std::string>& files)
    {
        if (files.empty())
            return;
        // The first call for a page copies the document's resources and points plan.resources at
        // the copy. Later calls for the same page extend that copy.
        if (plan.resources != &plan.pageResources) {
            plan.pageResources = m_resources;
            plan.resources = &plan.pageResources;
        }
        for (const std::string& res : files)
            parseOfdResources(m_package, res, plan.pageResources);
        // The colours of all draw parameters are resolved again, because the files just read may
        // add colour spaces or parameters.
        resolveParamColors(plan.pageResources);
    }

    void resolveParamColors(OfdResources& resources) const
    {
        for (auto& param : resources.drawParams)
            resolveOfdColors(param.second.style, resources.colorSpaces,
                             m_document.defaultColorSpace);
    }

    // Seals become image objects of their page, their picture a media file.
    void addSeals()
    {
        std::vector<OfdSeal> seals;
        parseOfdSeals(m_package, m_document.signatures, seals);
        // Each seal becomes an image object whose CTM scales the unit square to the Boundary's
        // width and height, so the picture fills the Boundary.
        for (const OfdSeal& seal : seals) {
            const std::string id = "seal:" + seal.picture; // no resource ID looks like it
            // A picture shared by several seals maps to a single media entry.
            m_resources.media[id] = seal.picture;
            OfdImageObject object;
            object.boundary = seal.boundary;
            object.ctm[0] = seal.boundary.w;
            object.ctm[3] = seal.boundary.h;
            object.resourceId = id;
            m_seals[seal.pageId].push_back(object);
        }
    }

    // The page's annotations and then its seals, over everything else.
    bool addAnnotations(uint32_t page, PagePlan& plan)
    {
        const std::string& id = m_document.pageIds[page];
        const auto files = m_annotations.find(id);
        const auto seals = m_seals.find(id);
        // An empty page ID never matches, so such a page gets neither annotations nor seals. The
        // function returns true when the page has an annotation entry or seals, even if every
        // annotation file turns out damaged.
        if (id.empty() || (files == m_annotations.end() && seals == m_seals.end()))
            return false;
        if (files != m_annotations.end())
            for (const std::string& file : files->second) {
                OfdPageContent annotations;
                // A damaged annotation file counts as skipped, and the page's other annotation
                // files still draw.
                if (parseOfdAnnotations(m_package, file, annotations) != XM_OK) {
                    ++plan.content.skipped;
                    XMBase_WriteInfo(2, "OFD: annotation file %s damaged", file.c_str());
                    continue;
                }
                appendOfdContent(plan.content, annotations);
            }
        if (seals != m_seals.end())
            for (const OfdImageObject& seal : seals->second) {
                // The step's index is the seal's position in objects, taken before the push.
                plan.content.order.push_back({OfdDrawKind::Image, plan.content.objects.size()});
                plan.content.objects.push_back(seal);
            }
        return true;
    }

    int collectObjects(uint32_t page, PagePlan& plan)
    {
        // An empty page path counts as damaged data.
        const std::string& path = m_document.pages[page];
        if (path.empty())
            return XM_FILE_DATA_ERROR;
        OfdPageContent content;
        int rc = parseOfdPage(m_package, path, content);
        if (rc != XM_OK)
            return rc;
        // The page's own box wins over the document's. Without either, 210 x 297 mm is used.
        if (content.hasBox)
            plan.box = content.box;
        else if (m_document.hasBox)
            plan.box = m_document.box;
        else
            plan.box = {0, 0, 210, 297};
        addResources(plan, content.resourceFiles);
        // The template count is checked before any template is read.
        if (content.backgroundTemplates.size() + content.foregroundTemplates.size() >
            kMaxOfdTemplatesPerPage) {
            XMBase_WriteInfo(2, "OFD: page %u names more than %zu templates", page + 1,
                             kMaxOfdTemplatesPerPage);
            return XM_FILE_DATA_ERROR;
        }
        // A template named twice is parsed once but appended each time it is named. One that fails
        // to parse is not cached and is tried again at its next mention.
        std::map<std::string, OfdPageContent> parsed; // each template read once
        auto addTemplates = [&](const std::vector<std::string>& ids) {
            for (const std::string& id : ids) {
                const auto it = m_document.templates.find(id);
                auto known = parsed.find(id);
                if (known == parsed.end() && it != m_document.templates.end()) {
                    OfdPageContent tpl;
                    if (parseOfdPage(m_package, it->second, tpl) == XM_OK) {
                        addResources(plan, tpl.resourceFiles);
                        known = parsed.emplace(id, std::move(tpl)).first;
                    }
                }
                if (known == parsed.end()) {
                    ++plan.content.skipped;
                    XMBase_WriteInfo(2, "OFD: template %s missing or damaged", id.c_str());
                    continue;
                }
                appendOfdContent(plan.content, known->second);
            }
        };
        // Drawing order is background templates, the page, foreground templates, then annotations
        // and seals.
        addTemplates(content.backgroundTemplates);
        appendOfdContent(plan.content, content);
        addTemplates(content.foregroundTemplates);
        const bool annotated = addAnnotations(page, plan);
        // Runs after annotations are appended, so composites from templates and annotations expand
        // too. It uses the page's own resources when the page has any.
        rc = expandOfdComposites(m_package, *plan.resources, plan.content);
        if (rc != XM_OK)
            return rc;
        // Limits are checked after expansion, on the final counts.
        if (plan.content.order.size() > kMaxOfdObjectsPerPage ||
            plan.content.objects.size() > kMaxOfdImagesPerPage) {
            XMBase_WriteInfo(2,
                             "OFD: page %u holds %zu objects (%zu images), more than %zu "
                             "(%zu) this reader draws",
                             page + 1, plan.content.order.size(), plan.content.objects.size(),
                             kMaxOfdObjectsPerPage, kMaxOfdImagesPerPage);
            return XM_FILE_DATA_ERROR;
        }
        // This is only a first answer; makePlan adds the remaining conditions.
        plan.direct = content.backgroundTemplates.empty() && content.foregroundTemplates.empty() &&
                      !annotated;
        return XM_OK;
    }

    int makePlan(uint32_t page, PagePlan& plan)
    {
        if (page >= m_document.pages.size())
            return XM_INVALID_ARG;
        // Points at the document's resources first, so addResources can tell whether the page
        // already has its own copy.
        plan.resources = &m_resources;
        int rc = collectObjects(page, plan);
        if (rc != XM_OK)
            return rc;
        const OfdResources& resources = *plan.resources;
        for (OfdPathObject& path : plan.content.paths)
            resolveOfdColors(path, resources.colorSpaces, m_document.defaultColorSpace);
        for (OfdTextObject& text : plan.content.texts)
            resolveOfdColors(text, resources.colorSpaces, m_document.defaultColorSpace);
        applyDrawParams(plan.content, resources.drawParams);
        double dpi = 0, imageArea = 0;
        size_t usable = 0;
        const bool vectors = !plan.content.paths.empty() || !plan.content.texts.empty();
        bool grey = !vectors;
        // Every object gets a PlacedImage, usable or not, so plan.images stays index-parallel to
        // content.objects and to the image drawing steps. Only running out of memory stops the
        // plan.
        for (const OfdImageObject& object : plan.content.objects) {
            PlacedImage placed;
            placed.object = object;
            rc = placeImage(resources, placed);
            if (rc == XM_OUT_OF_MEMORY)
                return rc;
            plan.images.push_back(std::move(placed));
            if (rc != XM_OK)
                continue;
            const PlacedImage& p = plan.images.back();
            const QTransform drawn = drawnTransform(object);
            // dpi becomes the highest pixel density of any usable image, so no image loses detail.
            // For example, 2480 pixels drawn 210 mm wide give 2480 / 210 * 25.4 = 299.96.
            const double drawnW = std::hypot(drawn.m11(), drawn.m12());
            const double drawnH = std::hypot(drawn.m21(), drawn.m22());
            // Sides under 0.01 mm are ignored so that nearly degenerate images cannot push dpi up.
            if (drawnW > 0.01)
                dpi = std::max(dpi, p.info.width / drawnW * 25.4);
            if (drawnH > 0.01)
                dpi = std::max(dpi, p.info.height / drawnH * 25.4);
            // The page stays grey only when it has no paths or text and every usable image is BW
            // or grey.
            grey = grey && (p.info.type == XM_IMAGE_BW || p.info.type == XM_IMAGE_GRAY);
            // Each image adds the smaller of its drawn unit-square area and its Boundary's area
            // under outer, because drawing is clipped to the Boundary.
            imageArea +=
                std::min(std::fabs(drawn.determinant()), object.boundary.w * object.boundary.h *
                                                             std::fabs(object.outer.determinant()));
            ++usable;
        }
        // Drawing time follows the area images cover, not their number.
        if (imageArea > kMaxOfdImageCoverage * plan.box.w * plan.box.h * (1 + 1e-9)) {
            XMBase_WriteInfo(2, "OFD: page %u paints images over more than %g times its area",
                             page + 1, kMaxOfdImageCoverage);
            return XM_FILE_DATA_ERROR;
        }
        // Counts the objects left out while parsing plus every image that was not usable.
        plan.skipped = plan.content.skipped + int(plan.images.size() - usable);
        // Text counts as drawable only when ofdTextAvailable is true.
        plan.drawable = usable + plan.content.paths.size() +
                        (ofdTextAvailable() ? plan.content.texts.size() : 0);
        // A page that was empty from the start is not an error; it draws blank at kOfdBlankDpi.
        if (plan.drawable == 0 && plan.skipped > 0) {
            XMBase_WriteInfo(2, "OFD: page %u has nothing that can be drawn", page + 1);
            return XM_FILE_DATA_ERROR;
        }
        const bool hasImages = usable > 0;
        // Rounded after clamping to kOfdMinDpi..kOfdMaxDpi; for example, 299.96 becomes 300.
        plan.dpi = !hasImages ? kOfdBlankDpi : std::round(std::clamp(dpi, kOfdMinDpi, kOfdMaxDpi));
        plan.width = millimetresToPixels(plan.box.w, plan.dpi);
        plan.height = millimetresToPixels(plan.box.h, plan.dpi);
        if (!pixelsAcceptable(plan.width, plan.height))
            return XM_OUT_OF_MEMORY;
        plan.type = grey && hasImages ? XM_IMAGE_GRAY : XM_IMAGE_RGB;
        // A direct page has exactly one usable image, no paths or text, nothing skipped, and no
        // templates or annotations. That image must lie on the box to within a pixel and have
        // exactly the page's pixel size. The page type then becomes the image's type.
        plan.direct = plan.direct && !vectors && plan.skipped == 0 && plan.images.size() == 1 &&
                      fillsPage(plan);
        if (plan.direct)
            plan.type = plan.images.front().info.type;
        return XM_OK;
    }

    // Finds and checks an image; XM_FILE_DATA_ERROR (logged) leaves it out.
    int placeImage(const OfdResources& resources, PlacedImage& placed)
    {
        const std::string& id = placed.object.resourceId;
        const auto it = resources.media.find(id);
        int rc = XM_FILE_DATA_ERROR;
        if (it != resources.media.end()) {
            placed.path = it->second;
            // jbig2Media.count(id) is 0 or 1, telling the probe whether the ID appears in
            // jbig2Media.
            const OfdMediaInfo& media = m_media.probe(it->second, resources.jbig2Media.count(id));
            placed.info = media.info;
            rc = media.rc;
        }
        placed.usable = rc == XM_OK;
        // Out of memory passes through unchanged. Every other failure becomes XM_FILE_DATA_ERROR,
        // so callers only need to tell those two apart.
        if (rc != XM_OK && rc != XM_OUT_OF_MEMORY) {
            XMBase_WriteInfo(2, "OFD: image %s missing or undecodable, left out", id.c_str());
            rc = XM_FILE_DATA_ERROR;
        }
        return rc;
    }

    // Failures are logged per object, and the function itself never fails.
    static void applyDrawParams(OfdPageContent& content, const OfdDrawParams& params)
    {
        auto apply = [&](OfdGraphicState& state) {
            if (!applyOfdDrawParams(state, params))
                XMBase_WriteInfo(2, "OFD: DrawParam %s missing or looping, defaults used",
                                 state.drawParam.c_str());
        };
        for (OfdPathObject& path : content.paths)
            apply(path);
        for (OfdTextObject& text : content.texts)
            apply(text);
    }

    // The unit square's linear map into page millimetres.
    static QTransform drawnTransform(const OfdImageObject& o)
    {
        const double* m = o.ctm;
        // The CTM's translation is dropped; callers use only the linear part, meaning side lengths
        // and the determinant.
        return QTransform(m[0], m[1], m[2], m[3], 0, 0) * o.outer;
    }

    // Longest drawn side in device pixels, rounded up by adding 1: a 50 mm side at 300 dpi is 50 *
    // 11.81 = 590.6, giving 591.
    static uint32_t drawnLongSide(const OfdImageObject& o, double scale)
    {
        const QTransform d = drawnTransform(o);
        return uint32_t(std::max(std::hypot(d.m11(), d.m12()), std::hypot(d.m21(), d.m22())) *
                        scale) +
               1;
    }

    static int drawImage(QPainter& painter, const PlacedImage& placed,
                         const QTransform& pageToDevice, OfdDecodedImages& images,
                         uint32_t minLongSide)
    {
        const OfdImageObject& o = placed.object;
        const double* m = o.ctm;
        XMImage decoded = nullptr;
        // 0 asks for full resolution. A thumbnail passes the largest side this image is drawn at
        // anywhere on the page.
        const int rc = images.get(placed.path, minLongSide, decoded);
        if (rc != XM_OK)
            return rc;
        const QImage source = wrap(decoded);
        const QTransform boundarySpace =
            QTransform::fromTranslate(o.boundary.x, o.boundary.y) * o.outer * pageToDevice;
        painter.save();
        // The clip is set in Boundary space before the CTM is applied, so the image is cut to the
        // Boundary rectangle however the CTM places it.
        painter.setTransform(boundarySpace);
        painter.setClipRect(QRectF(0, 0, o.boundary.w, o.boundary.h));
        painter.setTransform(QTransform(m[0], m[1], m[2], m[3], m[4], m[5]) * boundarySpace);
        // The whole source is drawn into the unit square, which the CTM maps onto the page.
        painter.drawImage(QRectF(0, 0, 1, 1), source, QRectF(source.rect()));
        painter.restore();
        return XM_OK;
    }

    // Checks that the single image is drawn unrotated with no outer transform, that its origin and
    // size match the page box to within a pixel, and that it has the page's pixel dimensions. When
    // all hold, the image's own pixels are the page.
    static bool fillsPage(const PagePlan& plan)
    {
        const PlacedImage& p = plan.images.front();
        const double* m = p.object.ctm;
        // At 300 dpi one pixel is 25.4 / 300 = 0.085 mm.
        const double tolerance = 25.4 / plan.dpi; // one pixel
        const double x = p.object.boundary.x + m[4] - plan.box.x;
        const double y = p.object.boundary.y + m[5] - plan.box.y;
        return p.object.outer.isIdentity() && m[1] == 0 && m[2] == 0 && m[0] > 0 && m[3] > 0 &&
               std::fabs(x) < tolerance && std::fabs(y) < tolerance &&
               std::fabs(m[0] - plan.box.w) < tolerance &&
               std::fabs(m[3] - plan.box.h) < tolerance && p.info.width == plan.width &&
               p.info.height == plan.height;
    }

    // A new plan is made on every call, so nothing from an earlier page is reused.
    int load(uint32_t page, uint32_t minLongSide, xm::ImagePtr& image)
    {
        PagePlan plan;
        int rc = makePlan(page, plan);
        if (rc != XM_OK)
            return rc;
        if (plan.direct) {
            // Direct pages decode the image itself instead of composing, and its dpi is set only
            // for full-size loads.
            rc = m_media.decode(plan.images.front().path, minLongSide, image);
            if (rc != XM_OK)
                return rc;
            if (!minLongSide)
                XMBase_SetImageDpi(image.get(), uint32_t(plan.dpi), uint32_t(plan.dpi));
            return XM_OK;
        }
        double dpi = plan.dpi;
        // A thumbnail's dpi is just enough for the page's long side to reach minLongSide, and
        // never above the page's own. For example, 256 on a 297 mm side gives ceil(256 * 25.4 /
        // 297) + 1 = 23 dpi, which is 297 / 25.4 * 23 = 269 pixels.
        if (minLongSide) {
            const double longMm = std::max(plan.box.w, plan.box.h);
            dpi = std::min(dpi, std::ceil(minLongSide * 25.4 / longMm) + 1);
        }
        return compose(plan, dpi, minLongSide != 0, image);
    }

    int compose(const PagePlan& plan, double dpi, bool thumbnail, xm::ImagePtr& image)
    {
        const uint32_t w = millimetresToPixels(plan.box.w, dpi);
        const uint32_t h = millimetresToPixels(plan.box.h, dpi);
        // Checked again because dpi here may be lower than the plan's.
        if (!pixelsAcceptable(w, h))
            return XM_OUT_OF_MEMORY;
        QImage canvas(int(w), int(h), QImage::Format_RGB32);
        if (canvas.isNull())
            return XM_OUT_OF_MEMORY;
        // Counted as soon as the canvas is allocated, whether or not composing then succeeds.
        g_composedPixels += uint64_t(w) * h;
        canvas.fill(Qt::white);
        // Device pixels per page millimetre.
        const double scale = dpi / 25.4;
        // A thumbnail decodes each image once, at the largest size it is drawn.
        std::map<std::string, uint32_t> thumbnailSides;
        // Unusable images are left out because they are never drawn.
        for (const PlacedImage& placed : plan.images)
            if (thumbnail && placed.usable) {
                uint32_t& side = thumbnailSides[placed.path];
                side = std::max(side, drawnLongSide(placed.object, scale));
            }
        OfdDecodedImages decoded(m_media);
        {
            QPainter painter(&canvas);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setRenderHint(QPainter::Antialiasing);
            // Shifts page millimetres so the box origin lands on the canvas corner, then scales
            // them to pixels.
            const QTransform pageToDevice = QTransform::fromTranslate(-plan.box.x, -plan.box.y) *
                                            QTransform::fromScale(scale, scale);
            bool textSkipped = false;
            // Decremented only when an image fails, so it reaches 0 only when every drawable
            // object was an image and each one failed.
            size_t undrawn = plan.drawable; // reaching 0 means only failures
            // Each font is looked up (and its file read) once per page.
            const auto& fonts = plan.resources->fonts;
            std::map<std::string, std::pair<OfdTextFont, bool>> faces; // font ID -> face, raw tried
            // Builds a font's family once per ID, and reads its embedded raw font only the first
            // time glyphs are requested. An ID missing from the resources still gets an entry,
            // built from a null resource.
            const OfdFontLookup fontFamily = [&](const std::string& id,
                                                 bool glyphs) -> const OfdTextFont& {
                const auto font = fonts.find(id);
                const OfdFont* resource = font == fonts.end() ? nullptr : &font->second;
                auto known = faces.find(id);
                if (known == faces.end())
                    known =
                        faces
                            .emplace(id,
                                     std::make_pair(OfdTextFont{ofdFontFamily(resource, m_package),
                                                                QRawFont()},
                                                    false))
                            .first;
                if (glyphs && !known->second.second) {
                    known->second.first.raw = ofdEmbeddedRawFont(resource, m_package);
                    known->second.second = true;
                }
                return known->second.first;
            };
            // Each step indexes paths, texts or plan.images according to its kind. Images go
            // through plan.images so that unusable ones can be skipped.
            for (const OfdDrawStep& step : plan.content.order) {
                if (step.kind == OfdDrawKind::Path) {
                    drawOfdPath(painter, pageToDevice, plan.content.paths[step.index], fontFamily);
                } else if (step.kind == OfdDrawKind::Text) {
                    if (!ofdTextAvailable()) {
                        textSkipped = true;
                        continue;
                    }
                    const OfdTextObject& text = plan.content.texts[step.index];
                    drawOfdText(painter, pageToDevice, text, fontFamily);
                } else {
                    const PlacedImage& placed = plan.images[step.index];
                    if (!placed.usable)
                        continue;
                    const int rc = drawImage(painter, placed, pageToDevice, decoded,
                                             thumbnail ? thumbnailSides[placed.path] : 0);
                    // Running out of memory ends the page; any other decode failure only leaves
                    // this image out.
                    if (rc == XM_OUT_OF_MEMORY)
                        return rc;
                    if (rc != XM_OK) {
                        XMBase_WriteInfo(2, "OFD: image %s could not be decoded, left out",
                                         placed.object.resourceId.c_str());
                        if (--undrawn == 0)
                            return XM_FILE_DATA_ERROR; // nothing of the page is left
                    }
                }
            }
            if (textSkipped)
                XMBase_WriteInfo(2, "OFD: text left out, no font database in this process");
        }
        // The painter's scope has closed here, so painting on the canvas has ended before it is
        // copied.
        return fromCanvas(canvas, plan.type == XM_IMAGE_GRAY, dpi, image);
    }

    // Copies the RGB32 canvas row by row into a new XMImage, following its widthStep. A grey
    // result takes the green channel, since a grey page is drawn only from BW or grey images on
    // white.
    static int fromCanvas(const QImage& canvas, bool grey, double dpi, xm::ImagePtr& image)
    {
        XMImageInfo ii{};
        unsigned char* out = nullptr;
        const int rc = createImageToFill(uint32_t(canvas.width()), uint32_t(canvas.height()),
                                         grey ? XM_IMAGE_GRAY : XM_IMAGE_RGB, image, ii, out);
        if (rc != XM_OK)
            return rc;
        for (uint32_t y = 0; y < ii.height; ++y) {
            const auto* px = reinterpret_cast<const QRgb*>(canvas.constScanLine(int(y)));
            unsigned char* o = out + size_t(y) * ii.widthStep;
            for (uint32_t x = 0; x < ii.width; ++x) {
                if (grey) {
                    o[x] = (unsigned char)qGreen(px[x]);
                } else {
                    o[x * 3] = (unsigned char)qRed(px[x]);
                    o[x * 3 + 1] = (unsigned char)qGreen(px[x]);
                    o[x * 3 + 2] = (unsigned char)qBlue(px[x]);
                }
            }
        }
        XMBase_SetImageDpi(image.get(), uint32_t(dpi), uint32_t(dpi));
        return XM_OK;
    }

    Input m_input;
    OfdPackage m_package;
    OfdDocument m_document;
    OfdResources m_resources;
    OfdMediaStore m_media;
    OfdAnnotationIndex m_annotations;
    std::map<std::string, std::vector<OfdImageObject>> m_seals; // page ID -> seals
};

} // namespace

int makeOfdDecoder(Input input, std::unique_ptr<ImageDecoder>& decoder)
{
    return makeNestedOfdDecoder(std::move(input), 0, decoder);
}

int makeNestedOfdDecoder(Input input, int nesting, std::unique_ptr<ImageDecoder>& decoder)
{
    // decoder is set only after open succeeds; on failure it is left as it was.
    auto made = std::make_unique<OfdDecoder>(std::move(input), nesting);
    const int rc = made->open();
    if (rc != XM_OK)
        return rc;
    decoder = std::move(made);
    return XM_OK;
}

// Running total across all decoders in the process.
uint64_t ofdComposedPixels()
{
    return g_composedPixels.load();
}

// True when the file opens as a package holding an OFD.xml entry; the document itself is not
// parsed.
bool isOfdPackageFile(const char* path)
{
    MappedFile file;
    if (file.open(path) != XM_OK)
        return false;
    OfdPackage package;
    return package.open(file.data(), file.size()) == XM_OK && package.contains("OFD.xml");
}

} // namespace imgfmt
