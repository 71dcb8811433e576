// taloma-img ocr [--languages L] IN... OUT.{pdf,ofd,rtf}: every page of every
// input, in order, recognised into one searchable document. The languages
// default to what the application would use (config.ini "ocr/languages",
// else the interface language); "--languages chi_sim+eng" chooses them.
// Pages are recognised and written one at a time, so memory stays flat;
// OUT appears only when complete.
#include "Command.h"
#include "OcrDocument.h"
#include "OcrEngine.h"
#include "OcrLanguages.h"
#include "XMHandles.h"
#include "XMImgFmt.h"

#include <memory>

using namespace imgproc::ocr;

namespace {

struct ReaderCloser
{
    void operator()(XMImgReaderStruct* reader) const { XMImgFmt_CloseImageReader(reader); }
};
using ReaderPtr = std::unique_ptr<XMImgReaderStruct, ReaderCloser>;

// Complaint or empty; fills the inputs, the output and the languages.
QString parseOcrArguments(QStringList args, QStringList* inputs, QString* out,
                          std::string* languages)
{
    *languages = languagesFromSettings();
    const int option = args.indexOf(QStringLiteral("--languages"));
    if (option >= 0) {
        if (option + 1 >= args.size())
            return QStringLiteral("--languages needs a value");
        *languages = args.at(option + 1).toStdString();
        args.erase(args.begin() + option, args.begin() + option + 2);
    }
    for (const QString& arg : args)
        if (arg.startsWith(QLatin1String("--")))
            return QStringLiteral("unknown option %1").arg(arg);
    if (args.size() < 2)
        return QStringLiteral("ocr needs at least one input and an output");
    *out = args.takeLast();
    *inputs = args;
    OcrOutputKind kind;
    if (!outputKindFromFileName(out->toUtf8().constData(), &kind))
        return QStringLiteral("%1: the output must end in .pdf, .ofd or .rtf").arg(*out);
    return {};
}

int recogniseInput(const QString& name, OcrEngine& engine, OcrDocument& document)
{
    XMImgReader raw = nullptr;
    int rc = XMImgFmt_OpenImageReader(name.toUtf8().constData(), 0, &raw);
    ReaderPtr reader(raw);
    uint32_t pages = 0;
    if (rc != XM_OK || (rc = XMImgFmt_GetImagePageCount(raw, &pages)) != XM_OK)
        return failWith(name, rc);
    for (uint32_t page = 0; page < pages; ++page) {
        const QString where = QStringLiteral("%1: page %2").arg(name).arg(page + 1);
        XMImage loaded = nullptr;
        rc = XMImgFmt_LoadImageFromReader(raw, page, nullptr, 0, 1, &loaded);
        xm::ImagePtr image(loaded);
        OcrPage words;
        if (rc != XM_OK || (rc = engine.recognise(image.get(), &words)) != XM_OK)
            return failWith(where, rc);
        if ((rc = document.addPage(image.get(), words)) != XM_OK)
            return failWith(where, rc);
    }
    return 0;
}

int runOcr(const QStringList& args)
{
    QStringList inputs;
    QString out;
    std::string languages;
    const QString complaint = parseOcrArguments(args, &inputs, &out, &languages);
    if (!complaint.isEmpty())
        return usageError(complaint);
    std::unique_ptr<OcrEngine> engine;
    int rc = OcrEngine::create(languages, &engine);
    if (rc != XM_OK)
        return failWith(QStringLiteral("languages %1").arg(QString::fromStdString(languages)), rc);
    std::unique_ptr<OcrDocument> document;
    if ((rc = OcrDocument::open(out.toUtf8().constData(), &document)) != XM_OK)
        return failWith(out, rc);
    for (const QString& input : inputs)
        if (const int status = recogniseInput(input, *engine, *document); status != 0)
            return status; // the unfinished document is discarded, OUT untouched
    rc = document->close();
    return rc == XM_OK ? 0 : failWith(out, rc);
}

CommandRegistrar ocrCommand("ocr", "ocr [--languages L] IN... OUT.{pdf,ofd,rtf}",
                            "recognise all pages into one searchable document", runOcr);

} // namespace
