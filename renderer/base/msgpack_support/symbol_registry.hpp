#pragma once

#include "vqcore/symbol.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The handshake's table of names: each symbol registered gets the next 16-bit
// id, so that methods, record keys and other names can travel as small
// numbers once the agent and the device agree on the list.
//
// Safe for concurrent use: the handshake and the goodbye fill and clear the
// registry on one thread while senders on others look names and ids up. Each
// call sees the registry either before or after any other call.
namespace vq::msgpack_support {

class symbol_registry {
public:
    static constexpr std::size_t max_size = 512;
    // Stands for "not registered"; never an id.
    static constexpr std::uint16_t no_id = 0xffff;

    symbol_registry();
    ~symbol_registry();
    symbol_registry(const symbol_registry&) = delete;
    symbol_registry& operator=(const symbol_registry&) = delete;

    // Registers `s` under the next free id and returns it. A symbol that is
    // already registered keeps its id (a warning is logged). Throws
    // boost::container::throw_bad_alloc's exception (std::bad_alloc with this
    // Boost) when all 512 ids are taken.
    std::uint16_t add(symbol s);

    // The id of `s`, or no_id.
    std::uint16_t id_of(symbol s) const noexcept;
    // The symbol registered under `id`, or nothing.
    std::optional<symbol> symbol_of(std::uint16_t id) const noexcept;

    bool empty() const noexcept { return size() == 0; }
    std::size_t size() const noexcept;

    // The registered symbols in id order, as they stand at the call.
    std::vector<symbol> symbols() const;

    // Calls visitor(id, symbol) for every entry in id order, as they stand at
    // the call; the visitor may use the registry.
    template <typename Visitor>
    void for_each(Visitor&& visitor) const
    {
        const std::vector<symbol> entries = symbols();
        for (std::size_t id = 0; id < entries.size(); ++id) {
            visitor(static_cast<std::uint16_t>(id), entries[id]);
        }
    }

    // Removes every entry; ids start again at 0.
    void clear() noexcept;

private:
    struct impl;
    std::unique_ptr<impl> impl_;
};

}  // namespace vq::msgpack_support
