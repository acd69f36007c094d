#pragma once

#include "kestrel2/hid/control_handler.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace VQ::Kestrel2::ModelDevices {

// Decodes a model's status report: detect flags (pedals, footswitch,
// microphone, DC input) and the root key, written straight into the model's
// fields. Every change is traced ("Detect.Event", "Key.Event") and sent as a
// UIntProperty event. A position outside the payload is skipped.
class FlagHandler : public ControlHandler {
public:
    struct Bit {
        std::uint8_t bit;
        std::uint32_t code;
        const char* trace;  // "%s: ... changed to %d\n"
    };
    // A whole status byte at an absolute payload position; the listed bits of
    // the old and the new byte are compared.
    struct StatusByte {
        std::size_t position;
        std::uint8_t* value;
        std::vector<Bit> bits;
    };
    // One bit stored as a 0/1 byte, read relative to the handler's offset.
    struct Flag {
        std::size_t position;
        Bit bit;
        std::uint8_t* value;
    };
    // A signed root key at an absolute payload position; valid from -3 on.
    // With a key count of 87 or less (when given) it must also be a multiple
    // of 12.
    struct RootKey {
        std::size_t position;
        std::uint32_t* value;
        const std::uint32_t* keyCount = nullptr;
    };
    struct Layout {
        std::optional<StatusByte> status;
        std::vector<Flag> flags;
        std::optional<RootKey> rootKey;
        // Further fields set to 0 by reset.
        std::vector<std::uint8_t*> clearedOnReset;
    };

    static constexpr std::uint32_t kDefaultRootKey = 48;

    FlagHandler(Layout layout, Callback callback) : ControlHandler(std::move(callback)), m_layout(std::move(layout)) {}

    // Status bytes and flags 0, root key 48.
    void reset() override;
    void onReportBegin() override {}
    void process(const std::uint8_t* payload, std::size_t length, unsigned offset) override;
    void onReportEnd() override {}

private:
    void changeBit(const Bit& bit, bool on) const;
    void processRootKey(const RootKey& rootKey, std::int8_t key) const;

    Layout m_layout;
};

}  // namespace VQ::Kestrel2::ModelDevices
