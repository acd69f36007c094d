#pragma once

#include "base/midi/abstract_midi_sender.hpp"
#include "board/info/abstract_midi_function_data_provider.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The keyboard's two MIDI-CI functions, each on its own UMP group: the main
// function (group 0, notes and controls) and the DAW function (group 1, the
// DAW control channel). They answer the Property Exchange resources
// ResourceList, DeviceInfo and ChannelList with JSON texts; the MIDI-CI
// transactions around them read the group, the MUID, the sender and the
// provider. MIDI thread only.
namespace vq::odr::renderer {

// A MIDI-CI identifier for a device: uniform over 0x0000000 to 0xFFFFEFF,
// from one taus88 generator for the process, seeded once from the system's
// random device. Any thread.
std::uint32_t make_muid();

// "Channel <n>"; a title over 16 characters throws std::length_error.
std::string channel_title(std::uint32_t channel);

class midi_function {
public:
    static constexpr std::size_t response_capacity = 32768;

    virtual ~midi_function() = default;
    midi_function(const midi_function&) = delete;
    midi_function& operator=(const midi_function&) = delete;

    // Views into constants or into the response buffer, valid until the next
    // answer of this function.
    virtual std::string_view resource_list() const;
    virtual std::string_view device_info();
    virtual std::string_view channel_list();

    std::uint8_t group() const { return group_; }
    std::uint32_t muid() const { return muid_; }
    const std::shared_ptr<vq::midi_support::abstract_midi_sender>& sender() const { return sender_; }
    const std::shared_ptr<abstract_midi_function_data_provider>& data_provider() const { return dataProvider_; }

protected:
    midi_function(std::uint8_t group, std::shared_ptr<vq::midi_support::abstract_midi_sender> sender,
                  std::shared_ptr<abstract_midi_function_data_provider> data_provider);

    std::string& response() { return response_; }

private:
    std::uint8_t group_;
    std::uint32_t muid_;
    std::shared_ptr<vq::midi_support::abstract_midi_sender> sender_;
    std::shared_ptr<abstract_midi_function_data_provider> dataProvider_;
    std::string response_;
};

class main_midi_function final : public midi_function {
public:
    static constexpr std::uint8_t function_group = 0;

    main_midi_function(std::shared_ptr<vq::midi_support::abstract_midi_sender> sender,
                       std::shared_ptr<abstract_midi_function_data_provider> data_provider);

    std::string_view resource_list() const override;
    // One entry for each channel of the function: this keyboard plays on channel 1.
    std::string_view channel_list() override;
};

class daw_midi_function final : public midi_function {
public:
    static constexpr std::uint8_t function_group = 1;

    daw_midi_function(std::shared_ptr<vq::midi_support::abstract_midi_sender> sender,
                      std::shared_ptr<abstract_midi_function_data_provider> data_provider);

    std::string_view resource_list() const override;
    std::string_view channel_list() override;
};

}  // namespace vq::odr::renderer
