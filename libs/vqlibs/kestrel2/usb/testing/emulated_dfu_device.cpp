/*
 * Plays a device with firmware update over USB DFU on a virtual bus, in its application mode and
 * its DFU mode. Control requests enter Core::handle(), which applies scripted stalls, then goes by
 * request type and mode to the DFU state machine or to the vendor images. An observer logs them
 * with their replies. GETSTATUS drives a download forward; manifestation and the detach time-out
 * end by actions on the emulation clock, and mode changes go through the presence. One mutex
 * guards the state that handlers, clock actions and test queries share.
 */
#include "kestrel2/usb/testing/emulated_dfu_device.hpp"

#include "kestrel2/usb/testing/reenumerating_device.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <mutex>

namespace VQ::Kestrel2::Testing {

namespace {

// Request types.
constexpr std::uint8_t kTypeMask = 0x60;
constexpr std::uint8_t kStandard = 0x00;
// Bit 7 is the direction, bits 5 and 6 the type and the low bits the recipient: 0xA1 is 0x80 (to
// the host) + 0x20 (class) + 1 (interface).
constexpr std::uint8_t kClassOut = 0x21;
constexpr std::uint8_t kClassIn = 0xA1;
constexpr std::uint8_t kVendorDeviceOut = 0x40;
constexpr std::uint8_t kVendorDeviceIn = 0xC0;
constexpr std::uint8_t kVendorInterfaceOut = 0x41;
constexpr std::uint8_t kVendorInterfaceIn = 0xC1;

// DFU 1.1 requests, and the reset requests of the XMOS DFU family.
enum : std::uint8_t {
    kDetach = 0, kDownload = 1, kUpload = 2, kGetStatus = 3, kClearStatus = 4, kGetState = 5, kAbort = 6,
    kResetDevice = 0xF0, kRevertFactory = 0xF1, kResetIntoDFU = 0xF2, kResetFromDFU = 0xF3,
};
// The maker's vendor requests.
constexpr std::uint8_t kFlashId = 0xB3;
constexpr std::uint8_t kFirstVendorImage = 0x1C;
// The range from 0x1C to 0x23 has eight requests, one for each element of vendorImages_; a wider
// range needs a larger array.
constexpr std::uint8_t kLastVendorImage = 0x23;
constexpr std::uint8_t kSF2RImage = 0x62;
constexpr std::size_t kVendorBlock = 256;

// The values go out as the state byte of GETSTATUS and GETSTATE, so the order is part of the
// protocol: dfuIDLE is 2 and dfuERROR is 10.
enum State : std::uint8_t {
    appIDLE, appDETACH, dfuIDLE, dfuDNLOAD_SYNC, dfuDNBUSY, dfuDNLOAD_IDLE, dfuMANIFEST_SYNC, dfuMANIFEST,
    dfuMANIFEST_WAIT_RESET, dfuUPLOAD_IDLE, dfuERROR,
};
enum Status : std::uint8_t { kOK = 0, kErrNotDone = 9, kErrStalledPacket = 15 };

constexpr std::uint8_t kDFUClass = 0xFE;
constexpr std::uint8_t kDFUSubclass = 1;
constexpr std::uint8_t kCanDownload = 0x01;
constexpr std::uint8_t kCanUpload = 0x02;
// Set when the device stays on the bus after manifestation; without it the device restarts into
// the application.
constexpr std::uint8_t kTolerant = 0x04;
// Set when the device leaves the bus by itself after DETACH, without waiting for a USB reset.
constexpr std::uint8_t kWillDetach = 0x08;

std::uint8_t low(std::uint16_t value) { return static_cast<std::uint8_t>(value & 0xFF); }
std::uint8_t high(std::uint16_t value) { return static_cast<std::uint8_t>(value >> 8); }

// Gives the name used in the log. The same class request counts as DFU only when wIndex is the DFU
// interface of the current mode. Vendor requests are told apart by their number alone, whatever
// their direction or recipient.
char const* requestName(ControlSetup const& setup, std::uint8_t dfuInterface)
{
    static const std::map<std::uint8_t, char const*> kStandardNames = {
        {0, "GET_STATUS"}, {1, "CLEAR_FEATURE"}, {3, "SET_FEATURE"}, {5, "SET_ADDRESS"}, {6, "GET_DESCRIPTOR"},
        {8, "GET_CONFIGURATION"}, {9, "SET_CONFIGURATION"}, {10, "GET_INTERFACE"}, {11, "SET_INTERFACE"},
    };
    static const std::map<std::uint8_t, char const*> kDFUNames = {
        {kDetach, "DFU_DETACH"}, {kDownload, "DFU_DNLOAD"}, {kUpload, "DFU_UPLOAD"}, {kGetStatus, "DFU_GETSTATUS"},
        {kClearStatus, "DFU_CLRSTATUS"}, {kGetState, "DFU_GETSTATE"}, {kAbort, "DFU_ABORT"},
        {kResetDevice, "XMOS_DFU_RESETDEVICE"}, {kRevertFactory, "XMOS_DFU_REVERTFACTORY"},
        {kResetIntoDFU, "XMOS_DFU_RESETINTODFU"}, {kResetFromDFU, "XMOS_DFU_RESETFROMDFU"},
    };
    if ((setup.requestType & kTypeMask) == kStandard) {
        const auto found = kStandardNames.find(setup.request);
        return found == kStandardNames.end() ? "STANDARD" : found->second;
    }
    if ((setup.requestType == kClassOut || setup.requestType == kClassIn) && setup.index == dfuInterface) {
        const auto found = kDFUNames.find(setup.request);
        return found == kDFUNames.end() ? "DFU_UNKNOWN" : found->second;
    }
    if (setup.request == kFlashId)
        return setup.index == 1 ? "FLASH_ID" : "FLASH_BYTE";
    if (setup.request >= kFirstVendorImage && setup.request <= kLastVendorImage)
        return "VENDOR_IMAGE";
    if (setup.request == kSF2RImage)
        return "SF2R_IMAGE";
    return "OTHER";
}

ControlReply ok(std::vector<std::uint8_t> data = {})
{
    return ControlReply::withData(std::move(data));
}

}  // namespace

// The nine bytes of the DFU functional descriptor, its length and type first, with 16-bit values
// low byte first: a transfer size of 4096 gives 00 10.
std::vector<std::uint8_t> DFUFunctional::bytes() const
{
    return {9,   0x21, attributes, low(detachTimeout), high(detachTimeout), low(transferSize), high(transferSize),
            low(version), high(version)};
}

// The device's state, shared with the control handlers that the bus calls.
class EmulatedDFUDevice::Core : public std::enable_shared_from_this<Core> {
public:
    // Makes sure that the application has a DFU interface whose descriptor matches `functional`,
    // and remembers its number for matching wIndex. An existing one gets its class descriptors
    // replaced. Otherwise one is added, numbered one above the highest: interfaces 0, 1 and 3 lead
    // to 4, and no interfaces to 0.
    explicit Core(EmulatedDFUSpec spec) : spec_(std::move(spec))
    {
        auto& interfaces = spec_.application.interfaces;
        const auto runtime = std::find_if(interfaces.begin(), interfaces.end(), [](InterfaceSpec const& i) {
            return i.interfaceClass == kDFUClass && i.interfaceSubclass == kDFUSubclass;
        });
        if (runtime == interfaces.end()) {
            std::uint8_t number = 0;
            for (auto const& interface : interfaces)
                number = std::max<std::uint8_t>(number, static_cast<std::uint8_t>(interface.number + 1));
            interfaces.push_back(dfuInterface(number, 1, spec_.functional.bytes()));
            runtimeInterface_ = number;
        } else {
            runtime->classDescriptors = spec_.functional.bytes();
            runtimeInterface_ = runtime->number;
        }
    }

    // Installs the handlers that the bus calls on a plugged device; they
    // hold the core weakly.
    void install(VirtualUSBDevice& device)
    {
        std::weak_ptr<Core> weak = shared_from_this();
        device.setControlHandler([weak](ControlSetup const& setup, std::span<std::uint8_t const> out) {
            const auto core = weak.lock();
            return core ? core->handle(setup, out) : std::nullopt;
        });
        // handle() writes no log line; the observer does, because it is given the reply.
        device.setControlObserver([weak](ControlSetup const& setup, ControlReply const& reply) {
            if (const auto core = weak.lock())
                core->record(setup, reply);
        });
    }

    void start(EmulationClock& clock, ReenumeratingDevice& presence)
    {
        DeviceSpec spec;
        {
            std::lock_guard lock(mutex_);
            clock_ = &clock;
            presence_ = &presence;
            // The mode is set before the device enters the bus, so the first request already meets
            // the right state. enter() is then called without the lock.
            enterMode(spec_.startInDFUMode);
            spec = modeSpec(spec_.startInDFUMode);
        }
        presence.enter(std::move(spec));
    }

    // No more scheduling; the device object stops the rest.
    void stop()
    {
        std::lock_guard lock(mutex_);
        clock_ = nullptr;
        presence_ = nullptr;
    }

    // Queries and scripted faults, from the test.
    template <class Fn>
    auto locked(Fn&& fn)
    {
        std::lock_guard lock(mutex_);
        return fn(*this);
    }

    bool dfuMode_ = false;
    std::uint8_t state_ = appIDLE;
    std::uint8_t status_ = kOK;
    std::vector<std::string> log_;
    // The blocks of the latest download, with the empty one that ends it.
    std::vector<Block> blocks_;
    // Bytes received so far; they reach flash_ only when manifestation finishes.
    std::vector<std::uint8_t> download_;
    std::vector<std::uint8_t> flash_;
    std::vector<std::uint8_t> uploadSource_;
    std::size_t uploadOffset_ = 0;
    std::array<std::vector<std::uint8_t>, 8> vendorImages_;
    std::vector<std::uint8_t> sf2rImage_;
    // One buffer for all the vendor images, so the blocks of two images must not be mixed.
    std::vector<std::uint8_t> incomingImage_;
    // Requests that stall after the given number of further answers.
    std::map<std::pair<std::uint8_t, std::uint8_t>, unsigned> stalled_;
    // How many bytes of a status answer are sent; without a value it goes out whole.
    std::optional<std::size_t> statusLength_;
    bool stayBusy_ = false;
    // Makes the end of manifestation pass without effect. Nothing schedules it again, so clearing
    // the flag later does not complete a manifestation whose action has already run.
    bool keepManifesting_ = false;

private:
    // Under the mutex.
    std::uint8_t dfuInterfaceNumber() const { return dfuMode_ ? 0 : runtimeInterface_; }

    DeviceSpec modeSpec(bool dfuMode) const
    {
        if (!dfuMode)
            return spec_.application;
        DeviceSpec spec = spec_.application;
        // Replaces the low four bits by 2, so 0x4C17 becomes 0x4C12. The DFU interface is the only
        // one in this mode and has number 0, as dfuInterfaceNumber() expects.
        spec.productId = static_cast<std::uint16_t>((spec.productId & 0xFFF0) | 2);
        spec.interfaces = {dfuInterface(0, 2, spec_.functional.bytes())};
        spec.rawConfiguration.reset();
        return spec;
    }

    // Called with the mutex held. The downloaded bytes, the flash and the log are kept, so a test
    // can read them after the restart.
    void enterMode(bool dfuMode)
    {
        dfuMode_ = dfuMode;
        state_ = dfuMode ? dfuIDLE : appIDLE;
        status_ = kOK;
    }

    // Leaves the bus and comes back in the given mode.
    void reenumerate(bool dfuMode)
    {
        if (!presence_)
            return;
        // Until the callback runs, the old mode and state still answer requests. The callback
        // takes the mutex itself and holds a bare `this`, so it must not outlive the core.
        presence_->reenumerate(modeSpec(dfuMode), spec_.reenumerationDelay, [this, dfuMode] {
            std::lock_guard lock(mutex_);
            enterMode(dfuMode);
        });
    }

    // Does nothing before start() and after stop(), when there is no clock.
    void schedule(std::chrono::milliseconds delay, EmulationClock::Action action)
    {
        if (clock_)
            clock_->schedule(delay, std::move(action));
    }

    void record(ControlSetup const& setup, ControlReply const& reply)
    {
        // Needed because the interface number depends on the mode.
        std::lock_guard lock(mutex_);
        char line[96];
        int length = std::snprintf(line, sizeof line, "%02x %02x %04x %04x %04x %s -> ", setup.requestType,
                                   setup.request, setup.value, setup.index, setup.length,
                                   requestName(setup, dfuInterfaceNumber()));
        // The fixed fields and the longest name take fewer than 50 characters, so `rest` stays
        // well above zero.
        const auto rest = sizeof line - static_cast<std::size_t>(length);
        if (reply.kind == ControlReply::Kind::Stall)
            std::snprintf(line + length, rest, "stall");
        else if (reply.kind == ControlReply::Kind::NoReply)
            std::snprintf(line + length, rest, "no reply");
        else
            std::snprintf(line + length, rest, "%zu bytes",
                          (setup.requestType & 0x80) ? reply.data.size() : std::size_t(setup.length));
        log_.emplace_back(line);
    }

    std::optional<ControlReply> handle(ControlSetup const& setup, std::span<std::uint8_t const> out)
    {
        std::lock_guard lock(mutex_);
        // Comes before the normal handling, so a scripted stall changes neither state nor status.
        // With a count of 2, two matching requests go through and the third and later ones stall,
        // since the entry stays at 0.
        if (const auto stalled = stalled_.find({setup.requestType, setup.request}); stalled != stalled_.end()) {
            if (stalled->second == 0)
                return ControlReply::stall();
            --stalled->second;
        }
        switch (setup.requestType) {
        case kVendorDeviceIn:
            if (setup.request == kFlashId)
                return flashId(setup);
            if (setup.request == kSF2RImage)
                return setup.index == spec_.sf2rGuard ? readImage(sf2rImage_, setup) : ControlReply::stall();
            return std::nullopt;
        case kVendorDeviceOut:
            if (setup.request == kSF2RImage)
                return setup.index == spec_.sf2rGuard ? writeImage(sf2rImage_, setup, out) : ControlReply::stall();
            return std::nullopt;
        case kVendorInterfaceIn:
        case kVendorInterfaceOut: {
            // The range check also keeps the index into vendorImages_ within 0 to 7. Requests that
            // match nothing here return nullopt, which leaves the reply to the caller.
            if (setup.request < kFirstVendorImage || setup.request > kLastVendorImage || setup.index != dfuInterfaceNumber())
                return std::nullopt;
            auto& image = vendorImages_[setup.request - kFirstVendorImage];
            return setup.requestType == kVendorInterfaceIn ? readImage(image, setup) : writeImage(image, setup, out);
        }
        case kClassIn:
        case kClassOut:
            // The DFU interface has another number in DFU mode than it may have in the
            // application, so the comparison follows the mode.
            if (setup.index != dfuInterfaceNumber())
                return std::nullopt;
            return dfuMode_ ? dfuRequest(setup, out) : applicationRequest(setup);
        default: return std::nullopt;
        }
    }

    // wIndex selects the answer: 1 the id, 2 the single byte. One that the spec does not give
    // stalls, as does another index.
    ControlReply flashId(ControlSetup const& setup) const
    {
        if (setup.index == 1 && spec_.flashId)
            return ok(*spec_.flashId);
        if (setup.index == 2 && spec_.flashByte)
            return ok({*spec_.flashByte});
        return ControlReply::stall();
    }

    ControlReply readImage(std::vector<std::uint8_t> const& image, ControlSetup const& setup) const
    {
        // wValue is the block number. An image of 600 bytes is read as 256, 256 and 88 bytes, and
        // block 3 is empty.
        const std::size_t offset = std::size_t(setup.value) * kVendorBlock;
        if (!dfuMode_)
            return ControlReply::stall();
        if (offset >= image.size())
            return ok();
        const auto end = image.begin() + static_cast<std::ptrdiff_t>(std::min(image.size(), offset + kVendorBlock));
        return ok({image.begin() + static_cast<std::ptrdiff_t>(offset), end});
    }

    // Blocks numbered from 0; a block shorter than 256 bytes completes the
    // image.
    ControlReply writeImage(std::vector<std::uint8_t>& image, ControlSetup const& setup,
                            std::span<std::uint8_t const> out)
    {
        if (!dfuMode_)
            return ControlReply::stall();
        // Block 0 starts over, and other blocks are appended in order of arrival whatever their
        // number. The old image stays readable until the short block comes. An image of 512 bytes
        // therefore needs a third, empty block to be stored.
        if (setup.value == 0)
            incomingImage_.clear();
        incomingImage_.insert(incomingImage_.end(), out.begin(), out.end());
        if (out.size() < kVendorBlock)
            image = incomingImage_;
        return ok();
    }

    // Six bytes: status, a 24-bit poll time-out with its low byte first, state and a string index
    // of 0. A time-out of 300 ms is sent as 2C 01 00. It reads state_, so callers must make their
    // transition first.
    ControlReply statusAnswer(std::uint32_t pollTimeout = 0) const
    {
        std::vector<std::uint8_t> bytes = {status_, static_cast<std::uint8_t>(pollTimeout & 0xFF),
                                           static_cast<std::uint8_t>(pollTimeout >> 8 & 0xFF),
                                           static_cast<std::uint8_t>(pollTimeout >> 16 & 0xFF), state_, 0};
        if (statusLength_)
            bytes.resize(std::min(bytes.size(), *statusLength_));
        return ok(std::move(bytes));
    }

    ControlReply applicationRequest(ControlSetup const& setup)
    {
        switch (setup.request) {
        case kDetach:
            if (state_ != appIDLE)
                return ControlReply::stall();
            // The state remains appDETACH until the device is back in DFU mode or the time-out
            // resets it, so a second DETACH in between stalls.
            state_ = appDETACH;
            if (spec_.functional.attributes & kWillDetach)
                reenumerate(true);
            else  // no USB reset comes within the detach time-out
                schedule(std::chrono::milliseconds(spec_.functional.detachTimeout), [this] {
                    std::lock_guard lock(mutex_);
                    // The device may have restarted since the action was scheduled; only a detach
                    // still waiting is taken back.
                    if (!dfuMode_ && state_ == appDETACH)
                        state_ = appIDLE;
                });
            return ok();
        case kGetStatus: return statusAnswer();
        case kGetState: return ok({state_});
        // Restarts in the current mode, here the application; dfuRequest() passes true for the
        // same request.
        case kResetDevice: reenumerate(false); return ok();
        case kResetIntoDFU: reenumerate(true); return ok();
        case kRevertFactory:
        case kResetFromDFU: return ok();
        default: return ControlReply::stall();
        }
    }

    ControlReply dfuRequest(ControlSetup const& setup, std::span<std::uint8_t const> out)
    {
        switch (setup.request) {
        case kDetach:
            // In DFU mode a refused request also sets dfuERROR through fail(), whereas
            // applicationRequest() just stalls.
            if (!(spec_.functional.attributes & kWillDetach))
                return fail(kErrStalledPacket);
            reenumerate(false);
            return ok();
        case kDownload: return download(setup, out);
        case kUpload: return upload(setup);
        case kGetStatus: return getStatus();
        case kClearStatus:
            status_ = kOK;
            // Only an error is left this way; in another state the request clears the status and
            // does not disturb a transfer.
            if (state_ == dfuERROR)
                state_ = dfuIDLE;
            return ok();
        case kGetState: return ok({state_});
        case kAbort:
            // Manifestation cannot be aborted. From the other states the device returns to
            // dfuIDLE, where the next download starts from nothing.
            if (state_ == dfuMANIFEST || state_ == dfuMANIFEST_WAIT_RESET)
                return fail(kErrStalledPacket);
            state_ = dfuIDLE;
            return ok();
        case kResetDevice: reenumerate(true); return ok();
        case kResetFromDFU: reenumerate(false); return ok();
        case kRevertFactory:
        case kResetIntoDFU: return ok();
        default: return fail(kErrStalledPacket);
        }
    }

    // The host learns the reason from the next GETSTATUS, which reports this status together with
    // dfuERROR. CLRSTATUS brings the device back to dfuIDLE.
    ControlReply fail(std::uint8_t status)
    {
        status_ = status;
        state_ = dfuERROR;
        return ControlReply::stall();
    }

    ControlReply download(ControlSetup const& setup, std::span<std::uint8_t const> out)
    {
        // A block is taken only in dfuIDLE or dfuDNLOAD_IDLE. As a block leaves the device in
        // dfuDNLOAD_SYNC, the host must ask GETSTATUS until it is idle before it sends the next
        // one.
        if (!(spec_.functional.attributes & kCanDownload) || (state_ != dfuIDLE && state_ != dfuDNLOAD_IDLE))
            return fail(kErrStalledPacket);
        // An empty block ends the download. In dfuIDLE no data came before it, which is an error.
        // Clearing manifested_ makes the next GETSTATUS start manifestation rather than report an
        // earlier one as done.
        if (setup.length == 0) {
            if (state_ == dfuIDLE)
                return fail(kErrNotDone);
            blocks_.push_back({setup.value, 0});
            state_ = dfuMANIFEST_SYNC;
            manifested_ = false;
            return ok();
        }
        if (state_ == dfuIDLE) {
            blocks_.clear();
            download_.clear();
        }
        blocks_.push_back({setup.value, setup.length});
        download_.insert(download_.end(), out.begin(), out.end());
        // With busyPolls 2, GETSTATUS answers dfuDNBUSY twice and dfuDNLOAD_IDLE the third time.
        busyLeft_ = spec_.busyPolls;
        state_ = dfuDNLOAD_SYNC;
        return ok();
    }

    ControlReply upload(ControlSetup const& setup)
    {
        if (!(spec_.functional.attributes & kCanUpload) || (state_ != dfuIDLE && state_ != dfuUPLOAD_IDLE))
            return fail(kErrStalledPacket);
        if (state_ == dfuIDLE)
            uploadOffset_ = 0;
        // The count is capped by what is left, so the offset stops at the end. A source of 100
        // bytes read with wLength 64 gives 64, 36 and then 0 bytes; the state is still
        // dfuUPLOAD_IDLE after the 36 and returns to dfuIDLE with the empty answer.
        const std::size_t count = std::min<std::size_t>(setup.length, uploadSource_.size() - uploadOffset_);
        const auto begin = uploadSource_.begin() + static_cast<std::ptrdiff_t>(uploadOffset_);
        uploadOffset_ += count;
        // A short block ends the upload; a host that asks once more gets an
        // empty one.
        state_ = count == 0 ? dfuIDLE : dfuUPLOAD_IDLE;
        return ok({begin, begin + static_cast<std::ptrdiff_t>(count)});
    }

    // More than a query: it moves a download from one state to the next, and the answer reports
    // the state just entered.
    ControlReply getStatus()
    {
        switch (state_) {
        case dfuDNLOAD_SYNC:
        case dfuDNBUSY:
            if (stayBusy_ || busyLeft_ > 0) {
                busyLeft_ -= busyLeft_ > 0 ? 1 : 0;
                state_ = dfuDNBUSY;
                return statusAnswer(spec_.pollTimeout);
            }
            state_ = dfuDNLOAD_IDLE;
            return statusAnswer();
        case dfuMANIFEST_SYNC:
            if (manifested_) {  // manifestation tolerant, and done
                state_ = dfuIDLE;
                return statusAnswer();
            }
            // Manifestation starts with this poll, not with the empty block. Its duration is given
            // as the poll time-out, which tells the host when to ask again.
            state_ = dfuMANIFEST;
            schedule(spec_.manifestationTime, [this] { finishManifestation(); });
            return statusAnswer(static_cast<std::uint32_t>(spec_.manifestationTime.count()));
        default: return statusAnswer();
        }
    }

    // Runs as a clock action and takes the mutex itself. If the device has changed its mode or
    // state in the meantime, the download is not written to the flash.
    void finishManifestation()
    {
        std::lock_guard lock(mutex_);
        if (!dfuMode_ || state_ != dfuMANIFEST || keepManifesting_)
            return;
        flash_ = download_;
        manifested_ = true;
        if (spec_.functional.attributes & kTolerant) {
            // Back to the sync state with manifested_ set, so the next GETSTATUS reports dfuIDLE
            // and the device can take another download.
            state_ = dfuMANIFEST_SYNC;
            return;
        }
        // The new firmware starts by itself.
        state_ = dfuMANIFEST_WAIT_RESET;
        // Comes back in application mode, where enterMode() replaces the waiting state by appIDLE.
        reenumerate(false);
    }

    EmulatedDFUSpec spec_;
    std::uint8_t runtimeInterface_ = 0;
    EmulationClock* clock_ = nullptr;
    ReenumeratingDevice* presence_ = nullptr;
    // GETSTATUS answers still to be given as busy for the current block.
    unsigned busyLeft_ = 0;
    bool manifested_ = false;
    // Recursive, because reenumerate() is called under it with a callback that locks it again,
    // possibly on the same thread.
    mutable std::recursive_mutex mutex_;
};

EmulatedDFUDevice::EmulatedDFUDevice(VirtualUSBBus& bus, EmulatedDFUSpec spec, Timing timing)
    : EmulatedHardware(bus, timing), core_(std::make_shared<Core>(std::move(spec)))
{
    // The core is already owned by a shared_ptr here, which install() needs for its weak
    // references.
    core_->start(clock(), presence());
}

EmulatedDFUDevice::~EmulatedDFUDevice()
{
    // Cuts off the clock and the presence first, so a late request schedules nothing more while
    // shutDown() runs; core_ outlives both calls.
    core_->stop();
    shutDown();
}

void EmulatedDFUDevice::install(VirtualUSBDevice& device)
{
    core_->install(device);
}

bool EmulatedDFUDevice::inDFUMode() const
{
    return core_->locked([](Core& core) { return core.dfuMode_; });
}

std::uint8_t EmulatedDFUDevice::state() const
{
    return core_->locked([](Core& core) { return core.state_; });
}

std::vector<std::string> EmulatedDFUDevice::log() const
{
    return core_->locked([](Core& core) { return core.log_; });
}

void EmulatedDFUDevice::clearLog()
{
    core_->locked([](Core& core) { core.log_.clear(); });
}

// The list is emptied when the next download begins, not when one ends.
std::vector<EmulatedDFUDevice::Block> EmulatedDFUDevice::downloadBlocks() const
{
    return core_->locked([](Core& core) { return core.blocks_; });
}

// Empty until a first manifestation has finished; an aborted download leaves the earlier contents.
std::vector<std::uint8_t> EmulatedDFUDevice::flash() const
{
    return core_->locked([](Core& core) { return core.flash_; });
}

void EmulatedDFUDevice::setUploadSource(std::vector<std::uint8_t> bytes)
{
    core_->locked([&](Core& core) { core.uploadSource_ = std::move(bytes); });
}

// Index 0 stands for request 0x1C and 7 for 0x23; a larger one throws std::out_of_range.
std::vector<std::uint8_t> EmulatedDFUDevice::vendorImage(std::uint8_t index) const
{
    return core_->locked([index](Core& core) { return core.vendorImages_.at(index); });
}

void EmulatedDFUDevice::setVendorImage(std::uint8_t index, std::vector<std::uint8_t> bytes)
{
    core_->locked([&](Core& core) { core.vendorImages_.at(index) = std::move(bytes); });
}

std::vector<std::uint8_t> EmulatedDFUDevice::sf2rImage() const
{
    return core_->locked([](Core& core) { return core.sf2rImage_; });
}

// Setting the same pair again replaces its count, and 0 stalls from the next request on. The entry
// stays for the life of the object.
void EmulatedDFUDevice::stallRequests(std::uint8_t requestType, std::uint8_t request, unsigned after)
{
    core_->locked([&](Core& core) { core.stalled_[{requestType, request}] = after; });
}

// Applies to status answers in both modes; 6 or more leaves them whole.
void EmulatedDFUDevice::cutStatusAnswers(std::size_t length)
{
    core_->locked([&](Core& core) { core.statusLength_ = length; });
}

// Holds a block in dfuDNBUSY. After it is switched off, the busy polls still left are answered
// before the device becomes idle.
void EmulatedDFUDevice::stayBusy(bool busy)
{
    core_->locked([&](Core& core) { core.stayBusy_ = busy; });
}

void EmulatedDFUDevice::keepManifesting(bool manifesting)
{
    core_->locked([&](Core& core) { core.keepManifesting_ = manifesting; });
}

}  // namespace VQ::Kestrel2::Testing
