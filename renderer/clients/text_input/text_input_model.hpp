#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

// One text entry on the screen keyboard: whether it is in progress, the text
// being edited and whether that text may be committed. Event thread.
namespace vq::odr::renderer {

class text_input_model {
public:
    // Says whether a text may be committed.
    using validator = std::function<bool(std::string_view text)>;

    bool is_active() const { return active_; }
    const std::string& text() const { return text_; }
    // Without a validator every text is accepted.
    bool validate() const { return !validate_ || validate_(text_); }

    void begin(std::string initial_text, validator validate)
    {
        active_ = true;
        text_ = std::move(initial_text);
        validate_ = std::move(validate);
    }
    void set_text(std::string text) { text_ = std::move(text); }
    void end()
    {
        active_ = false;
        text_.clear();
        validate_ = nullptr;
    }

private:
    bool active_ = false;
    std::string text_;
    validator validate_;
};

}  // namespace vq::odr::renderer
