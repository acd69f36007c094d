#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What a text entry is for: the text it starts with, its title, the verdict
// on every text typed and what an accepted text does. The text entry holds
// one while it runs. Event thread.
namespace vq::odr::renderer {

enum class text_input_error : std::uint32_t {
    // Empty or only whitespace.
    input_empty = 0,
    // Another entry has exactly this text.
    input_not_available = 1,
    input_too_long = 2,
};

// `error` means nothing while `accepted` is true.
struct text_input_validation {
    text_input_error error = text_input_error::input_empty;
    bool accepted = true;

    static constexpr text_input_validation accept() { return {text_input_error::input_empty, true}; }
    static constexpr text_input_validation refuse(text_input_error error) { return {error, false}; }
    friend bool operator==(const text_input_validation&, const text_input_validation&) = default;
};

class text_input_handler {
public:
    virtual ~text_input_handler() = default;
    virtual text_input_validation validate(std::string_view text) const = 0;
    // Given the text the entry held when the handler was installed.
    virtual std::string initial_text(std::string_view current) const = 0;
    virtual std::string title() const = 0;
    // Only with a text that `validate` accepted.
    virtual void commit(std::string text) = 0;
};

}  // namespace vq::odr::renderer
