// Annotation index and seals (see OfdAnnotations.h).
#include "OfdAnnotations.h"

#include "ImgFmtCommon.h"
#include "OfdXmlWalk.h"
#include "XMBase.h"

namespace imgfmt {

namespace {

// Upper bound on the bytes read from a seal candidate: 64 << 20, that is 64 MiB.
constexpr uint64_t kMaxSealBytes = 64ull << 20;

// True when the package file at path reads within kMaxSealBytes and sniffFormat reports PNG, JPEG,
// BMP or OFD. An empty path is rejected before any read.
bool isPicture(const OfdPackage& package, const std::string& path)
{
    std::string bytes;
    if (path.empty() || package.read(path, kMaxSealBytes, bytes) != XM_OK)
        return false;
    switch (sniffFormat(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
    case XM_FMT_PNG:
    case XM_FMT_JPEG:
    case XM_FMT_BMP:
    case XM_FMT_OFD:
        return true;
    default:
        return false;
    }
}

// One Signature.xml: its stamps, and the seal picture they show.
void parseSignature(const OfdPackage& package, const std::string& path, std::vector<OfdSeal>& seals)
{
    // Relative references inside the signature file are resolved against that file's own folder.
    const std::string folder = folderOf(path);
    std::vector<OfdSeal> stamps;
    std::string sealFile, signedValue;
    XmlHandlers handlers;
    // Each StampAnnot with a valid Boundary adds one stamp with its PageRef. The stamp's picture
    // is filled in only after the whole file has been walked.
    handlers.start = [&](const QStringList& stack, const QXmlStreamAttributes& attributes) {
        if (stack.last() != QLatin1String("StampAnnot"))
            return;
        OfdSeal stamp;
        stamp.pageId = attribute(attributes, "PageRef").toStdString();
        if (parseBox(attribute(attributes, "Boundary"), stamp.boundary))
            stamps.push_back(stamp);
        else
            XMBase_WriteInfo(2, "OFD: a StampAnnot with a damaged Boundary left out");
    };
    // A later Seal/BaseLoc or SignedValue overwrites an earlier one, so the last of each in the
    // file is the one used.
    handlers.end = [&](const QStringList& stack, const QString& text) {
        const QString& name = stack.last();
        if (name == QLatin1String("BaseLoc") && within(stack, "Seal"))
            resolveText(folder, text, sealFile);
        else if (name == QLatin1String("SignedValue"))
            resolveText(folder, text, signedValue);
    };
    // A failed walk drops every stamp of this file, including stamps already collected before the
    // failure.
    if (walkXml(package, path, handlers) != XM_OK) {
        XMBase_WriteInfo(2, "OFD: signature file %s unreadable, its seal not drawn", path.c_str());
        return;
    }
    // The Seal file is preferred. The SignedValue is tried only when the Seal file is not a
    // picture.
    std::string picture;
    if (isPicture(package, sealFile))
        picture = sealFile;
    else if (isPicture(package, signedValue))
        picture = signedValue;
    // Without a picture nothing is added. The message is logged only when there were stamps to
    // lose.
    if (picture.empty()) {
        if (!stamps.empty())
            XMBase_WriteInfo(2, "OFD: the seal of %s is no picture this reader draws",
                             path.c_str());
        return;
    }
    // Every stamp of one signature gets the same picture path.
    for (OfdSeal& stamp : stamps) {
        stamp.picture = picture;
        seals.push_back(stamp);
    }
}

} // namespace

int parseOfdAnnotationIndex(const OfdPackage& package, const std::string& path,
                            OfdAnnotationIndex& index)
{
    const std::string folder = folderOf(path);
    std::string pageId;
    XmlHandlers handlers;
    // pageId keeps the PageID of the most recent Page start, so each FileLoc inside a Page is
    // filed under that page.
    handlers.start = [&](const QStringList& stack, const QXmlStreamAttributes& attributes) {
        if (stack.last() == QLatin1String("Page"))
            pageId = attribute(attributes, "PageID").toStdString();
    };
    handlers.end = [&](const QStringList& stack, const QString& text) {
        std::string file;
        if (stack.last() != QLatin1String("FileLoc") || !within(stack, "Page"))
            return;
        // operator[] creates the page's entry before the reference is checked, so a page whose
        // only reference is damaged still gets an empty entry. Files past
        // kMaxOfdAnnotationFilesPerPage are dropped without a log.
        std::vector<std::string>& files = index[pageId];
        if (!resolveText(folder, text, file))
            XMBase_WriteInfo(2, "OFD: an annotation file reference is damaged");
        else if (files.size() < kMaxOfdAnnotationFilesPerPage)
            files.push_back(file);
    };
    // Returns walkXml's result. Entries gathered before a failure remain in index.
    return walkXml(package, path, handlers);
}

void parseOfdSeals(const OfdPackage& package, const std::string& path, std::vector<OfdSeal>& seals)
{
    const std::string folder = folderOf(path);
    std::vector<std::string> files;
    XmlHandlers handlers;
    // Every Signature element contributes its BaseLoc attribute, resolved against the folder of
    // the signatures file. One that cannot be resolved is left out without a log.
    handlers.start = [&](const QStringList& stack, const QXmlStreamAttributes& attributes) {
        std::string file;
        if (stack.last() == QLatin1String("Signature") &&
            resolveText(folder, attribute(attributes, "BaseLoc"), file))
            files.push_back(file);
    };
    if (walkXml(package, path, handlers) != XM_OK) {
        XMBase_WriteInfo(2, "OFD: %s unreadable, no seals drawn", path.c_str());
        return;
    }
    // Only the first kMaxOfdSignatures, in document order, are parsed; for example, 1200 entries
    // keep 1000.
    if (files.size() > kMaxOfdSignatures) {
        XMBase_WriteInfo(2, "OFD: %zu signatures, only the first %zu are drawn", files.size(),
                         kMaxOfdSignatures);
        files.resize(kMaxOfdSignatures);
    }
    // Each signature file is walked on its own, so one damaged file loses only its own stamps.
    for (const std::string& file : files)
        parseSignature(package, file, seals);
}

} // namespace imgfmt
