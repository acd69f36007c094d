#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>
#include <vector>

// The parsed form of a product's HID report layout text: for every report
// its kind, its id and its payload as runs of equal-sized fields, e.g.
// "I-1 b28 n2 O-80 B2A " (input report 1: forty 1-bit and two 4-bit values;
// output report 0x80: 42 bytes). Size letters: b 1, n 4, B 8, N 12, W 16 and
// D 32 bits; counts and ids are hexadecimal.
namespace VQ::Kestrel2 {

struct HIDReportField {
    std::uint32_t bits = 0;
    std::uint32_t count = 0;
};

struct HIDReportDescription {
    std::uint8_t kind = 0;  // 'I' input, 'O' output, 'F' feature
    std::uint8_t reportId = 0;
    std::vector<HIDReportField> fields;

    // Payload bytes (the report id byte not counted).
    std::uint64_t payloadSize() const;
};

struct HIDReportLayout {
    // Appends the reports of `text` (it does not clear the layout first) and,
    // with a trace stream, writes the parsed structure to it. False for an
    // invalid text; the reports read before the fault stay.
    static bool parse(HIDReportLayout& layout, std::string_view text, std::ostream* trace = nullptr);

    // The first report with that kind ('I', 'O', 'F'; 0 for any) and id.
    const HIDReportDescription* find(std::uint8_t kind, std::uint8_t reportId) const;
    // Payload bytes of the first report with that id; 0 when there is none.
    std::uint64_t reportSize(std::uint8_t reportId) const;

    std::vector<HIDReportDescription> reports;
};

}  // namespace VQ::Kestrel2
