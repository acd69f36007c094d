#pragma once

#include "kestrel2/hid/control_handler.hpp"

#include <cstdint>

namespace VQ::Kestrel2 {

// Pads: a list of 3-byte records from the offset to the end of the payload,
// at most `maxRecords` of them, ended early by a record of three zero bytes.
// Byte 0 is the pad number, the high nibble of byte 1 the kind (switch on,
// hit on, switch off, hit off, pressure), the low nibble and byte 2 a 12-bit
// value. Records of an unknown kind are skipped.
class PadHandler : public ControlHandler {
public:
    PadHandler(std::uint32_t maxRecords, Callback callback);

    void reset() override {}
    void onReportBegin() override;
    void process(const std::uint8_t* payload, std::size_t length, unsigned offset) override;
    void onReportEnd() override;

private:
    std::uint32_t m_maxRecords;
};

}  // namespace VQ::Kestrel2
