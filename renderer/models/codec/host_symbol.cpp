/*
 * Turns host names into symbols while limiting how many new ones the host can cause. A STR or BIN
 * text first passes the process-wide budget, which throws if it is new and does not fit; the
 * shared converter then builds the result.
 */
#include "models/codec/host_symbol.hpp"

#include "base/msgpack_support/registered_symbol.hpp"

#include <spdlog/spdlog.h>

namespace vq::odr::codec {

host_symbol_budget::host_symbol_budget(std::size_t max_texts, std::size_t max_bytes) noexcept
    : max_texts_(max_texts), max_bytes_(max_bytes)
{
}

host_symbol_budget& host_symbol_budget::process_wide()
{
    static host_symbol_budget budget(process_max_texts, process_max_bytes);
    return budget;
}

symbol host_symbol_budget::admit(std::string_view text)
{
    if (const auto known = symbol::find(text)) {
        return *known;
    }
    const std::lock_guard lock(mutex_);
    // Another thread may have admitted the text between the lookup above and the lock; it must not
    // be charged twice.
    if (admitted_.contains(text)) {
        return symbol(text);
    }
    // Subtracting cannot wrap, since admitted_bytes_ never passes max_bytes_: with 10 allowed and
    // 7 used, 3 bytes fit and 4 are refused.
    if (admitted_.size() >= max_texts_ || text.size() > max_bytes_ - admitted_bytes_) {
        if (!refusal_logged_) {
            refusal_logged_ = true;
            spdlog::error("host_symbol_budget: {} new names ({} bytes) from the host are the most the device keeps; "
                          "further new names are refused",
                          admitted_.size(), admitted_bytes_);
        }
        throw msgpack::type_error();
    }
    const symbol name(text);
    admitted_.insert(name.view());
    admitted_bytes_ += text.size();
    return name;
}

std::size_t host_symbol_budget::admitted_count()
{
    const std::lock_guard lock(mutex_);
    return admitted_.size();
}

symbol convert_host_symbol(const msgpack::object& object, const msgpack_support::symbol_registry* registry)
{
    // Called for its throw; the returned symbol is dropped.
    if (object.type == msgpack::type::STR) {
        host_symbol_budget::process_wide().admit({object.via.str.ptr, object.via.str.size});
    } else if (object.type == msgpack::type::BIN) {
        host_symbol_budget::process_wide().admit({object.via.bin.ptr, object.via.bin.size});
    }
    return msgpack_support::convert_registered_symbol(object, registry);
}

}  // namespace vq::odr::codec
