#pragma once

#include "base/midi/abstract_midi_sender.hpp"
#include "base/midi/sysex7.hpp"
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

// {"<key>":<code>}, the header of a property reply.
std::string make_status_header(std::string_view key, int code);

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

    // MIDI thread: a universal message (at least two data bytes) that arrived
    // on this function's group. Identity requests and MIDI-CI messages for
    // this MUID or for all are answered at once through the sender; anything
    // else is ignored. An allocation failure propagates.
    void handle_universal_sysex(const midi::sysex7& message);

    // Never above response_capacity after an answer has been sent.
    std::size_t property_text_capacity() const { return response_.capacity(); }

    std::uint8_t group() const { return group_; }
    std::uint32_t muid() const { return muid_; }
    const std::shared_ptr<vq::midi_support::abstract_midi_sender>& sender() const { return sender_; }
    const std::shared_ptr<abstract_midi_function_data_provider>& data_provider() const { return dataProvider_; }

protected:
    midi_function(std::uint8_t group, std::shared_ptr<vq::midi_support::abstract_midi_sender> sender,
                  std::shared_ptr<abstract_midi_function_data_provider> data_provider);

    // The response buffer, emptied; a capacity grown past response_capacity
    // by one large text is given back.
    std::string& reset_property_text_buffer();

private:
    void handle_identity_request(const midi::sysex7& message);
    void handle_midi_ci(const midi::sysex7& message);
    void handle_get_property_data(const midi::sysex7& inquiry);
    void send_property_reply(const midi::sysex7& inquiry, int status, std::string_view body);
    void send_negative_acknowledge(const midi::sysex7& request);
    void send(midi::sysex7&& reply);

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
