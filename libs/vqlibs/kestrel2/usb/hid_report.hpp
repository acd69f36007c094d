#pragma once

#include <cstdint>
#include <vector>

namespace VQ::Kestrel2 {

// One HID report: byte 0 is the report id, the payload follows. Report id 0
// is an unnumbered report, whose id byte does not go on the wire.
class HIDReport {
public:
    // `size` payload bytes, all zero, after the id.
    explicit HIDReport(std::uint32_t size = 0, std::uint8_t id = 0) : bytes_(size + 1, 0) { bytes_[0] = id; }
    // Exactly these bytes (an input report as received); at least the id byte.
    explicit HIDReport(std::vector<std::uint8_t> bytes)
        : bytes_(bytes.empty() ? std::vector<std::uint8_t>(1, 0) : std::move(bytes))
    {
    }

    std::uint32_t size() const { return static_cast<std::uint32_t>(bytes_.size() - 1); }
    std::uint8_t id() const { return bytes_[0]; }
    // Payload byte `index` (below size()); throws std::out_of_range otherwise.
    std::uint8_t byte(std::uint32_t index) const { return bytes_.at(index + 1); }
    void setByte(std::uint32_t index, std::uint8_t value) { bytes_.at(index + 1) = value; }
    // Sets the payload length, keeping the bytes that remain and adding zeros.
    void resize(std::uint32_t size) { bytes_.resize(size + 1, 0); }

    // The whole report, id byte first.
    std::uint8_t* data() { return bytes_.data(); }
    std::uint8_t const* data() const { return bytes_.data(); }
    std::uint32_t byteCount() const { return static_cast<std::uint32_t>(bytes_.size()); }
    std::vector<std::uint8_t> const& bytes() const { return bytes_; }

    bool operator==(HIDReport const&) const = default;

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace VQ::Kestrel2
