/*
 * Simulates a scanner: options live in m_options, start() turns the settings into one page side at
 * a time, and read() hands that side out as bytes. A load begins at the first start() after an
 * option is set or a cancel: beginLoad snapshots the settings and the script, and nextSheet takes
 * sheets from the script, from a folder of images or from generated pages. A duplex back side
 * waits in m_pendingBack and is returned by the next start(). Once a load ends, its code is kept
 * and returned by every later start() until a new load begins; cancel() may come from another
 * thread and cuts the simulated read delay short.
 */
#include "VirtualDevice.h"

#include "VirtualPageRenderer.h"
#include "XMBase.h"
#include "XMTwain.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <sstream>

namespace xmscan {

namespace {

int pixelsFor(double mm, int dpi)
{
    // Millimetres to pixels: 210 mm at 300 dpi is 210 / 25.4 * 300 = 2480.3, rounded to 2480. fabs
    // makes reversed corners positive, and the minimum of 1 keeps an empty area from giving zero
    // pixels.
    return std::max(1, static_cast<int>(std::lround(std::fabs(mm) / 25.4 * dpi)));
}

std::string valueText(const OptionValue& value)
{
    // A value without numbers is text and is quoted; otherwise only the first number is written.
    if (value.numbers.empty())
        return "\"" + value.text + "\"";
    std::ostringstream out;
    out << value.numbers[0];
    return out.str();
}

// The password the virtual scanner signs its user in with: a setting, so
// that no secret lives in the code.
std::string configuredPassword()
{
    // Read from the device section of config.ini in the configuration folder; the literal is used
    // when the folder or the entry cannot be read.
    char folder[1024] = {};
    if (XMBase_GetConfigPath(folder, sizeof folder) != XM_OK)
        return "123456";
    const std::string file = std::string(folder) + "config.ini";
    char value[256] = {};
    if (XMBase_GetProfileString(file.c_str(), "device", "virtualPassword", "123456", value,
                                sizeof value) != XM_OK)
        return "123456";
    return value;
}

} // namespace

VirtualDevice::VirtualDevice()
{
    m_log.add("device opened");
}

VirtualDevice::~VirtualDevice() = default;

DeviceInfo VirtualDevice::deviceInfo()
{
    DeviceInfo info;
    info.name = "virtual:TalomaScan";
    info.vendor = "Taloma";
    info.model = "Virtual scanner";
    info.type = "virtual device";
    info.connection = "virtual";
    info.isVirtual = true;
    return info;
}

std::vector<OptionDescriptor> VirtualDevice::options()
{
    return m_options.descriptors();
}

int VirtualDevice::getOption(int index, OptionValue* value)
{
    return m_options.get(index, value);
}

int VirtualDevice::setOption(int index, const OptionValue& value, int* info)
{
    int flags = 0;
    // info receives the flags even when the set fails.
    const int rc = m_options.set(index, value, &flags);
    if (info)
        *info = flags;
    if (rc != XM_OK)
        return rc;
    // Options are set between scans: the next start() begins a fresh load.
    m_loadActive = false;
    OptionValue taken;
    m_options.get(index, &taken);
    // Reached only after a successful set, so the index is a valid position in the descriptor
    // list.
    m_log.add("option " + m_options.descriptors()[static_cast<size_t>(index)].name + " = " +
              valueText(taken));
    return XM_OK;
}

int VirtualDevice::setOptionAuto(int index, int* info)
{
    if (info)
        *info = 0;
    (void)index;
    return XMTWAIN_NOT_SUPPORTED;
}

int VirtualDevice::beginLoad()
{
    // Taken once per load, so the sheets of a load keep the settings they began with.
    m_load = m_options.settings();
    m_script = VirtualScript();
    VirtualScript::parse(m_load.script, &m_script, nullptr); // checked when it was set
    m_scriptPos = 0;
    m_sheetsFed = 0;
    m_pendingBack = QImage();
    m_loadEndCode = 0;
    // The folder is listed only when no script is set, since nextSheet lets a script win over the
    // folder.
    if (m_script.empty() && m_load.content == "folder") {
        const int rc = m_folder.list(QString::fromUtf8(m_load.folder.c_str()));
        if (rc != XM_OK) {
            m_log.add("scan refused: the folder \"" + m_load.folder + "\" cannot be read");
            return rc;
        }
    }
    m_loadActive = true;
    m_log.add("scan started: " + m_load.source + ", " + m_load.mode + ", " +
              std::to_string(m_load.resolution) + " dpi");
    return XM_OK;
}

int VirtualDevice::endLoad(int code, const char* why)
{
    // Stored so that start() keeps returning this code for the rest of the load.
    m_loadEndCode = code;
    m_log.add(std::string("scan ended after ") + std::to_string(m_sheetsFed) + " sheet(s): " + why);
    return code;
}

QImage VirtualDevice::generated(PageKind kind, int number) const
{
    // The page size follows the scan area and resolution, as the parameters before start()
    // predict.
    return VirtualPageRenderer::render(kind, pixelsFor(m_load.brX - m_load.tlX, m_load.resolution),
                                       pixelsFor(m_load.brY - m_load.tlY, m_load.resolution),
                                       m_load.resolution, number);
}

int VirtualDevice::scriptedSheet(int number, Sheet* sheet)
{
    // Each sheet consumes one step; running out ends the load as an empty feeder.
    if (m_scriptPos >= m_script.steps.size())
        return endLoad(XMTWAIN_NO_DOCS, "the script is done");
    const ScriptStep step = m_script.steps[m_scriptPos];
    // A fault step is consumed and ends the load with its code; codes other than the three named
    // ones are logged as an empty feeder.
    if (step.fault) {
        ++m_scriptPos;
        return endLoad(step.code, step.code == XMTWAIN_PAPER_JAM     ? "paper jam"
                                  : step.code == XMTWAIN_COVER_OPEN  ? "cover open"
                                  : step.code == XMTWAIN_DEVICE_LOST ? "device lost"
                                                                     : "the feeder is empty");
    }
    // The jam is checked before the step is consumed; the stored end code then makes later starts
    // return the jam without reaching here again.
    if (m_script.jamAtSheet == number)
        return endLoad(XMTWAIN_PAPER_JAM, "paper jam");
    ++m_scriptPos;
    sheet->front = generated(step.kind, number);
    if (m_load.duplex())
        sheet->back =
            generated(step.kind == PageKind::Blank ? PageKind::Blank : PageKind::Back, number);
    return XM_OK;
}

int VirtualDevice::folderSheet(int number, Sheet* sheet)
{
    const auto& pages = m_folder.pages();
    size_t first = 0;
    if (m_load.flatbed()) {
        if (pages.empty())
            return endLoad(XMTWAIN_NO_DOCS, "the folder holds no image");
        // The turn counter is not reset by beginLoad, so each flatbed load takes the next image:
        // with 3 images, loads show images 0, 1, 2, 0.
        first = static_cast<size_t>(m_flatbedFolderTurn++) % pages.size();
    } else {
        // On the feeder sheet n takes image n-1, or images 2(n-1) and 2(n-1)+1 in duplex: duplex
        // sheet 3 takes images 4 and 5.
        first = static_cast<size_t>(number - 1) * (m_load.duplex() ? 2 : 1);
        if (first >= pages.size())
            return endLoad(XMTWAIN_NO_DOCS, "the folder's images are all fed");
        if (m_script.jamAtSheet == number)
            return endLoad(XMTWAIN_PAPER_JAM, "paper jam");
    }
    auto loadPage = [this](const VirtualFolder::PageRef& ref, QImage* image) {
        int dpi = 0;
        if (VirtualFolder::load(ref, image, &dpi) != XM_OK) {
            m_log.add("cannot read " + ref.file.toStdString());
            return false;
        }
        *image = VirtualFrameBuilder::rescale(*image, dpi, m_load.resolution);
        return true;
    };
    if (!loadPage(pages[first], &sheet->front))
        return endLoad(XMTWAIN_IO_ERROR, "an image of the folder does not read");
    if (m_load.duplex()) {
        if (first + 1 < pages.size()) {
            if (!loadPage(pages[first + 1], &sheet->back))
                return endLoad(XMTWAIN_IO_ERROR, "an image of the folder does not read");
        } else {
            // With an odd image count in duplex, the last back is a blank page of the front's
            // size.
            sheet->back =
                VirtualPageRenderer::render(PageKind::Blank, sheet->front.width(),
                                            sheet->front.height(), m_load.resolution, number);
        }
    }
    return XM_OK;
}

int VirtualDevice::nextSheet(Sheet* sheet)
{
    const int number = m_sheetsFed + 1;
    sheet->number = number;
    // A flatbed gives one sheet per load whatever the content.
    if (m_load.flatbed() && number > 1)
        return endLoad(XMTWAIN_NO_DOCS, "the flatbed gives one page");
    if (!m_script.empty())
        return scriptedSheet(number, sheet);
    if (m_load.content == "folder")
        return folderSheet(number, sheet);
    // Generated pages: the feeder stops after pageCount sheets.
    if (!m_load.flatbed() && number > m_load.pageCount)
        return endLoad(XMTWAIN_NO_DOCS, "the feeder is empty");
    if (m_script.jamAtSheet == number)
        return endLoad(XMTWAIN_PAPER_JAM, "paper jam");
    sheet->front = generated(PageKind::Content, number);
    if (m_load.duplex())
        sheet->back = generated(PageKind::Back, number);
    return XM_OK;
}

bool VirtualDevice::waitScanTime()
{
    // Without a delay only the cancel flag is checked.
    if (m_load.readDelayMs <= 0)
        return !m_cancelled.load();
    std::unique_lock<std::mutex> lock(m_waitMutex);
    // wait_for returns true when the predicate holds, so a cancel gives false and an expired delay
    // gives true.
    return !m_wake.wait_for(lock, std::chrono::milliseconds(m_load.readDelayMs),
                            [this] { return m_cancelled.load(); });
}

void VirtualDevice::setFrame(const QImage& page)
{
    m_frame = VirtualFrameBuilder::build(page, m_load.mode, m_load.brightness,
                                         m_load.mode == "Lineart" ? 0 : m_load.contrast);
    m_readPos = 0;
    m_frameReady = true;
}

int VirtualDevice::start()
{
    // exchange clears the flag; a cancel during a load ends that load, and a cancel with no load
    // active is just cleared.
    if (m_cancelled.exchange(false) && m_loadActive) {
        m_log.add("scan cancelled after " + std::to_string(m_sheetsFed) + " sheet(s)");
        m_loadActive = false;
    }
    // Until a new frame is built, parameters() predicts from the current settings.
    m_frameReady = false;
    if (!m_loadActive) {
        const int rc = beginLoad();
        if (rc != XM_OK)
            return rc;
    }
    // A load that has ended keeps returning its code until an option is set or a cancel starts a
    // new one.
    if (m_loadEndCode != 0)
        return m_loadEndCode;
    // A waiting back side is returned before a new sheet is fed; m_sheetsFed counts sheets, not
    // sides.
    const bool back = !m_pendingBack.isNull();
    Sheet sheet;
    if (back) {
        sheet.front = m_pendingBack;
        m_pendingBack = QImage();
    } else {
        const int rc = nextSheet(&sheet);
        if (rc != XM_OK)
            return rc;
        ++m_sheetsFed;
        m_pendingBack = sheet.back;
    }
    // On a cancel the flag stays set, so read() refuses and the next start() ends the load.
    if (!waitScanTime())
        return XMTWAIN_CANCELLED;
    // A null front image is taken as a failed allocation and ends the load.
    if (sheet.front.isNull())
        return endLoad(XM_OUT_OF_MEMORY, "no memory for the page");
    setFrame(sheet.front);
    m_log.add(std::string("sheet ") + std::to_string(m_sheetsFed) + (back ? " back" : " front") +
              " scanned, " + std::to_string(m_frame.parameters.pixelsPerLine) + " x " +
              std::to_string(m_frame.parameters.lines));
    return XM_OK;
}

int VirtualDevice::parameters(FrameParameters* parameters)
{
    if (!parameters)
        return XM_INVALID_ARG;
    if (m_frameReady) {
        *parameters = m_frame.parameters;
        return XM_OK;
    }
    // Before start(): what the next page will be, as SANE devices tell.
    const VirtualSettings s = m_options.settings();
    FrameParameters p;
    p.pixelsPerLine = pixelsFor(s.brX - s.tlX, s.resolution);
    p.lines = pixelsFor(s.brY - s.tlY, s.resolution);
    p.format = s.mode == "Color" ? FrameFormat::Rgb : FrameFormat::Gray;
    p.depth = s.mode == "Lineart" ? 1 : 8;
    // Lineart packs 8 pixels a byte, rounding up: 2481 pixels give 311 bytes; Color takes 3 bytes
    // a pixel, Gray 1.
    p.bytesPerLine = s.mode == "Lineart" ? (p.pixelsPerLine + 7) / 8
                                         : p.pixelsPerLine * (s.mode == "Color" ? 3 : 1);
    *parameters = p;
    return XM_OK;
}

int VirtualDevice::read(uint8_t* buffer, int maxLength, int* length)
{
    if (!length || !buffer || maxLength <= 0)
        return XM_INVALID_ARG;
    *length = 0;
    // A cancel is seen even between start() and the end of the frame.
    if (m_cancelled.load())
        return XMTWAIN_CANCELLED;
    if (!m_frameReady)
        return XM_FAILED;
    // Once the frame is read through, further calls return XM_OK with length 0.
    const size_t left = m_frame.bytes.size() - m_readPos;
    const size_t n = std::min(left, static_cast<size_t>(maxLength));
    std::memcpy(buffer, m_frame.bytes.data() + m_readPos, n);
    m_readPos += n;
    *length = static_cast<int>(n);
    return XM_OK;
}

void VirtualDevice::cancel()
{
    {
        // Storing under the waiting mutex keeps a waiter that has just checked the flag from
        // missing the notification.
        std::lock_guard<std::mutex> lock(m_waitMutex);
        m_cancelled.store(true);
    }
    m_wake.notify_all();
}

int VirtualDevice::login(const std::string& user, const std::string& password)
{
    // The user name is fixed as "user"; the password comes from the setting on every attempt.
    if (user != "user" || password != configuredPassword()) {
        m_log.add("sign-in of \"" + user + "\" refused");
        return XMTWAIN_ACCESS_DENIED;
    }
    m_signedIn = true;
    m_log.add("user signed in");
    return XM_OK;
}

int VirtualDevice::logout()
{
    // Always succeeds; the sign-out is logged only when a user was signed in.
    if (m_signedIn)
        m_log.add("user signed out");
    m_signedIn = false;
    return XM_OK;
}

int VirtualDevice::writeDriverLog(const std::string& path)
{
    // Added before writing, so the written log ends with this line.
    m_log.add("driver log written");
    return m_log.writeTo(path);
}

} // namespace xmscan
