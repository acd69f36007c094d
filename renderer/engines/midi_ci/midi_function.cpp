/*
 * Builds the JSON texts that answer property requests and draws the MUIDs the functions are known
 * by. Fixed answers are views of constants, while the longer ones are put together by the append
 * helpers in a response buffer that each function owns. Such an answer begins by resetting that
 * buffer, which ends the life of the text written there before.
 */
#include "engines/midi_ci/midi_function.hpp"

#include <boost/random/taus88.hpp>
#include <boost/random/uniform_int_distribution.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>
#include <iterator>
#include <mutex>
#include <random>
#include <stdexcept>
#include <utility>

namespace vq::odr::renderer {
namespace {

constexpr std::string_view function_resources = R"([{"resource":"DeviceInfo"},{"resource":"ChannelList"}])";
constexpr std::string_view daw_channels = R"([{"title":"MCU","channel":1}])";
constexpr std::size_t longest_title = 16;
// The upper bound is inclusive and lies below 0xFFFFFFF, so the broadcast address is never drawn
// as a function's own MUID.
constexpr std::uint32_t highest_muid = 0xFFFFEFF;
// The channels the main function plays on, 1-based.
constexpr std::array<std::uint32_t, 1> main_channels{1};

// `text` as a JSON string, quotes included.
void append_json_string(std::string& out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned>(c));
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void append_member(std::string& out, std::string_view name, std::string_view text)
{
    // The name is written without escaping, so it must be plain text. The comma at the end means
    // that another member has to follow.
    fmt::format_to(std::back_inserter(out), "\"{}\":", name);
    append_json_string(out, text);
    out += ',';
}

template <std::size_t N>
void append_numbers(std::string& out, std::string_view name, const std::array<std::uint32_t, N>& numbers)
{
    // Adds no comma, unlike append_member; the caller writes one between members.
    fmt::format_to(std::back_inserter(out), "\"{}\":[{}]", name, fmt::join(numbers, ","));
}

}  // namespace

std::uint32_t make_muid()
{
    static std::mutex mutex;
    static boost::random::taus88 generator{std::random_device{}()};
    boost::random::uniform_int_distribution<std::uint32_t> range(0, highest_muid);
    // The language already makes the initialisation of the statics thread-safe. The lock is for
    // the draw, which changes the generator's state.
    const std::lock_guard lock(mutex);
    return range(generator);
}

std::string channel_title(std::uint32_t channel)
{
    std::string title = fmt::format("Channel {}", channel);
    // "Channel " takes 8 characters and leaves 8 for digits: 99999999 still fits, 100000000
    // throws.
    if (title.size() > longest_title) {
        throw std::length_error("curr_size >= max_size()");
    }
    return title;
}

midi_function::midi_function(std::uint8_t group, std::shared_ptr<vq::midi_support::abstract_midi_sender> sender,
                             std::shared_ptr<abstract_midi_function_data_provider> data_provider)
    : group_(group), muid_(make_muid()), sender_(std::move(sender)), dataProvider_(std::move(data_provider))
{
    // Reserved once, so that texts up to this size are appended without reallocation.
    response_.reserve(response_capacity);
}

std::string& midi_function::reset_property_text_buffer()
{
    response_.clear();
    // clear() keeps the capacity, so the memory of an oversized text goes back only when the whole
    // string is replaced.
    if (response_.capacity() > response_capacity) {
        std::string smaller;
        smaller.reserve(response_capacity);
        response_ = std::move(smaller);
    }
    return response_;
}

std::string_view midi_function::resource_list() const
{
    return "[]";
}

std::string_view midi_function::device_info()
{
    const abstract_midi_function_data_provider& provider = *dataProvider_;
    const midi_device_identity identity = provider.device_identity();
    std::string& out = reset_property_text_buffer();
    out += '{';
    append_member(out, "manufacturer", provider.manufacturer());
    append_member(out, "family", provider.family());
    append_member(out, "model", provider.model());
    append_member(out, "version", provider.version());
    append_member(out, "serialNumber", provider.serial_number());
    const std::uint32_t id = identity.manufacturer_id;
    // The manufacturer ID is split at byte boundaries with the high byte first: 0x00201A gives
    // [0,32,26]. The other IDs below are split into 7-bit groups with the low group first.
    append_numbers(out, "manufacturerId", std::array<std::uint32_t, 3>{id >> 16, (id >> 8) & 0x7F, id & 0x7F});
    out += ',';
    const auto fourteen_bits = [](std::uint32_t value) {
        // For example 300 = 2 * 128 + 44 gives [44,2].
        return std::array<std::uint32_t, 2>{value & 0x7F, (value >> 7) & 0x7F};
    };
    append_numbers(out, "familyId", fourteen_bits(identity.family_id));
    out += ',';
    append_numbers(out, "modelId", fourteen_bits(identity.model_id));
    out += ',';
    const std::uint32_t version = identity.version_id;
    append_numbers(out, "versionId",
                   std::array<std::uint32_t, 4>{version & 0x7F, (version >> 7) & 0x7F, (version >> 14) & 0x7F,
                                                (version >> 21) & 0x7F});
    out += '}';
    return out;
}

std::string_view midi_function::channel_list()
{
    return "{}";
}

main_midi_function::main_midi_function(std::shared_ptr<vq::midi_support::abstract_midi_sender> sender,
                                       std::shared_ptr<abstract_midi_function_data_provider> data_provider)
    : midi_function(function_group, std::move(sender), std::move(data_provider))
{
}

std::string_view main_midi_function::resource_list() const
{
    return function_resources;
}

std::string_view main_midi_function::channel_list()
{
    // Uses the same buffer as device_info(), so a view returned by that method must be used up
    // before this call.
    std::string& out = reset_property_text_buffer();
    out += '[';
    for (const std::uint32_t channel : main_channels) {
        // Only the opening bracket is there before the first entry, so a longer text means that a
        // comma is due.
        if (out.size() > 1) {
            out += ',';
        }
        out += "{\"title\":";
        append_json_string(out, channel_title(channel));
        // The doubled brace is fmt's escape for a single one. Channel 1 gives {"title":"Channel
        // 1","channel":1}.
        fmt::format_to(std::back_inserter(out), ",\"channel\":{}}}", channel);
    }
    out += ']';
    return out;
}

daw_midi_function::daw_midi_function(std::shared_ptr<vq::midi_support::abstract_midi_sender> sender,
                                     std::shared_ptr<abstract_midi_function_data_provider> data_provider)
    : midi_function(function_group, std::move(sender), std::move(data_provider))
{
}

std::string_view daw_midi_function::resource_list() const
{
    return function_resources;
}

std::string_view daw_midi_function::channel_list()
{
    return daw_channels;
}

}  // namespace vq::odr::renderer
