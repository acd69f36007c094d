/*
 * Plays a coprocessor's bootloader on a virtual bus, from the switch request to the restart into
 * the application. The bus reaches Core through two handlers: control() takes the switch request,
 * and packet() checks a framed command, runs it in execute(), logs it and queues the answer. Both
 * restarts go through reenumerate(), and the mode changes only when the presence runs the callback
 * given to it. One mutex guards the state that these handlers share with the queries of
 * EmulatedBootloader.
 */
#include "kestrel2/usb/testing/emulated_bootloader.hpp"


#include <cstdio>
#include <mutex>
#include <numeric>
#include <set>

namespace VQ::Kestrel2::Testing {

namespace {

constexpr std::uint8_t kSwitchRequestType = 0x42;  // host to device, vendor, endpoint
constexpr std::uint8_t kSwitchRequest = 0x8F;
constexpr std::uint8_t kStart = 0x01;
constexpr std::uint8_t kEnd = 0x17;
// Counted as 1 + 1 + 2 + 2 + 1 bytes; the data lies between the length and the checksum.
constexpr std::size_t kPacketOverhead = 7;  // start, command or status, length, checksum, end

enum Command : std::uint8_t {
    kVerifyChecksum = 0x31, kGetFlashSize = 0x32, kGetAppStatus = 0x33, kEraseRow = 0x34,
    kSetActiveApp = 0x36, kSendData = 0x37, kEnterBootloader = 0x38, kProgramRow = 0x39, kVerifyRow = 0x3A,
    kExitBootloader = 0x3B,
};
enum Status : std::uint8_t { kSuccess = 0, kInvalidArray = 3, kInvalidApplication = 5, kBadChecksum = 8,
                             kUnknownCommand = 0x0B };

char const* commandName(std::uint8_t command)
{
    switch (command) {
    case kVerifyChecksum: return "Verify Application Checksum";
    case kGetFlashSize: return "Get Flash Size";
    case kGetAppStatus: return "Get Application Status";
    case kEraseRow: return "Erase Row";
    case kSetActiveApp: return "Set Active Application";
    case kSendData: return "Send Data";
    case kEnterBootloader: return "Enter Bootloader";
    case kProgramRow: return "Program Row";
    case kVerifyRow: return "Verify Row";
    case kExitBootloader: return "Exit Bootloader";
    default: return "Unknown";
    }
}

// The bit-reversed form of the CRC: the register shifts right, starts with all bits set and is
// inverted at the end. The text "123456789" gives 0x906E.
std::uint16_t crc16X25(std::uint8_t const* bytes, std::size_t size)
{
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>(crc >> 1 ^ 0x8408) : static_cast<std::uint16_t>(crc >> 1);
    }
    return static_cast<std::uint16_t>(~crc);
}

// The two's complement of the sum, cut to 16 bits. The bytes 01 38 00 00 add up to 0x39 and give
// 0xFFC7.
std::uint16_t byteSum(std::uint8_t const* bytes, std::size_t size)
{
    return static_cast<std::uint16_t>(-std::accumulate(bytes, bytes + size, 0u));
}

}  // namespace

// Must be owned by a shared_ptr before install() is called, because install() uses
// shared_from_this().
class EmulatedBootloader::Core : public std::enable_shared_from_this<Core> {
public:
    explicit Core(EmulatedBootloaderSpec spec) : spec_(std::move(spec)) {}

    void install(VirtualUSBDevice& device)
    {
        // The handlers hold the core weakly, so a request that comes after its end finds no core
        // instead of a dangling pointer.
        std::weak_ptr<Core> weak = shared_from_this();
        device.setControlHandler([weak](ControlSetup const& setup, std::span<std::uint8_t const>) {
            const auto core = weak.lock();
            return core ? core->control(setup) : std::nullopt;
        });
        // The handler lives in the device it refers to.
        device.setOutHandler([weak, &device](std::uint8_t endpoint, std::span<std::uint8_t const> data) {
            if (const auto core = weak.lock(); core && endpoint == kOutEndpoint)
                core->packet(device, data);
        });
    }

    void start(ReenumeratingDevice& presence)
    {
        {
            std::lock_guard lock(mutex_);
            presence_ = &presence;
        }
        // Called after the lock is released, so the presence does its work with no lock of this
        // class held.
        presence.enter(spec_.runtime);
    }

    void stop()
    {
        std::lock_guard lock(mutex_);
        presence_ = nullptr;
    }

    // Runs `fn` under the mutex. The plain `auto` return type makes the result a copy, taken
    // before the lock is released, so callers never hold a reference into the shared state.
    template <class Fn>
    auto locked(Fn&& fn)
    {
        std::lock_guard lock(mutex_);
        return fn(*this);
    }

    bool inBootloader_ = false;
    bool exited_ = false;
    std::uint8_t activeApplication_ = 0;
    std::vector<std::string> log_;
    std::vector<std::vector<std::uint8_t>> packets_;
    std::map<Row, std::vector<std::uint8_t>> rows_;
    std::vector<Row> erased_;
    std::set<std::uint8_t> lost_;

private:
    DeviceSpec bootloaderSpec() const
    {
        DeviceSpec spec = spec_.runtime;
        // Replaces the low four bits by 2, so 0x4C17 becomes 0x4C12. The rest of the runtime spec
        // stays, apart from the interfaces and the raw configuration, which would still describe
        // the running application.
        spec.productId = static_cast<std::uint16_t>((spec.productId & 0xFFF0) | 2);
        spec.interfaces = {hidInterface(0, {interruptEndpoint(kInEndpoint, 128), interruptEndpoint(kOutEndpoint)})};
        spec.rawConfiguration.reset();
        return spec;
    }

    // Under the mutex.
    void reenumerate(bool bootloader)
    {
        // There is no presence before start() and after stop(); a restart asked for then is
        // dropped.
        if (!presence_)
            return;
        presence_->reenumerate(bootloader ? bootloaderSpec() : spec_.runtime, spec_.reenumerationDelay,
                               [this, bootloader] {
                                   // The mode flips here and not at the request. Row data
                                   // collected by Send Data is dropped, so it cannot end up in a
                                   // row after the restart. The callback holds a bare `this`, so
                                   // it must not outlive the core.
                                   std::lock_guard lock(mutex_);
                                   inBootloader_ = bootloader;
                                   pending_.clear();
                               });
    }

    std::optional<ControlReply> control(ControlSetup const& setup)
    {
        if (setup.requestType != kSwitchRequestType || setup.request != kSwitchRequest)
            return std::nullopt;
        std::lock_guard lock(mutex_);
        // Guard values that do not match, or a device already in its bootloader, lead to a stall.
        // The line is logged in both cases, before the decision takes effect.
        const bool accepted = !inBootloader_ && setup.value == spec_.switchValue && setup.index == spec_.switchIndex;
        char line[64];
        std::snprintf(line, sizeof line, "8f Switch to Bootloader %04x %04x -> %s", setup.value, setup.index,
                      accepted ? "restarting" : "stall");
        log_.emplace_back(line);
        if (!accepted)
            return ControlReply::stall();
        reenumerate(true);
        return ControlReply::withData({});
    }

    std::uint16_t checksum(std::uint8_t const* bytes, std::size_t size) const
    {
        return spec_.crcChecksum ? crc16X25(bytes, size) : byteSum(bytes, size);
    }

    void packet(VirtualUSBDevice& device, std::span<std::uint8_t const> bytes)
    {
        std::unique_lock lock(mutex_);
        if (!inBootloader_)
            return;
        // Kept before the framing checks, so packets() also shows packets that are then dropped
        // without an answer or a log line.
        packets_.emplace_back(bytes.begin(), bytes.end());
        if (bytes.size() < kPacketOverhead || bytes[0] != kStart)
            return;
        const std::size_t length = bytes[2] | bytes[3] << 8;
        // The size is checked before the end byte is read. Bytes after the end byte are ignored. A
        // packet without data, such as 01 38 00 00 C7 FF 17, has length 0 and its end byte at
        // index 6.
        if (bytes.size() < kPacketOverhead + length || bytes[kPacketOverhead + length - 1] != kEnd)
            return;
        const std::uint8_t command = bytes[1];
        const auto data = bytes.subspan(4, length);
        // The CRC arrives high byte first and the byte sum low byte first. Either one covers the
        // packet from the start byte to the last data byte, which is 4 + length bytes.
        const std::uint16_t stored = spec_.crcChecksum ? std::uint16_t(bytes[4 + length] << 8 | bytes[5 + length])
                                                       : std::uint16_t(bytes[4 + length] | bytes[5 + length] << 8);
        std::uint8_t status = kSuccess;
        std::vector<std::uint8_t> answer;
        // A command with a bad checksum is logged and answered, but not executed.
        if (stored != checksum(bytes.data(), 4 + length))
            status = kBadChecksum;
        else
            status = execute(command, data, answer);

        char line[96];
        const int written = std::snprintf(line, sizeof line, "%02x %s", command, commandName(command));
        std::string text(line, static_cast<std::size_t>(written));
        if (command == kEraseRow || command == kProgramRow || command == kVerifyRow) {
            std::snprintf(line, sizeof line, " %02x %04x", data.size() > 0 ? data[0] : 0,
                          data.size() > 2 ? data[1] | data[2] << 8 : 0);
            text += line;
        }
        if (command == kSendData || command == kProgramRow) {
            std::snprintf(line, sizeof line, ": %zu bytes", command == kSendData ? data.size() : data.size() - 3);
            text += line;
        }
        // The command has already been executed at this point; a lost answer hides only its result
        // from the host.
        const bool answered = command != kExitBootloader && !lost_.contains(command);
        if (answered)
            std::snprintf(line, sizeof line, " -> %02x", status);
        text += answered ? line : " -> no answer";
        log_.push_back(text);
        if (!answered)
            return;

        // The leading 0x00 is the report id and stays out of the checksum. Success without data
        // gives 00 01 00 00 00 FF FF 17 with the byte sum.
        std::vector<std::uint8_t> report = {0x00, kStart, status, static_cast<std::uint8_t>(answer.size()),
                                            static_cast<std::uint8_t>(answer.size() >> 8)};
        report.insert(report.end(), answer.begin(), answer.end());
        const std::uint16_t sum = checksum(report.data() + 1, report.size() - 1);
        if (spec_.crcChecksum)
            report.insert(report.end(), {static_cast<std::uint8_t>(sum >> 8), static_cast<std::uint8_t>(sum)});
        else
            report.insert(report.end(), {static_cast<std::uint8_t>(sum), static_cast<std::uint8_t>(sum >> 8)});
        report.push_back(kEnd);
        // Pads with zeros to the full report, 65 bytes by default, and leaves a longer answer
        // uncut.
        report.resize(std::max(report.size(), spec_.reportSize + 1), 0);
        // The log line is stored before the report is queued, so whoever has read the answer also
        // finds its line. The device is called with the mutex free.
        lock.unlock();
        device.queueIn(kInEndpoint, std::move(report));
    }

    // Under the mutex.
    std::uint8_t execute(std::uint8_t command, std::span<std::uint8_t const> data, std::vector<std::uint8_t>& answer)
    {
        // Bytes missing from a short command read as 0, so the cases below need no size checks for
        // their parameters.
        const auto u8 = [&](std::size_t i) { return i < data.size() ? data[i] : std::uint8_t(0); };
        const Row row{u8(0), static_cast<std::uint16_t>(u8(1) | u8(2) << 8)};
        switch (command) {
        case kEnterBootloader:
            // Multi-byte values go low byte first: the default silicon id 0x1E9602AA is sent as AA
            // 02 96 1E, then the revision 11, then the version as 14 02 01.
            answer = {static_cast<std::uint8_t>(spec_.siliconId), static_cast<std::uint8_t>(spec_.siliconId >> 8),
                      static_cast<std::uint8_t>(spec_.siliconId >> 16), static_cast<std::uint8_t>(spec_.siliconId >> 24),
                      spec_.siliconRevision, static_cast<std::uint8_t>(spec_.bootloaderVersion),
                      static_cast<std::uint8_t>(spec_.bootloaderVersion >> 8),
                      static_cast<std::uint8_t>(spec_.bootloaderVersion >> 16)};
            programmedSinceEntry_ = false;
            return kSuccess;
        case kGetFlashSize: {
            if (u8(0) >= spec_.arrays.size())
                return kInvalidArray;
            auto const& [first, last] = spec_.arrays[u8(0)];
            // The rows 0 to 511 are sent as 00 00 FF 01.
            answer = {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(first >> 8),
                      static_cast<std::uint8_t>(last), static_cast<std::uint8_t>(last >> 8)};
            return kSuccess;
        }
        case kGetAppStatus:
            if (spec_.applicationSlots == 0)
                return kInvalidApplication;
            // 0 is valid.
            answer = {std::uint8_t(programmedSinceEntry_ || u8(0) == activeApplication_ ? 0 : 1),
                      std::uint8_t(u8(0) == activeApplication_)};
            return kSuccess;
        case kEraseRow:
            erased_.push_back(row);
            // An erased row is forgotten, so Verify Row then answers 0 for it.
            rows_.erase(row);
            return kSuccess;
        case kSetActiveApp: activeApplication_ = u8(0); return kSuccess;
        case kSendData: pending_.insert(pending_.end(), data.begin(), data.end()); return kSuccess;
        case kProgramRow:
            // The first three bytes are the array id and row number, the rest is the tail of the
            // row. After 32 bytes by Send Data and 22 here, the row holds 54. The exchange leaves
            // the buffer empty for the next row.
            pending_.insert(pending_.end(), data.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(3, data.size())),
                            data.end());
            rows_[row] = std::exchange(pending_, {});
            programmedSinceEntry_ = true;
            return kSuccess;
        case kVerifyRow: {
            const auto found = rows_.find(row);
            const unsigned sum = found == rows_.end() ? 0 : std::accumulate(found->second.begin(), found->second.end(), 0u);
            // The low eight bits of the negated byte sum: a row of 01 02 answers FD.
            answer = {static_cast<std::uint8_t>(-sum)};
            return kSuccess;
        }
        case kVerifyChecksum: answer = {1}; return kSuccess;
        case kExitBootloader:
            // packet() sends no answer to this command, so the status returned here is not seen by
            // the host.
            exited_ = true;
            reenumerate(false);
            return kSuccess;
        default: return kUnknownCommand;
        }
    }

    EmulatedBootloaderSpec spec_;
    ReenumeratingDevice* presence_ = nullptr;
    // Row bytes from Send Data, waiting for the Program Row that takes them.
    std::vector<std::uint8_t> pending_;
    bool programmedSinceEntry_ = false;
    // Recursive, because reenumerate() is called under it and passes on a callback that locks it
    // again; a plain mutex would deadlock if that callback ran on the same thread before the call
    // returned.
    mutable std::recursive_mutex mutex_;
};

EmulatedBootloader::EmulatedBootloader(VirtualUSBBus& bus, EmulatedBootloaderSpec spec, Timing timing)
    : EmulatedHardware(bus, timing), core_(std::make_shared<Core>(std::move(spec)))
{
    // Done in the body, when core_ exists and the virtual install() resolves to this class.
    core_->start(presence());
}

EmulatedBootloader::~EmulatedBootloader()
{
    // stop() comes first, so that commands still arriving start no further restart. shutDown()
    // then runs while core_ is still alive.
    core_->stop();
    shutDown();
}

void EmulatedBootloader::install(VirtualUSBDevice& device)
{
    core_->install(device);
}

bool EmulatedBootloader::inBootloader() const
{
    return core_->locked([](Core& core) { return core.inBootloader_; });
}

std::vector<std::string> EmulatedBootloader::log() const
{
    return core_->locked([](Core& core) { return core.log_; });
}

std::vector<std::vector<std::uint8_t>> EmulatedBootloader::packets() const
{
    return core_->locked([](Core& core) { return core.packets_; });
}

std::map<EmulatedBootloader::Row, std::vector<std::uint8_t>> EmulatedBootloader::rows() const
{
    return core_->locked([](Core& core) { return core.rows_; });
}

std::vector<EmulatedBootloader::Row> EmulatedBootloader::erasedRows() const
{
    return core_->locked([](Core& core) { return core.erased_; });
}

bool EmulatedBootloader::exited() const
{
    return core_->locked([](Core& core) { return core.exited_; });
}

std::uint8_t EmulatedBootloader::activeApplication() const
{
    return core_->locked([](Core& core) { return core.activeApplication_; });
}

// Stays in force for the life of the object; a command added twice counts once.
void EmulatedBootloader::loseAnswerTo(std::uint8_t command)
{
    core_->locked([command](Core& core) { core.lost_.insert(command); });
}

}  // namespace VQ::Kestrel2::Testing
