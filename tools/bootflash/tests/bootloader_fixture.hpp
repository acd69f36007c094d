#pragma once

#include "kestrel2/usb/testing/emulated_bootloader.hpp"
#include "kestrel2/usb/testing/usb_testbed.hpp"
#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace bootflash::testing {

using Bytes = std::vector<std::uint8_t>;
using VQ::Kestrel2::Testing::EmulatedBootloader;
using VQ::Kestrel2::Testing::EmulatedBootloaderSpec;

constexpr std::uint32_t kSiliconId = 0x1E9602AA;
constexpr std::uint8_t kRevision = 0x11;
constexpr std::uint16_t kProductId = 0x2110;

// A device of the maker whose coprocessor has the bootloader; its serial
// number padded to 16 characters as the device reports it.
inline EmulatedBootloaderSpec bootloaderSpec(std::string serial = "1234            ")
{
    using namespace VQ::Kestrel2::Testing;
    EmulatedBootloaderSpec spec;
    spec.runtime.vendorId = 0x3A55;
    spec.runtime.productId = kProductId;
    spec.runtime.manufacturer = "Varquist";
    spec.runtime.product = "Controller";
    spec.runtime.serialNumber = std::move(serial);
    spec.runtime.version = 0x0105;
    spec.runtime.interfaces = {hidInterface(0, {interruptEndpoint(0x81), interruptEndpoint(0x02)})};
    spec.switchValue = 0x4254;
    spec.switchIndex = 0x4C44;
    spec.siliconId = kSiliconId;
    spec.siliconRevision = kRevision;
    return spec;
}

inline std::string hex(Bytes const& bytes)
{
    std::string text;
    char pair[3];
    for (auto byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", byte);
        text += pair;
    }
    return text;
}

// A row line of a bootloadable file, with its checksum.
inline std::string rowLine(std::uint8_t arrayId, std::uint16_t rowNumber, Bytes const& data)
{
    Bytes bytes = {arrayId, static_cast<std::uint8_t>(rowNumber >> 8), static_cast<std::uint8_t>(rowNumber),
                   static_cast<std::uint8_t>(data.size() >> 8), static_cast<std::uint8_t>(data.size())};
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (auto byte : bytes)
        sum += byte;
    bytes.push_back(static_cast<std::uint8_t>(-sum));
    return ":" + hex(bytes);
}

inline std::string headerLine(std::uint32_t siliconId = kSiliconId, bool crc = false)
{
    Bytes bytes = {static_cast<std::uint8_t>(siliconId >> 24), static_cast<std::uint8_t>(siliconId >> 16),
                   static_cast<std::uint8_t>(siliconId >> 8), static_cast<std::uint8_t>(siliconId), kRevision};
    if (crc)
        bytes.push_back(1);
    return hex(bytes);
}

inline Bytes rowData(std::size_t size, std::uint8_t seed)
{
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<std::uint8_t>(seed + 3 * i);
    return data;
}

}  // namespace bootflash::testing
