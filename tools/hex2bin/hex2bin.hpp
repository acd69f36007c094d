#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

// VQHex2bin: an Intel HEX file to the flat binary of an address window.
// Memory that no record fills keeps the 16-bit fill word 0x3FFF
// (little-endian: 0xFF at even addresses, 0x3F at odd ones).
namespace hex2bin {

// The values `run` returns; the exit status is their low 8 bits.
enum Result : int {
    eSuccess = 0,
    eUsageError = -1,     // also an unreadable input or a window too large
    eRecordError = -2,    // no start code, a short record, a non-hex digit, a checksum error
    eUnknownRecord = -3,  // record type above 5
    eOutputError = -4,
    eUnsupportedRecord = -5,  // segment addresses and start addresses
};

// The largest window (length - offset) the tool makes an image of.
constexpr std::uint32_t kMaxWindowSize = 256U << 20;

// The value of `count` hexadecimal digits of either case; nothing when
// another character is among them.
std::optional<std::uint32_t> hexValue(const char* characters, std::size_t count);

void printUsage(std::FILE* out);

// The bytes of the addresses offset .. end - 1, before any record filled
// with the fill word.
class Image {
public:
    Image(std::uint32_t offset, std::uint32_t end);

    std::uint32_t offset() const { return m_offset; }
    std::uint32_t end() const { return m_end; }
    // Stores the bytes from `address` on; those below the window are left
    // out. The caller checks that the last one lies below end().
    void store(std::uint64_t address, const std::uint8_t* bytes, std::size_t count);
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
    std::uint32_t m_offset;
    std::uint32_t m_end;
    std::vector<std::uint8_t> m_bytes;
};

// Reads the records of an Intel HEX text into `image`, with the messages on
// `messages`: eSuccess at the end of the text, or the result of the first
// record that ends the run.
Result readHexFile(std::FILE* in, Image& image, std::FILE* messages);

// The whole program: options, reading, writing the output.
int run(int argc, char** argv);

}  // namespace hex2bin
