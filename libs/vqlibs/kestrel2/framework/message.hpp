#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace VQ::Kestrel2 {

// Four-character code: the first character is the most significant byte.
constexpr std::uint32_t fourCC(char const (&text)[5])
{
    return std::uint32_t(std::uint8_t(text[0])) << 24 | std::uint32_t(std::uint8_t(text[1])) << 16
           | std::uint32_t(std::uint8_t(text[2])) << 8 | std::uint32_t(std::uint8_t(text[3]));
}

// The record a proxied controller exchanges with the hardware service: 32-bit
// words in host order (size, reply offset, reply length, tag, arguments),
// then an optional byte payload. A request is answered in place: the service
// writes `replyLength` bytes at `replyOffset` of the sender's own record.
//
// A Message knows the number of bytes its storage holds (`capacity`), so that
// every reader can bound what the header and the counts inside claim by what
// is actually there.
class Message {
public:
    static constexpr std::uint32_t kTrue = 0x74727565;  // 'true'
    static constexpr std::uint32_t kHeaderBytes = 16;

    // Tags of the messages this system builds (format version 3).
    enum Tag : std::uint32_t {
        kConnect = 0x03444900,            // 'DI'
        kDisconnect = 0x03442D00,         // 'D-'
        kGetSecondOutput = 0x03496774,    // 'Igt'
        kSetSecondOutput = 0x03497374,    // 'Ist'
        kGetParameterUInt = 0x03566775,   // 'Vgu'
        kSetParameterUInt = 0x03567375,   // 'Vsu'
        kGetParameterFloat = 0x03566766,  // 'Vgf'
        kSetParameterFloat = 0x03567366,  // 'Vsf'
        kSetMode = 0x0344734D,            // 'DsM'
        kSaveUserData = 0x03447340,       // 'Ds@'
        kUpdateMIDI = 0x034D7500,         // 'Mu'
        kGetServiceValue = 0x03536756,    // 'SgV'
        kGetFactoryValue = 0x03436752,    // 'CgR'
        kGetFirmwareVersion = 0x03436746, // 'CgF'
        kGetSerialNumber = 0x03436753,    // 'CgS'
        kGetDeviceText = 0x03446744,      // 'DgD'
        kRequestControlValues = 0x03657130,  // 'eq0'
        kGetDeviceID = 0x03436723,        // 'Cg#'
        kSetDeviceID = 0x03437323,        // 'Cs#'
        kMIDI = 0x034D5300,               // 'MS'
        kLEDUpdate = 0x036C7500,          // 'lu'
        kGetContrast = 0x03646743,        // 'dgC'
        kSetContrast = 0x03647343,        // 'dsC'
        kGetBacklight = 0x03646742,       // 'dgB'
        kSetBacklight = 0x03647342,       // 'dsB'
        kGetInverted = 0x03646749,        // 'dgI'
        kSetInverted = 0x03647349,        // 'dsI'
        kDisplayData = 0x03647344,        // 'dsD'
        kPingReply = 0x03402300,          // '@#'
    };

    // Notifications from the service, recognised by the low 24 bits of the tag.
    enum Notification : std::uint32_t {
        kNotifyButtons = 0x734E00,      // 'sN'
        kNotifyPotis = 0x704E00,        // 'pN'
        kNotifyEncoders = 0x654E00,     // 'eN'
        kNotifyWheels = 0x774E00,       // 'wN'
        kNotifyJogwheels = 0x6A4E00,    // 'jN'
        kNotifyPads = 0x504E00,         // 'PN'
        kNotifyTouchstrips = 0x744E00,  // 'tN'
        kNotifyMIDI = 0x4D5300,         // 'MS'
        kNotifyReport = 0x524E00,       // 'RN'
        kNotifyParameterF = 0x564E66,   // 'VNf'
        kNotifyParameterU = 0x564E75,   // 'VNu'
        kNotifyDeviceState = 0x444E00,  // 'DN'
        kNotifyActive = 0x434E00,       // 'CN'
        kNotifyPing = 0x404000,         // '@@'
        kNotifyPingReply = 0x402300,    // '@#'
        kNotifyGetTraceMode = 0x23673F,       // '#g?'
        kNotifyGetTimingThreshold = 0x236749, // '#gI'
        kNotifySetTraceMode = 0x23733F,       // '#s?'
        kNotifySetTimingThreshold = 0x237349, // '#sI'
        kNotifyDeviceAdded = 0x444E2B,    // 'DN+'
        kNotifyDeviceRemoved = 0x444E2D,  // 'DN-'
    };

    // An owned, zeroed record of `capacity` bytes (rounded up to whole words).
    explicit Message(std::uint32_t capacity);
    // A view over a caller's buffer of `capacity` bytes, 4-byte aligned.
    Message(void* record, std::uint32_t capacity);
    Message(Message const&) = delete;
    Message& operator=(Message const&) = delete;

    // Builds a record of `words` header and argument words (capacity: the
    // larger of those and `capacity`).
    static std::unique_ptr<Message> make(std::vector<std::uint32_t> const& words, std::uint32_t capacity = 0);

    std::uint32_t capacity() const { return capacity_; }
    std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(words_); }
    std::uint8_t const* bytes() const { return reinterpret_cast<std::uint8_t const*>(words_); }

    // Word `index`; 0 when it lies outside the storage (reads of short
    // records never leave the buffer).
    std::uint32_t word(std::uint32_t index) const { return hasWord(index) ? words_[index] : 0; }
    // Writes are ignored outside the storage.
    void setWord(std::uint32_t index, std::uint32_t value)
    {
        if (hasWord(index))
            words_[index] = value;
    }
    bool hasWord(std::uint32_t index) const { return index < capacity_ / 4; }
    float floatWord(std::uint32_t index) const;
    void setFloatWord(std::uint32_t index, float value);

    std::uint32_t size() const { return word(0); }
    std::uint32_t replyOffset() const { return word(1); }
    std::uint32_t replyLength() const { return word(2); }
    std::uint32_t tag() const { return word(3); }
    std::uint32_t kind() const { return tag() & 0xFFFFFF; }

    // The bytes the record really holds: 12 + size, bounded by the storage.
    std::uint32_t length() const;
    // Whether `count` bytes from `offset` lie inside length().
    bool holds(std::uint64_t offset, std::uint64_t count) const { return offset + count <= length(); }

    // Word 7 = n, word 0 = n + 20 (display data messages).
    void setPayloadLength(std::uint32_t n);
    // Word 4 reads 'true': the answer of a display data message.
    bool isTrue() const { return word(4) == kTrue; }

private:
    std::vector<std::uint32_t> owned_;
    std::uint32_t* words_ = nullptr;
    std::uint32_t capacity_ = 0;
};

using OwnedMessage = std::unique_ptr<Message>;

}  // namespace VQ::Kestrel2
