// taloma-scan: scans from the command line (see scanUsage() or --help).
//
// Batch schemes are read from config.ini exactly as the application reads
// them and run through the same page sink, so a scheme gives the same files
// here as in the window. The colour sub-folders take the names of the
// application's language.
#include "CommandLine.h"
#include "ConfigStore.h"
#include "OutputFile.h"
#include "ResultText.h"
#include "ScanPageSink.h"
#include "SchemeParam.h"
#include "StartupLanguage.h"
#include "XMTwain.h"

#include <QCoreApplication>
#include <QTranslator>

#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Flushing after each line lets each line, such as each written path, reach a pipe at once.
void say(FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}

// The default status 1 is for runtime failures; callers pass 2 for command-line mistakes.
int fail(const QString& text, int status = 1)
{
    say(stderr, QStringLiteral("taloma-scan: ") + text);
    return status;
}

QString problem(int code)
{
    return QStringLiteral("%1 (%2)").arg(resultCodeText(code)).arg(code);
}

// Destroys the manager when main returns, which is after scan's DsHandle has closed the device.
struct DsmHandle
{
    XMTwainDSM dsm = nullptr;
    ~DsmHandle()
    {
        if (dsm)
            XMTwain_DestroyDSM(dsm);
    }
};

struct DsHandle
{
    XMTwainDS ds = nullptr;
    ~DsHandle()
    {
        if (ds)
            XMTwain_CloseDS(ds);
    }
};

// What the layer's scan thread and the main thread share while a scan runs.
struct ScanRun
{
    XMTwainDS ds = nullptr;
    ScanPageSink* sink = nullptr;
    OutputFile* output = nullptr;
    QString outputName;
    std::mutex mutex;
    std::condition_variable finished;
    // Set under the mutex by onEvent; the main thread waits on finished until it becomes true.
    bool done = false;
    // Ensures the device is cancelled only once, and lets scan ignore the cancellation it caused
    // itself.
    bool stoppedForDisk = false;
    // Incremented by the page callback and read by the main thread only after done.
    int lostPages = 0;
};

// Only the scan-finished event matters here. Setting done under the mutex before notifying means
// the waiting main thread cannot miss the wake-up.
void onEvent(XMTwainDS, int32_t event, void* param)
{
    auto* run = static_cast<ScanRun*>(param);
    if (event != XMTWAIN_EVENT_SCAN_FINISHED)
        return;
    std::lock_guard<std::mutex> lock(run->mutex);
    run->done = true;
    run->finished.notify_all();
}

// Called for each page: with an output file the page goes to OutputFile, otherwise to the scheme's
// page sink.
void onImage(XMTwainDS ds, XMImage image, void* param)
{
    auto* run = static_cast<ScanRun*>(param);
    if (run->output) {
        if (const int rc = run->output->addPage(image); rc != XM_OK) {
            ++run->lostPages;
            // The page number counts written and lost pages together: after 2 written pages, a
            // first failure is reported as page 3.
            say(stderr, QStringLiteral("taloma-scan: page %1 not written to %2: %3")
                            .arg(run->output->pages() + run->lostPages)
                            .arg(run->outputName, problem(rc)));
        }
        return;
    }
    const PageOutcome outcome = run->sink->addPage(image);
    if (outcome.kind != PageOutcome::Lost)
        return;
    run->lostPages += outcome.lostPages;
    say(stderr, QStringLiteral("taloma-scan: not written: %1: %2")
                    .arg(outcome.file, problem(outcome.code)));
    // The sink asks to stop when the disk is full; the device is cancelled once, and any later
    // pages are only counted as lost.
    if (outcome.stopScan && !run->stoppedForDisk) {
        run->stoppedForDisk = true;
        say(stderr, QStringLiteral("taloma-scan: the disk is full, stopping the scan"));
        XMTwain_CancelDS(ds);
    }
}

// The first call only asks for the count. Each retry then allocates 4 spare entries in case
// scanners appeared meanwhile. count goes in as the capacity and comes back as the number filled.
int listDevices(XMTwainDSM dsm)
{
    int32_t count = 0;
    int rc = XMTwain_GetDSList(dsm, nullptr, &count);
    std::vector<XMTwainDeviceEntry> entries;
    // At most 3 attempts, and only while the layer answers XM_OK or XM_BUFFER_TOO_SMALL; any other
    // code ends the loop and is reported.
    for (int attempt = 0; attempt < 3 && (rc == XM_OK || rc == XM_BUFFER_TOO_SMALL); ++attempt) {
        entries.resize(size_t(count) + 4);
        count = int32_t(entries.size());
        rc = XMTwain_GetDSList(dsm, entries.data(), &count);
        if (rc == XM_OK)
            break;
    }
    if (rc != XM_OK)
        return fail(QStringLiteral("the scanners cannot be listed: %1").arg(problem(rc)));
    say(stdout, QStringLiteral("NAME\tVENDOR\tMODEL\tTYPE\tCONNECTION"));
    for (int32_t i = 0; i < count; ++i) {
        const XMTwainDeviceEntry& e = entries[size_t(i)];
        say(stdout, QStringLiteral("%1\t%2\t%3\t%4\t%5")
                        .arg(QString::fromUtf8(e.name), QString::fromUtf8(e.vendor),
                             QString::fromUtf8(e.model), QString::fromUtf8(e.type),
                             QString::fromUtf8(e.connection)));
    }
    return 0;
}

// The application's translation of its own language, for the names of the
// colour sub-folders. The stored language is only read, never changed.
std::unique_ptr<QTranslator> installAppTranslation()
{
    const QString language = StartupLanguage::choose(
        getConfigString("global", "language", QStringLiteral("chinese")), {});
    auto translator = std::make_unique<QTranslator>();
    // When the translation cannot be loaded, nullptr is returned and the folder names stay
    // untranslated.
    if (!translator->load(StartupLanguage::appTranslation(language)))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

ColourFolderNames colourFolders()
{
    ColourFolderNames names;
    // Looked up under the "MainWindow" context, so a scheme's colour sub-folders get the same
    // names as in the window.
    names.binary = QCoreApplication::translate("MainWindow", "binary");
    names.gray = QCoreApplication::translate("MainWindow", "gray");
    names.rgb = QCoreApplication::translate("MainWindow", "rgb");
    return names;
}

int scan(const ScanCommand& command, XMTwainDSM dsm)
{
    DsHandle device;
    const QByteArray deviceName = command.device.toUtf8();
    // An empty --device opens the layer's default device.
    const int opened = command.device.isEmpty()
                           ? XMTwain_OpenDefaultDS(dsm, &device.ds)
                           : XMTwain_OpenDSByName(dsm, deviceName.constData(), &device.ds);
    if (opened != XM_OK || !device.ds)
        return fail(
            QStringLiteral("the scanner %1cannot be opened: %2")
                .arg(command.device.isEmpty() ? QString() : command.device + ' ', problem(opened)));
    for (const auto& option : command.options) {
        const int rc = XMTwain_SetDSOption(device.ds, option.first.toUtf8().constData(),
                                           option.second.toUtf8().constData());
        // A rejected device option is treated like a command-line mistake: status 2, before any
        // page is scanned.
        if (rc != XM_OK)
            return fail(
                QStringLiteral("option %1=%2: %3").arg(option.first, option.second, problem(rc)),
                2);
    }

    ScanRun run;
    run.ds = device.ds;
    ScanPageSink sink;
    std::unique_ptr<OutputFile> output;
    bool single = command.single;
    if (!command.output.isEmpty()) {
        output = std::make_unique<OutputFile>(command.output, command.ocr, WriteSettings::load());
        run.output = output.get();
        run.outputName = command.output;
        // A single-page format forces a single scan, because OutputFile would refuse every page
        // after the first.
        single = single || !OutputFile::multiPage(command.output);
    } else {
        // In scheme mode each file path is printed as soon as the sink reports it complete.
        sink.setFileReady([](const QString& file) { say(stdout, file); });
        sink.beginBatch(readSchemeParam(command.scheme), colourFolders());
        run.sink = &sink;
    }

    // The same run is the parameter of both callbacks, so it must outlive the scan; the wait below
    // keeps scan from returning earlier.
    const int started =
        single ? XMTwain_EnableDSWithSingleScan(device.ds, 0, onEvent, &run, onImage, &run)
               : XMTwain_EnableDS(device.ds, 0, 0, onEvent, &run, onImage, &run);
    if (started != XM_OK)
        return fail(QStringLiteral("the scan cannot start: %1").arg(problem(started)));
    {
        std::unique_lock<std::mutex> lock(run.mutex);
        // The predicate covers a scan that finished before the wait began, as well as spurious
        // wake-ups.
        run.finished.wait(lock, [&run] { return run.done; });
    }
    int32_t result = XM_OK;
    int32_t delivered = 0;
    // The result and the delivered count are read before the device is disabled.
    XMTwain_GetDSScanResult(device.ds, &result, &delivered);
    XMTwain_DisableDS(device.ds);

    if (output) {
        // If no page was added, a failed finish is not reported here; the lost-page check or the
        // no-page check below covers it.
        if (const int rc = output->finish(); rc != XM_OK && output->pages() > 0) {
            // When the file cannot be completed, every page it had accepted is lost.
            run.lostPages += output->pages();
            fail(QStringLiteral("%1 not written: %2").arg(command.output, problem(rc)));
        } else if (rc == XM_OK) {
            say(stdout, command.output);
        }
    } else {
        const PageOutcome closed = sink.finish();
        if (closed.kind == PageOutcome::Lost) {
            run.lostPages += closed.lostPages;
            fail(QStringLiteral("not written: %1: %2").arg(closed.file, problem(closed.code)));
        }
    }
    int status = 0;
    // A cancellation caused by the disk-full stop is not reported as a scan problem, because its
    // lost pages are reported instead.
    if (result != XM_OK && !(run.stoppedForDisk && result == XMTWAIN_CANCELLED))
        status = fail(QStringLiteral("the scan ended with a problem: %1").arg(problem(result)));
    if (run.lostPages > 0)
        status = fail(QStringLiteral("%1 of %2 scanned pages could not be written")
                          .arg(run.lostPages)
                          .arg(delivered));
    // Reports the absence of pages only when nothing else has failed already.
    if (delivered == 0 && status == 0)
        status = fail(QStringLiteral("the scanner delivered no page"));
    return status;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    ScanCommand command;
    QString error;
    if (!parseScanCommand(app.arguments().mid(1), &command, &error)) {
        say(stderr, QStringLiteral("taloma-scan: ") + error);
        say(stderr, scanUsage());
        return 2;
    }
    if (command.help) {
        say(stdout, scanUsage());
        return 0;
    }
    // The parser only ties --ocr to --output, so the suffix is checked here: "--output scan.png
    // --ocr" exits with status 2.
    if (command.ocr && !OutputFile::searchable(command.output))
        return fail(QStringLiteral("--ocr writes .pdf or .ofd files"), 2);
    // The translator is kept alive until main returns, so the folder names are translated while
    // scan runs.
    const std::unique_ptr<QTranslator> translator = installAppTranslation();
    DsmHandle manager;
    if (const int rc = XMTwain_CreateDSM(0, &manager.dsm); rc != XM_OK)
        return fail(QStringLiteral("the scanner layer cannot start: %1").arg(problem(rc)));
    // Both listing and scanning need the device manager created above.
    return command.list ? listDevices(manager.dsm) : scan(command, manager.dsm);
}
