#include "bootflash/packets.hpp"

#include "bootflash/result_codes.hpp"

#include <numeric>

namespace bootflash {

namespace {

constexpr std::uint8_t kStart = 0x01;
constexpr std::uint8_t kEnd = 0x17;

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

}  // namespace

std::uint16_t packetChecksum(ChecksumType type, std::uint8_t const* bytes, std::size_t size)
{
    if (type == eCRCChecksum)
        return crc16X25(bytes, size);
    return static_cast<std::uint16_t>(-std::accumulate(bytes, bytes + size, 0u));
}

std::vector<std::uint8_t> buildCommand(ChecksumType type, std::uint8_t command, std::span<std::uint8_t const> data)
{
    std::vector<std::uint8_t> packet;
    packet.reserve(kPacketOverhead + data.size());
    for (const std::uint8_t byte : {kStart, command, static_cast<std::uint8_t>(data.size()),
                                    static_cast<std::uint8_t>(data.size() >> 8)})
        packet.push_back(byte);
    packet.insert(packet.end(), data.begin(), data.end());
    const std::uint16_t checksum = packetChecksum(type, packet.data(), packet.size());
    if (type == eCRCChecksum)
        packet.insert(packet.end(), {static_cast<std::uint8_t>(checksum >> 8), static_cast<std::uint8_t>(checksum)});
    else
        packet.insert(packet.end(), {static_cast<std::uint8_t>(checksum), static_cast<std::uint8_t>(checksum >> 8)});
    packet.push_back(kEnd);
    return packet;
}

int parseResponse(std::span<std::uint8_t const> response, std::size_t expectedData, std::vector<std::uint8_t>& data)
{
    if (response.size() < kPacketOverhead + expectedData || response[0] != kStart)
        return eInvalidData;
    if (response[1] != 0)
        return eBootloaderError + response[1];
    const std::size_t length = response[2] | response[3] << 8;
    if (length != expectedData || response[kPacketOverhead + length - 1] != kEnd)
        return eInvalidData;
    data.assign(response.begin() + 4, response.begin() + 4 + static_cast<std::ptrdiff_t>(length));
    return eSuccess;
}

}  // namespace bootflash
