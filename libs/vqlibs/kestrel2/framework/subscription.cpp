/*
 * Passes outgoing messages to the connection while it is up, and turns device added and removed
 * notifications into calls of the matching function with word 5 and the device name. Other
 * messages are reported as unhandled.
 */
#include "kestrel2/framework/subscription.hpp"

#include <boost/locale/encoding_utf.hpp>

#include <cstring>

namespace VQ::Kestrel2 {

namespace {

constexpr std::uint32_t kNameOffset = 28;

// The zero-terminated name from byte 28, never read past the record: 8-bit
// text from format version 3 on, UTF-16 units before.
std::string readName(Message const& message)
{
    const std::uint32_t length = message.length();
    if (length <= kNameOffset)
        return {};
    std::uint8_t const* begin = message.bytes() + kNameOffset;
    const std::uint32_t available = length - kNameOffset;
    // The top byte of the tag is the format version, and it alone decides how the name bytes are
    // read.
    if ((message.tag() >> 24) >= 3) {
        auto const* text = reinterpret_cast<char const*>(begin);
        return std::string(text, strnlen(text, available));
    }
    std::u16string units;
    // Requires two bytes per unit, so an odd last byte is ignored.
    for (std::uint32_t i = 0; i + 1 < available; i += 2) {
        char16_t unit;
        std::memcpy(&unit, begin + i, 2);
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    // Invalid UTF-16, such as a lone surrogate, is skipped and does not fail the conversion.
    return boost::locale::conv::utf_to_utf<char>(units, boost::locale::conv::skip);
}

}  // namespace

bool Subscription::sendMessage(Message& message)
{
    if (!connection || !connection->isConnected())
        return false;
    return connection->send(message);
}

bool Subscription::handleMessage(std::uint64_t /*connectionId*/, Message& message)
{
    // The size counts from byte 12, so at least 4 is needed to cover the tag in bytes 12 to 15.
    if (message.size() < 4 || message.length() < Message::kHeaderBytes)
        return false;
    DeviceFunction const* function = nullptr;
    if (message.kind() == Message::kNotifyDeviceAdded)
        function = &onDeviceAdded;
    else if (message.kind() == Message::kNotifyDeviceRemoved)
        function = &onDeviceRemoved;
    // An unset function leaves the message unhandled, and its name is not decoded.
    if (!function || !*function)
        return false;
    (*function)(message.word(5), readName(message));
    return true;
}

}  // namespace VQ::Kestrel2
