/*
 * Compares each status report with what the previous one left in the model's fields and announces
 * only the differences. Those fields, reached through the layout's pointers, are the only memory
 * of the earlier state, so they must outlive the handler. A new value is stored before its event
 * goes out, so a receiver that reads the field sees the new state.
 */
#include "kestrel2/models/flag_handler.hpp"

#include "kestrel2/logging.hpp"

namespace VQ::Kestrel2::ModelDevices {
namespace {

constexpr const char* kDetectCategory = "Detect.Event";
constexpr const char* kKeyCategory = "Key.Event";
constexpr std::uint32_t kRootKeyCode = 0x524B6579;  // "RKey"

DeviceEvent property(std::uint32_t code, std::uint32_t value)
{
    DeviceEvent event(DeviceEvent::UIntProperty, code);
    event.value.uintValue = value;
    return event;
}

}  // namespace

// Sends no events, so a detect bit that is 1 in the next report is announced again, while one that
// is 0 is not.
void FlagHandler::reset()
{
    if (m_layout.status)
        *m_layout.status->value = 0;
    for (const auto& flag : m_layout.flags)
        *flag.value = 0;
    if (m_layout.rootKey)
        *m_layout.rootKey->value = kDefaultRootKey;
    for (auto* field : m_layout.clearedOnReset)
        *field = 0;
}

void FlagHandler::changeBit(const Bit& bit, bool on) const
{
    // The category is passed a second time for the %s that opens bit.trace.
    KESTREL2_TRACE_CATEGORY(Logging::info, kDetectCategory, bit.trace, kDetectCategory, int(on));
    send(property(bit.code, on ? 1 : 0));
}

void FlagHandler::process(const std::uint8_t* payload, std::size_t length, unsigned offset)
{
    if (const auto& status = m_layout.status; status && status->position < length) {
        const std::uint8_t old = *status->value;
        const std::uint8_t now = payload[status->position];
        *status->value = now;
        // From 0x01 to 0x03 only bit 1 is announced, with value 1; a change in an unlisted bit is
        // stored without an event.
        for (const auto& bit : status->bits) {
            const bool on = (now >> bit.bit) & 1;
            if (on != bool((old >> bit.bit) & 1))
                changeBit(bit, on);
        }
    }
    for (const auto& flag : m_layout.flags) {
        const std::size_t position = std::size_t(offset) + flag.position;
        if (position >= length)
            continue;
        const bool on = (payload[position] >> flag.bit.bit) & 1;
        if (on != (*flag.value != 0)) {
            *flag.value = on ? 1 : 0;
            changeBit(flag.bit, on);
        }
    }
    if (const auto& rootKey = m_layout.rootKey; rootKey && rootKey->position < length)
        processRootKey(*rootKey, std::int8_t(payload[rootKey->position]));
}

void FlagHandler::processRootKey(const RootKey& rootKey, std::int8_t key) const
{
    // With 61 keys, 48 passes and 50 does not. As -3 % 12 is -3 in C++, such keyboards also refuse
    // the negative keys.
    const bool needsOctave = rootKey.keyCount && *rootKey.keyCount <= 87;
    if (key < -3 || (needsOctave && key % 12 != 0)) {
        KESTREL2_TRACE_CATEGORY(Logging::info, kKeyCategory, "%s: Invalid root key %d\n", kKeyCategory, int(key));
        return;
    }
    // Sign-extended before the conversion, so -3 is stored and sent as 0xFFFFFFFD, not as 253.
    const auto value = std::uint32_t(std::int32_t(key));
    if (value == *rootKey.value)
        return;
    *rootKey.value = value;
    KESTREL2_TRACE_CATEGORY(Logging::info, kKeyCategory, "%s: Root key changed to %d\n", kKeyCategory, int(key));
    send(property(kRootKeyCode, value));
}

}  // namespace VQ::Kestrel2::ModelDevices
