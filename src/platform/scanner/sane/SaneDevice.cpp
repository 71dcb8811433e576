/*
 * Wraps one open SANE handle as a ScanDevice. Each method except cancel() takes the runtime's
 * recursive lock before touching the handle, and the shared runtime reference keeps SANE
 * initialized until the destructor's sane_close. Option values pass through the SaneOptions
 * converters and a zero-filled raw buffer sized from the descriptor. A scan runs start(), then
 * parameters(), then read() repeatedly until it returns XM_OK with a zero length at the end of the
 * frame. cancel() sets an atomic flag, and the reading thread acts on it when its current
 * sane_read returns.
 */
#include "SaneDevice.h"

#include "SaneOptions.h"
#include "SaneStatus.h"
#include "XMTwain.h"

namespace xmscan {

SaneDevice::SaneDevice(std::shared_ptr<SaneRuntime> runtime, SANE_Handle handle, DeviceInfo info)
    : m_runtime(std::move(runtime)), m_handle(handle), m_info(std::move(info))
{}

SaneDevice::~SaneDevice()
{
    // The close is made under the lock like every other call on the handle.
    std::lock_guard<std::recursive_mutex> guard(m_runtime->lock());
    sane_close(m_handle);
}

const SANE_Option_Descriptor* SaneDevice::descriptor(int index)
{
    // Negative indices are refused here; an index past the last option makes SANE return null,
    // which is what ends the loop in options().
    return index < 0 ? nullptr : sane_get_option_descriptor(m_handle, index);
}

std::vector<OptionDescriptor> SaneDevice::options()
{
    std::lock_guard<std::recursive_mutex> guard(m_runtime->lock());
    std::vector<OptionDescriptor> list;
    std::string group;
    // Option 0 is the number of options; it is described but not shown.
    for (int i = 1;; ++i) {
        const SANE_Option_Descriptor* sane = descriptor(i);
        if (!sane)
            break;
        // group carries the title of the latest group option to each option that follows it, so
        // every option is filed under the nearest group before it.
        OptionDescriptor option = describeSaneOption(i, *sane, group);
        if (option.type == OptionType::Group)
            group = option.title;
        list.push_back(std::move(option));
    }
    return list;
}

int SaneDevice::getOption(int index, OptionValue* value)
{
    std::lock_guard<std::recursive_mutex> guard(m_runtime->lock());
    const SANE_Option_Descriptor* sane = descriptor(index);
    // Groups and buttons have no value to read, and inactive options are refused instead of being
    // read.
    if (!sane || sane->type == SANE_TYPE_GROUP || sane->type == SANE_TYPE_BUTTON)
        return XMTWAIN_INVALID_OPTION;
    if (!SANE_OPTION_IS_ACTIVE(sane->cap))
        return XMTWAIN_INVALID_OPTION;
    // At least one word, even when the descriptor's size is smaller, plus one spare zero byte. A
    // string option of size 4 gets 5 bytes, so text that fills all 4 bytes still ends in a zero.
    std::vector<uint8_t> raw(size_t(std::max<SANE_Int>(sane->size, sizeof(SANE_Word))) + 1, 0);
    const SANE_Status status =
        sane_control_option(m_handle, index, SANE_ACTION_GET_VALUE, raw.data(), nullptr);
    if (status != SANE_STATUS_GOOD)
        return saneStatusToResult(status);
    *value = saneValueToOption(*sane, raw.data());
    return XM_OK;
}

int SaneDevice::setOption(int index, const OptionValue& value, int* info)
{
    std::lock_guard<std::recursive_mutex> guard(m_runtime->lock());
    // Zeroed first, so callers see 0 on every early return.
    if (info)
        *info = 0;
    const SANE_Option_Descriptor* sane = descriptor(index);
    if (!sane || sane->type == SANE_TYPE_GROUP || !SANE_OPTION_IS_SETTABLE(sane->cap) ||
        !SANE_OPTION_IS_ACTIVE(sane->cap))
        return XMTWAIN_INVALID_OPTION;
    std::vector<uint8_t> raw;
    // Buttons carry no value and are sent with a null pointer. Any other value must convert to
    // exactly the option's size, or it is refused before it reaches SANE.
    if (sane->type != SANE_TYPE_BUTTON && !optionToSaneValue(*sane, value, &raw))
        return XMTWAIN_INVALID_OPTION;
    SANE_Int saneInfo = 0;
    const SANE_Status status =
        sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE,
                            sane->type == SANE_TYPE_BUTTON ? nullptr : raw.data(), &saneInfo);
    if (info)
        *info = saneInfo & (kInfoInexact | kInfoReloadOptions | kInfoReloadParams);
    return saneStatusToResult(status);
}

int SaneDevice::setOptionAuto(int index, int* info)
{
    std::lock_guard<std::recursive_mutex> guard(m_runtime->lock());
    if (info)
        *info = 0;
    const SANE_Option_Descriptor* sane = descriptor(index);
    // Automatic setting is only tried where the descriptor advertises SANE_CAP_AUTOMATIC; a
    // missing option also gives NOT_SUPPORTED.
    if (!sane || !(sane->cap & SANE_CAP_AUTOMATIC))
        return XMTWAIN_NOT_SUPPORTED;
    SANE_Int saneInfo = 0;
    const SANE_Status status =
        sane_control_option(m_handle, index, SANE_ACTION_SET_AUTO, nullptr, &saneInfo);
    if (info)
        *info = saneInfo & (kInfoInexact | kInfoReloadOptions | kInfoReloadParams);
    return saneStatusToResult(status);
}

int SaneDevice::start()
{
    std::lock_guard<std::recursive_mutex> guard(m_runtime->lock());
    // A cancel left over from the previous scan is cleared, otherwise the new scan would stop at
    // its first read.
    m_cancelled = false;
    // Blocking reads: the scan runs on a thread of its own anyway.
    const SANE_Status status = sane_start(m_handle);
    if (status == SANE_STATUS_GOOD)
        sane_set_io_mode(m_handle, SANE_FALSE);
    return saneStatusToResult(status);
}

int SaneDevice::parameters(FrameParameters* out)
{
    std::lock_guard<std::recursive_mutex> guard(m_runtime->lock());
    SANE_Parameters p;
    const SANE_Status status = sane_get_parameters(m_handle, &p);
    if (status != SANE_STATUS_GOOD)
        return saneStatusToResult(status);
    // Frame formats other than gray, RGB or a single colour give NOT_SUPPORTED, and *out is left
    // untouched.
    switch (p.format) {
    case SANE_FRAME_GRAY:
        out->format = FrameFormat::Gray;
        break;
    case SANE_FRAME_RGB:
        out->format = FrameFormat::Rgb;
        break;
    case SANE_FRAME_RED:
        out->format = FrameFormat::Red;
        break;
    case SANE_FRAME_GREEN:
        out->format = FrameFormat::Green;
        break;
    case SANE_FRAME_BLUE:
        out->format = FrameFormat::Blue;
        break;
    default:
        return XMTWAIN_NOT_SUPPORTED;
    }
    out->lastFrame = p.last_frame != SANE_FALSE;
    out->bytesPerLine = p.bytes_per_line;
    out->pixelsPerLine = p.pixels_per_line;
    out->lines = p.lines;
    out->depth = p.depth;
    return XM_OK;
}

int SaneDevice::read(uint8_t* buffer, int maxLength, int* length)
{
    *length = 0;
    // Loops until data, end of frame, an error or a cancel; a GOOD read with zero bytes goes round
    // again.
    for (;;) {
        SANE_Int got = 0;
        SANE_Status status;
        {
            std::lock_guard<std::recursive_mutex> guard(m_runtime->lock());
            // The lock covers one sane_read only, so cancel() can take it between reads.
            status = sane_read(m_handle, buffer, maxLength, &got);
            // A cancel that came during the read is done here, in turn.
            if (m_cancelled && status != SANE_STATUS_CANCELLED) {
                // sane_cancel is called under the lock on the reading thread itself, and the
                // partial data is dropped.
                sane_cancel(m_handle);
                return XMTWAIN_CANCELLED;
            }
        }
        // End of frame is XM_OK with *length still 0, which the caller reads as the end of the
        // frame.
        if (status == SANE_STATUS_EOF)
            return XM_OK;
        if (status != SANE_STATUS_GOOD)
            return saneStatusToResult(status);
        if (got > 0) {
            *length = got;
            return XM_OK;
        }
        // GOOD with nothing read means "try again", never end of frame.
    }
}

void SaneDevice::cancel()
{
    // The flag is set before trying the lock, so a read that holds the lock sees it as soon as
    // sane_read returns.
    m_cancelled = true;
    // SANE allows sane_cancel during another thread's sane_read, but back-ends
    // differ in how well they take it (reader threads left running), so a read
    // in progress is cancelled by its own thread when it returns, at most one
    // read later. Idle, the device is cancelled at once.
    std::unique_lock<std::recursive_mutex> guard(m_runtime->lock(), std::try_to_lock);
    // try_to_lock never blocks. If a read holds the lock, the reader does the cancel; if another
    // thread holds it for a different call, only the flag takes effect, at the next read.
    if (guard.owns_lock())
        sane_cancel(m_handle);
}

std::string SaneDevice::driverVersion() const
{
    // Reports the SANE version recorded by the shared runtime, not a version of the device's own
    // driver.
    return m_runtime->versionText();
}

} // namespace xmscan
