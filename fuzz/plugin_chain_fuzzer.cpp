// Feeds a DAW's plug-in chain, as the generic DAW protocol carries it, to the
// chain text reader: the first byte gives the number of chunks (0 for one
// whole message, else 1 to 4 chunks of the rest, nearly equal), the second
// whether two chunks swap places; the rest is the chain text, seven bits a
// byte as in a system-exclusive message. A chain read must count every entry
// it holds, nest no deeper than the bound and flatten as the screen walks
// it; every sanitizer report, stack overflow included, is a finding.

#include "dawcontrol/generic_daw/plugin_chain_text.hpp"
#include "fuzz_logging.hpp"
#include "models/plugin_chain/device_plugin_chain_model.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace {

using vq::generic_daw::parsed_plugin_chain;

void check(const parsed_plugin_chain& chain)
{
    const auto flattened = vq::odr::models::flatten(chain.entries);
    if (flattened.size() != chain.count) {
        __builtin_trap();
    }
    for (const auto& entry : flattened) {
        if (entry.path.size() > vq::generic_daw::max_plugin_chain_depth + 1) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vq::fuzz::format_logs_into_nothing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    const std::uint8_t chunks = data[0] % 5;
    const bool swapped = (data[1] & 1) != 0;
    std::vector<std::uint8_t> text(data + 2, data + size);
    for (auto& byte : text) {
        byte &= 0x7F;
    }
    if (chunks == 0) {
        check(vq::generic_daw::parse_plugin_chain(text));
        return 0;
    }
    const std::size_t part = (text.size() + chunks - 1) / chunks;
    std::vector<std::uint8_t> order(chunks);
    for (std::uint8_t i = 0; i < chunks; ++i) {
        order[i] = i;
    }
    if (swapped && chunks > 1) {
        std::swap(order[0], order[chunks - 1]);
    }
    vq::generic_daw::plugin_chain_reassembler reassembler;
    for (const std::uint8_t index : order) {
        const std::size_t begin = std::min(text.size(), index * part);
        const std::size_t end = std::min(text.size(), begin + part);
        const auto chain =
            reassembler.add_chunk(chunks, index, std::span<const std::uint8_t>(text.data() + begin, end - begin));
        if (chain) {
            check(*chain);
        }
    }
    return 0;
}
