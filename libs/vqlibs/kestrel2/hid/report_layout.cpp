/*
 * Turns layout text into report descriptions and answers lookups on them. parse() notes how many
 * reports the layout already holds, lets parseReports() append to it and passes just the new ones
 * to writeTrace(). parseReports() walks the text with a single position, which readHex() moves
 * past each number.
 */
#include "kestrel2/hid/report_layout.hpp"

#include <charconv>
#include <ostream>
#include <system_error>

namespace VQ::Kestrel2 {

namespace {

bool isKindLetter(char c)
{
    return c == 'I' || c == 'O' || c == 'F';
}

// Bits per value of a size letter, 0 for any other character.
std::uint32_t fieldBits(char c)
{
    switch (c) {
    case 'b':
        return 1;
    case 'n':
        return 4;
    case 'B':
        return 8;
    case 'N':
        return 12;
    case 'W':
        return 16;
    case 'D':
        return 32;
    default:
        return 0;
    }
}

// Reads hexadecimal digits from `pos`; a count too large for 32 bits reads
// as the largest one.
std::uint32_t readHex(std::string_view text, std::size_t& pos)
{
    // Without a digit at `pos` the result is 0 and `pos` stays. On overflow from_chars leaves the
    // value alone but still steps past all the digits.
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data() + pos, text.data() + text.size(), value, 16);
    if (error == std::errc::result_out_of_range)
        value = 0xFFFFFFFF;
    pos = static_cast<std::size_t>(end - text.data());
    return value;
}

void writeTrace(std::ostream& trace, const HIDReportDescription* first, const HIDReportDescription* end)
{
    static const char kHex[] = "0123456789ABCDEF";
    for (const HIDReportDescription* report = first; report != end; ++report) {
        trace << "\nReport(" << static_cast<char>(report->kind) << "): ID(" << kHex[report->reportId >> 4]
              << kHex[report->reportId & 0x0F] << ") ";
        for (const HIDReportField& field : report->fields)
            trace << "Size(" << field.bits << ") Count(" << field.count << ") ";
    }
}

bool parseReports(HIDReportLayout& layout, std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '-'))
        ++pos;
    while (pos < text.size()) {
        const char kind = text[pos++];
        if (!isKindLetter(kind))
            return false;
        // Appended before its id and fields are read, so a fault further on leaves it in the
        // layout partly filled.
        HIDReportDescription& report = layout.reports.emplace_back();
        report.kind = static_cast<std::uint8_t>(kind);
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '-'))
            ++pos;
        const std::uint32_t id = readHex(text, pos);
        if (pos == text.size())
            return true;  // the text ended inside the id, which stays 0
        // The low 8 bits, so that report 0xFF can be described.
        report.reportId = static_cast<std::uint8_t>(id & 0xFF);

        // Fields, up to the next report's kind letter.
        while (pos < text.size()) {
            const char c = text[pos];
            if (c == ' ') {
                ++pos;
            } else if (const std::uint32_t bits = fieldBits(c)) {
                ++pos;
                HIDReportField& field = report.fields.emplace_back();
                field.bits = bits;
                // b, B, D and F are hexadecimal digits too, so a space must part a count from such
                // a letter: "B2 B3" is two fields, "B2B3" a single one of 0x2B3 bytes.
                field.count = readHex(text, pos);
            } else if (isKindLetter(c)) {
                // A report followed by another needs a field, and its last count must not be 0,
                // which is also what a size letter without digits yields.
                if (report.fields.empty() || report.fields.back().count == 0)
                    return false;
                break;
            } else {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

std::uint64_t HIDReportDescription::payloadSize() const
{
    // Summed in 64 bits because one field's product can exceed 32. Forty 1-bit and two 4-bit
    // values make 48 bits, so 6 bytes; 12 bits round up to 2.
    std::uint64_t bits = 0;
    for (const HIDReportField& field : fields)
        bits += std::uint64_t{field.bits} * field.count;
    return (bits + 7) / 8;
}

bool HIDReportLayout::parse(HIDReportLayout& layout, std::string_view text, std::ostream* trace)
{
    // An index rather than a pointer, as appending may move the vector's storage.
    const std::size_t first = layout.reports.size();
    const bool valid = parseReports(layout, text);
    if (trace)
        writeTrace(*trace, layout.reports.data() + first, layout.reports.data() + layout.reports.size());
    return valid;
}

const HIDReportDescription* HIDReportLayout::find(std::uint8_t kind, std::uint8_t reportId) const
{
    // Text order decides between reports that match equally. The result points into `reports`, so
    // a later parse() into the same layout can invalidate it.
    for (const HIDReportDescription& report : reports) {
        if (report.reportId == reportId && (kind == 0 || report.kind == kind))
            return &report;
    }
    return nullptr;
}

std::uint64_t HIDReportLayout::reportSize(std::uint8_t reportId) const
{
    const HIDReportDescription* report = find(0, reportId);
    return report ? report->payloadSize() : 0;
}

}  // namespace VQ::Kestrel2
