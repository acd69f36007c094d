/*
 * Keeps a per-thread chain of scopes, each with a byte budget and the key warnings of one message.
 * Constructing a scope makes it the thread's current one and destroying it puts the enclosing one
 * back, so scopes must close in reverse order on the thread that opened them. Readers reach the
 * innermost scope through charge_decoding() or current(). A charge that does not fit marks the
 * scope refused, and its destructor then logs nothing.
 */
#include "base/msgpack_support/decoding_scope.hpp"

#include "base/msgpack_support/printable_object.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace vq::msgpack_support {

namespace {

thread_local decoding_scope* open_scope = nullptr;

// A record kind names at most this many missing keys; more are counted only.
constexpr std::size_t named_missing_keys = 8;

std::string count_of(std::size_t count)
{
    return count > 1 ? fmt::format(" ({} in this message)", count) : std::string();
}

}  // namespace

decoding_budget_exceeded::decoding_budget_exceeded(std::size_t budget, std::size_t message_size)
    : text_(fmt::format("decoding budget of {} bytes exceeded by a message of {} bytes", budget, message_size))
{
}

// A 10,000-byte message gets a budget of 640,000 bytes; below 4096 bytes the minimum of 262,144
// applies.
decoding_scope::decoding_scope(std::size_t message_size)
    : message_size_(message_size), budget_(budget_for(message_size)), enclosing_(open_scope)
{
    open_scope = this;
}

decoding_scope::~decoding_scope()
{
    open_scope = enclosing_;
    if (refused_) {
        return;
    }
    for (const kind_warnings& kind : warnings_) {
        if (kind.missing_count > 0) {
            spdlog::warn("match_dictionary_elements: expected key missing: {}{}", fmt::join(kind.missing, ", "),
                         count_of(kind.missing_count));
        }
        if (kind.unexpected_count > 0) {
            spdlog::warn("match_dictionary_elements: unexpected key found: {}{}", kind.first_unexpected,
                         count_of(kind.unexpected_count));
        }
    }
}

decoding_scope* decoding_scope::current() noexcept
{
    return open_scope;
}

void decoding_scope::charge(std::size_t bytes)
{
    // used_ never exceeds budget_, so the subtraction cannot wrap, whereas used_ + bytes could for
    // a huge count.
    if (bytes > budget_ - used_) {
        refused_ = true;
        throw decoding_budget_exceeded(budget_, message_size_);
    }
    used_ += bytes;
}

decoding_scope::kind_warnings& decoding_scope::warnings_of(const void* record_kind)
{
    const auto found = std::ranges::find(warnings_, record_kind, &kind_warnings::kind);
    if (found != warnings_.end()) {
        return *found;
    }
    // The reference holds only until the next new kind is added, which may move the vector's
    // elements.
    return warnings_.emplace_back(kind_warnings{.kind = record_kind});
}

void decoding_scope::missing_key(const void* record_kind, std::string_view key)
{
    if (!spdlog::should_log(spdlog::level::warn)) {
        return;
    }
    kind_warnings& kind = warnings_of(record_kind);
    ++kind.missing_count;
    // The count above goes up in either case, so the total covers repeated keys and those past the
    // eighth name.
    if (kind.missing.size() < named_missing_keys && std::ranges::find(kind.missing, key) == kind.missing.end()) {
        kind.missing.emplace_back(key);
    }
}

void decoding_scope::unexpected_key(const void* record_kind, const msgpack::object& key)
{
    // The key is printed when it is seen; nothing is kept for a warning that
    // would not be written.
    if (!spdlog::should_log(spdlog::level::warn)) {
        return;
    }
    kind_warnings& kind = warnings_of(record_kind);
    // Only the first key is formatted; later ones cost just the increment.
    if (kind.unexpected_count++ == 0) {
        kind.first_unexpected = fmt::format("{}", printable_object(key));
    }
}

void charge_decoding(std::size_t bytes)
{
    if (open_scope != nullptr) {
        open_scope->charge(bytes);
    }
}

}  // namespace vq::msgpack_support
