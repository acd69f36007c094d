#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "vqcore/symbol.hpp"

#include <msgpack.hpp>

#include <cstddef>
#include <mutex>
#include <string_view>
#include <unordered_set>

// Names that the host may send as any text. The process-wide symbol table
// never frees an entry, so a host that sends ever new names would grow it
// without end: texts from the host become new symbols only within a fixed
// budget of distinct texts and bytes, far above what a day of use makes. A
// text that is a symbol already (one of the device's own names, a client
// the host named before) costs nothing and is always taken. Once the budget
// is spent, a new text is refused (msgpack::type_error); the first refusal
// logs its cause.
namespace vq::odr::codec {

class host_symbol_budget {
public:
    static constexpr std::size_t process_max_texts = 8192;
    static constexpr std::size_t process_max_bytes = 1024 * 1024;

    host_symbol_budget(std::size_t max_texts, std::size_t max_bytes) noexcept;

    // The budget that every record reader draws on.
    static host_symbol_budget& process_wide();

    // The symbol of `text`: the existing one, or a new one when the budget
    // allows it.
    symbol admit(std::string_view text);

    // How many new texts were admitted so far.
    std::size_t admitted_count();

private:
    const std::size_t max_texts_;
    const std::size_t max_bytes_;
    std::mutex mutex_;
    // Views into the symbol table's own copies of the admitted texts.
    std::unordered_set<std::string_view> admitted_;
    std::size_t admitted_bytes_ = 0;
    bool refusal_logged_ = false;
};

// A name field's value: with a registry a registered id; STR or BIN as text,
// admitted by the process-wide budget (and reported as
// msgpack_support::convert_registered_symbol does).
symbol convert_host_symbol(const msgpack::object& object, const msgpack_support::symbol_registry* registry);

}  // namespace vq::odr::codec
