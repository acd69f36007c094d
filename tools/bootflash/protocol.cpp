#include "bootflash/protocol.hpp"

#include "bootflash/cyacd_file.hpp"
#include "bootflash/result_codes.hpp"

#include <atomic>
#include <map>
#include <optional>
#include <utility>

namespace bootflash {

namespace {

enum Command : std::uint8_t {
    eVerifyChecksum = 0x31,
    eGetFlashSize = 0x32,
    eGetAppStatus = 0x33,
    eEraseRow = 0x34,
    eSetActiveApp = 0x36,
    eSendData = 0x37,
    eEnterBootloader = 0x38,
    eProgramRow = 0x39,
    eVerifyRow = 0x3A,
    eExitBootloader = 0x3B,
};

constexpr std::uint8_t kMaxArrayId = 3;
constexpr std::uint32_t kChecksumVerifyingVersion = 0x010213;  // later bootloaders verify the application
constexpr std::uint8_t kSupportedMajorVersion = 1;
constexpr std::size_t kProgramRowOverhead = 11;  // the packet overhead, array id and row number
constexpr int kNoApplicationSlots = eBootloaderError + 5;

std::atomic<bool> abortRequested{false};

std::uint8_t low(std::uint16_t value) { return static_cast<std::uint8_t>(value); }
std::uint8_t high(std::uint16_t value) { return static_cast<std::uint8_t>(value >> 8); }

// One run: the transport, the file's checksum type, the bootloader's version
// and the row ranges asked so far.
class Session {
public:
    Session(Transport const& transport, Action action) : transport_(transport), action_(action) {}

    int run(std::string const& path, Progress const& progress)
    {
        CyacdFile file;
        if (!file.open(path))
            return eFileError;
        const std::optional<std::uint8_t> application = applicationNumber(path);
        std::optional<std::uint8_t> slot;
        if (application)
            slot = static_cast<std::uint8_t>(*application - 1);

        std::string line;
        CyacdHeader header;
        int result = file.readLine(line) == eSuccess ? parseHeader(line, file.lineNumber(), header) : eChecksumMismatch;
        checksumType_ = header.checksumType;
        if (result == eSuccess)
            result = enterBootloader(header);
        if (result == eSuccess && slot) {
            std::uint8_t valid = 0, active = 0;
            result = getAppStatus(*slot, valid, active);
            if (result == kNoApplicationSlots) {  // a single-application bootloader
                result = eSuccess;
                slot.reset();
            } else if (result == eSuccess && action_ != eVerify && active != 0) {
                result = eActiveApplication;
            }
        }
        // A transport that failed on the way in gets no exit.
        if (result & eTransportError)
            return result;
        while (result == eSuccess)
            result = nextRow(file, progress);
        if (result == eEndOfFile)
            result = finish(slot);
        const int exited = exit();
        return exited != eSuccess ? exited : result;
    }

private:
    // Sends one command and reads and checks its response.
    int command(std::uint8_t code, std::span<std::uint8_t const> data, std::size_t expectedData,
                std::vector<std::uint8_t>* answer = nullptr)
    {
        const auto packet = buildCommand(checksumType_, code, data);
        if (const int rc = transport_.write(packet.data(), packet.size()); rc != 0)
            return rc | eTransportError;
        std::vector<std::uint8_t> response(kPacketOverhead + expectedData);
        if (const int rc = transport_.read(response.data(), response.size()); rc != 0)
            return rc | eTransportError;
        std::vector<std::uint8_t> received;
        const int result = parseResponse(response, expectedData, received);
        if (answer)
            *answer = std::move(received);
        return result;
    }

    int enterBootloader(CyacdHeader const& header)
    {
        if (const int rc = transport_.open(); rc != 0)
            return rc | eTransportError;
        std::vector<std::uint8_t> answer;
        if (const int result = command(eEnterBootloader, {}, 8, &answer); result != eSuccess)
            return result;
        const std::uint32_t siliconId = answer[0] | std::uint32_t(answer[1]) << 8 | std::uint32_t(answer[2]) << 16 |
                                        std::uint32_t(answer[3]) << 24;
        if (siliconId != header.siliconId || answer[4] != header.siliconRevision)
            return eWrongDevice;
        version_ = answer[5] | std::uint32_t(answer[6]) << 8 | std::uint32_t(answer[7]) << 16;
        if (version_ >> 16 != kSupportedMajorVersion)
            return eWrongVersion;
        ranges_.clear();
        return eSuccess;
    }

    int getAppStatus(std::uint8_t slot, std::uint8_t& valid, std::uint8_t& active)
    {
        const std::uint8_t data[] = {slot};
        std::vector<std::uint8_t> answer;
        const int result = command(eGetAppStatus, data, 2, &answer);
        if (result == eSuccess) {
            valid = answer[0];
            active = answer[1];
        }
        return result;
    }

    // The array id is valid and the row lies in the array's range, which the
    // bootloader tells once per array.
    int checkRow(std::uint8_t arrayId, std::uint16_t rowNumber)
    {
        if (arrayId > kMaxArrayId)
            return eInvalidArray;
        auto range = ranges_.find(arrayId);
        if (range == ranges_.end()) {
            const std::uint8_t data[] = {arrayId};
            std::vector<std::uint8_t> answer;
            if (const int result = command(eGetFlashSize, data, 4, &answer); result != eSuccess)
                return result;
            range = ranges_
                        .emplace(arrayId, std::pair(std::uint16_t(answer[0] | answer[1] << 8),
                                                    std::uint16_t(answer[2] | answer[3] << 8)))
                        .first;
        }
        if (rowNumber < range->second.first || rowNumber > range->second.second)
            return eInvalidRow;
        return eSuccess;
    }

    // The row data in Send Data pieces, then Program Row with the rest.
    int programRow(CyacdRow const& row)
    {
        const std::size_t piece = transport_.maxTransfer - kProgramRowOverhead;
        std::size_t offset = 0;
        while (row.data.size() - offset + kProgramRowOverhead > transport_.maxTransfer) {
            if (const int result = command(eSendData, {row.data.data() + offset, piece}, 0); result != eSuccess)
                return result;
            offset += piece;
        }
        std::vector<std::uint8_t> data = {row.arrayId, low(row.rowNumber), high(row.rowNumber)};
        data.insert(data.end(), row.data.begin() + static_cast<std::ptrdiff_t>(offset), row.data.end());
        return command(eProgramRow, data, 0);
    }

    int verifyRow(CyacdRow const& row)
    {
        const auto length = static_cast<std::uint16_t>(row.data.size());
        const auto expected = static_cast<std::uint8_t>(row.checksum + row.arrayId + low(row.rowNumber) +
                                                        high(row.rowNumber) + low(length) + high(length));
        const std::uint8_t data[] = {row.arrayId, low(row.rowNumber), high(row.rowNumber)};
        std::vector<std::uint8_t> answer;
        if (const int result = command(eVerifyRow, data, 1, &answer); result != eSuccess)
            return result;
        return answer[0] == expected ? eSuccess : eChecksumMismatch;
    }

    int nextRow(CyacdFile& file, Progress const& progress)
    {
        if (abortRequested)
            return eAborted;
        std::string line;
        if (const int read = file.readLine(line); read != eSuccess)
            return read;
        CyacdRow row;
        if (const int parsed = parseRow(line, file.lineNumber(), row); parsed != eSuccess)
            return parsed;
        int result = checkRow(row.arrayId, row.rowNumber);
        if (result == eSuccess) {
            const std::uint8_t data[] = {row.arrayId, low(row.rowNumber), high(row.rowNumber)};
            switch (action_) {
            case eErase: result = command(eEraseRow, data, 0); break;
            case eVerify: result = verifyRow(row); break;
            case eProgram:
                result = programRow(row);
                if (result == eSuccess)
                    result = verifyRow(row);
                break;
            }
        }
        if (result == eSuccess && progress)
            progress(row.arrayId, row.rowNumber, row.data.size());
        return result;
    }

    // After the last row: activate the programmed slot, or have the
    // bootloader verify the application.
    int finish(std::optional<std::uint8_t> slot)
    {
        if (action_ == eProgram && slot) {
            std::uint8_t valid = 0, active = 0;
            const int result = getAppStatus(*slot, valid, active);
            if (result == kNoApplicationSlots)
                return eSuccess;
            if (result != eSuccess)
                return result;
            if (valid != 0)
                return eChecksumMismatch;
            const std::uint8_t data[] = {*slot};
            return command(eSetActiveApp, data, 0);
        }
        if (action_ == eErase || version_ <= kChecksumVerifyingVersion)
            return eSuccess;
        std::vector<std::uint8_t> answer;
        if (const int result = command(eVerifyChecksum, {}, 1, &answer); result != eSuccess)
            return result;
        return answer[0] != 0 ? eSuccess : eChecksumMismatch;
    }

    int exit()
    {
        const int sent = exitBootloader(transport_, checksumType_);
        const int closed = transport_.close();
        if (sent != eSuccess)
            return sent;
        return closed != 0 ? closed | eTransportError : eSuccess;
    }

    Transport const& transport_;
    const Action action_;
    ChecksumType checksumType_ = eSumChecksum;
    std::uint32_t version_ = 0;
    std::map<std::uint8_t, std::pair<std::uint16_t, std::uint16_t>> ranges_;
};

}  // namespace

int programFile(Action action, std::string const& path, Transport const& transport, Progress const& progress)
{
    abortRequested = false;
    return Session(transport, action).run(path, progress);
}

void requestAbort()
{
    abortRequested = true;
}

int exitBootloader(Transport const& transport, ChecksumType type)
{
    const std::uint8_t data[] = {0};
    const auto packet = buildCommand(type, eExitBootloader, data);
    const int rc = transport.write(packet.data(), packet.size());
    return rc != 0 ? rc | eTransportError : eSuccess;
}

}  // namespace bootflash
