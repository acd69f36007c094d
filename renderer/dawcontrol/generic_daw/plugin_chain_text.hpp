#pragma once

#include "models/plugin_chain/daw_plugin_entry.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vq::generic_daw {

struct parsed_plugin_chain {
    std::vector<odr::models::daw_plugin_entry> entries;
    // Entries of all levels.
    std::uint32_t count = 0;
};

// Object entries nest at most this deep; deeper ones become the fallback
// entry.
inline constexpr std::size_t max_plugin_chain_depth = 32;
inline constexpr const char* invalid_plugin_entry_name = "INVALID";
// A chain keeps at most this many entries of all levels, the first ones in
// the order of the text (so that each keeps its path): the plug-in page shows
// them six to a tab, in 171 tabs. The rest are dropped with one error line.
inline constexpr std::uint32_t max_plugin_chain_entries = 1024;

// The chain text: items cut at NUL bytes, up to the first empty item. An
// item in braces is a JSON object {"n": name, "c": [children]}; a malformed
// one becomes the fallback entry. Any other item is a plain name. Items and
// children past max_plugin_chain_entries are not read.
parsed_plugin_chain parse_plugin_chain(std::span<const std::uint8_t> text);

// Joins the chunks of a chain sent in parts (a message with value 0 holds a
// whole chain): value is the number of chunks, index this
// chunk's number. A chunk out of order drops what was collected; the buffer
// never holds more than max_plugin_chain_bytes.
class plugin_chain_reassembler {
public:
    static constexpr std::size_t max_plugin_chain_bytes = 256 * 1024;

    // The whole chain once its last chunk arrived.
    std::optional<parsed_plugin_chain> add_chunk(std::uint8_t value, std::uint8_t index,
                                                 std::span<const std::uint8_t> payload);
    void reset();

private:
    std::vector<std::uint8_t> buffer_;
    std::uint32_t expected_chunk_index_ = 0;
};

}  // namespace vq::generic_daw
