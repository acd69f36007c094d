/*
 * Turns batch notification records into one virtual call per entry. Each batch handler gives
 * forEachEntry its entry size and a lambda that decodes the fields and calls the matching
 * single-event handler, whose bool result is ignored. onMIDI parses its own layout, because plain
 * words and variable-length system-exclusive blocks are mixed there. Counts and lengths found in a
 * record are checked against its real length before data is read.
 */
#include "kestrel2/framework/controller_callback.hpp"

#include "kestrel2/framework/message.hpp"
#include "kestrel2/midi/sysex_message.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace VQ::Kestrel2 {

namespace {

// Entries start right after the count: word 6 occupies bytes 24 to 27.
constexpr std::uint32_t kFirstEntryByte = 28;

// Copies through memcpy because a byte pointer promises no alignment; the word is taken in host
// byte order.
std::uint32_t readWord(std::uint8_t const* bytes)
{
    std::uint32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

// Calls `item` for every entry of a batch notification that lies inside the
// record; a count beyond the record is cut to the entries present.
template <typename Item>
void forEachEntry(Message const& message, std::uint32_t entrySize, Item const& item)
{
    const std::uint32_t length = message.length();
    // The comparison keeps the unsigned subtraction from wrapping on short records. With length 50
    // and 8-byte entries, 22 / 8 gives 2, so a claimed count of 5 is cut to 2 and the 6 trailing
    // bytes are ignored.
    const std::uint32_t present = length > kFirstEntryByte ? (length - kFirstEntryByte) / entrySize : 0;
    const std::uint32_t count = std::min(message.word(6), present);
    for (std::uint32_t i = 0; i < count; ++i)
        item(message.bytes() + kFirstEntryByte + i * entrySize);
}

}  // namespace

void ControllerCallback::onButtons(Message const& message)
{
    forEachEntry(message, 8, [this](std::uint8_t const* e) { onButton(readWord(e), e[4]); });
}

void ControllerCallback::onPotis(Message const& message)
{
    forEachEntry(message, 8,
                 [this](std::uint8_t const* e) { onPoti(readWord(e), std::bit_cast<float>(readWord(e + 4))); });
}

void ControllerCallback::onEncoders(Message const& message)
{
    forEachEntry(message, 8,
                 [this](std::uint8_t const* e) { onEncoder(readWord(e), std::bit_cast<float>(readWord(e + 4))); });
}

void ControllerCallback::onWheels(Message const& message)
{
    forEachEntry(message, 8, [this](std::uint8_t const* e) { onWheel(readWord(e), std::int32_t(readWord(e + 4))); });
}

void ControllerCallback::onJogwheels(Message const& message)
{
    forEachEntry(message, 16, [this](std::uint8_t const* e) { onJogwheel(readWord(e), e); });
}

void ControllerCallback::onPads(Message const& message)
{
    forEachEntry(message, 12, [this](std::uint8_t const* e) {
        onPad(readWord(e), readWord(e + 4), std::bit_cast<float>(readWord(e + 8)));
    });
}

void ControllerCallback::onTouchstrips(Message const& message)
{
    forEachEntry(message, 32, [this](std::uint8_t const* e) { onTouchstrip(readWord(e), e); });
}

void ControllerCallback::onMIDI(Message const& message)
{
    constexpr std::uint32_t kFirstWord = 9;
    const auto port = std::uint8_t(message.word(6));
    // Nine words precede the data, so a 48-byte record holds at most 12 - 9 = 3 data words,
    // whatever word 8 claims.
    const std::uint32_t present = message.length() / 4 > kFirstWord ? message.length() / 4 - kFirstWord : 0;
    const std::uint32_t n = std::min(message.word(8), present);
    std::vector<std::uint32_t> words;
    std::uint32_t i = 0;
    while (i < n) {
        const std::uint32_t word = message.word(kFirstWord + i);
        // A low byte of 0xF0 marks a system-exclusive block: this word carries the ID, the next
        // one the byte length, then come the data bytes padded to whole words.
        if ((word & 0xFF) != 0xF0) {
            words.push_back(word);
            ++i;
            continue;
        }
        // Words collected so far go out before the block, which keeps the receiver's order equal
        // to the record's order.
        if (!words.empty()) {
            onMIDIWords(port, words);
            words.clear();
        }
        if (i + 1 >= n)
            return;
        const std::uint32_t byteLength = message.word(kFirstWord + i + 1);
        // The 64-bit sum keeps a huge length from wrapping to a small word count and passing the
        // next check. A length of 5 takes 2 words, so i later moves on by 4.
        const std::uint64_t dataWords = (std::uint64_t(byteLength) + 3) / 4;
        if (i + 2 + dataWords > n)
            return;
        // The three bytes above the marker are reversed into the ID: 0x332100F0 gives 0x002133.
        const std::uint32_t id = (word >> 8 & 0xFF) << 16 | (word >> 16 & 0xFF) << 8 | (word >> 24 & 0xFF);
        std::uint8_t const* data = message.bytes() + (kFirstWord + i + 2) * 4;
        SysExMessage sysex(id, std::vector<std::uint8_t>(data, data + byteLength));
        onSysEx(port, sysex);
        i += 2 + std::uint32_t(dataWords);
    }
    if (!words.empty())
        onMIDIWords(port, words);
}

}  // namespace VQ::Kestrel2
