#pragma once

#include <msgpack.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The decoding of one message from outside (a host message, a settings
// file). While a scope is open on a thread, the readers on that thread
//  - charge what they are about to allocate for the message's records; once
//    the budget is spent, the read throws decoding_budget_exceeded and the
//    message is refused whole (its key warnings are dropped), so a small message cannot make the models
//    allocate without bound;
//  - hand their key warnings to the scope, which logs one line for each
//    record kind when it closes, with a count, in place of one line for each
//    record.
// Without an open scope, nothing is charged and every warning is logged at
// once.
namespace vq::msgpack_support {

// Thrown when a message's records would take more than its budget. A
// msgpack::type_error, so that every reader refuses the message as it refuses
// one of the wrong kind.
class decoding_budget_exceeded : public msgpack::type_error {
public:
    decoding_budget_exceeded(std::size_t budget, std::size_t message_size);
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string text_;
};

class decoding_scope {
public:
    // Bytes of records that each byte of a message may become. Records are
    // larger than their encoding (a one-byte empty map may be a record of a
    // few hundred bytes), so a message of records in full takes a fraction
    // of this.
    static constexpr std::size_t bytes_per_message_byte = 64;
    // Every message may use at least this much, and no message more.
    static constexpr std::size_t minimum_budget = std::size_t{256} << 10;
    static constexpr std::size_t maximum_budget = std::size_t{64} << 20;

    static constexpr std::size_t budget_for(std::size_t message_size) noexcept
    {
        if (message_size >= maximum_budget / bytes_per_message_byte) {
            return maximum_budget;
        }
        const std::size_t budget = message_size * bytes_per_message_byte;
        return budget < minimum_budget ? minimum_budget : budget;
    }

    explicit decoding_scope(std::size_t message_size);
    // Logs the collected warnings, then gives the thread its enclosing scope back.
    ~decoding_scope();
    decoding_scope(const decoding_scope&) = delete;
    decoding_scope& operator=(const decoding_scope&) = delete;

    // The scope open on this thread, or null.
    static decoding_scope* current() noexcept;

    std::size_t budget() const noexcept { return budget_; }
    std::size_t used() const noexcept { return used_; }

    // Counts `bytes` against the budget; throws decoding_budget_exceeded when
    // they do not fit.
    void charge(std::size_t bytes);

    // The warnings of a record kind, named by the address of its key table.
    void missing_key(const void* record_kind, std::string_view key);
    void unexpected_key(const void* record_kind, const msgpack::object& key);

private:
    struct kind_warnings {
        const void* kind = nullptr;
        std::vector<std::string> missing{};
        std::size_t missing_count = 0;
        std::string first_unexpected{};
        std::size_t unexpected_count = 0;
    };
    kind_warnings& warnings_of(const void* record_kind);

    std::size_t message_size_;
    std::size_t budget_;
    std::size_t used_ = 0;
    std::vector<kind_warnings> warnings_;
    // A refused message's warnings are not logged: the refusal says it all.
    bool refused_ = false;
    decoding_scope* enclosing_;
};

// Charges the open scope, if any.
void charge_decoding(std::size_t bytes);

}  // namespace vq::msgpack_support
