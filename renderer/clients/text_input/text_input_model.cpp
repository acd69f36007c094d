/*
 * Keeps the text of one entry and tells its observers of the start, each edit and the end. An
 * entry links itself to the keyboard through a small observer object, registered in `begin` and
 * removed in `end_entry`, so typed characters reach `append` only in between. The installed
 * handler marks the entry as running, supplies the first text and decides whether a text may be
 * committed.
 */
#include "clients/text_input/text_input_model.hpp"

#include "base/util/utf8_reader.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace vq::odr::renderer {

// Appends what is typed on the keyboard to the entry.
class text_input_model::keyboard_observer final : public text_keyboard_observer {
public:
    explicit keyboard_observer(text_input_model& model) : model_(model) {}
    void character_entered(char32_t character) override { model_.append(character); }

private:
    text_input_model& model_;
};

text_input_model::text_input_model(std::shared_ptr<joycoder_text_keyboard_model> keyboard)
    : keyboard_(std::move(keyboard)), keyboardObserver_(std::make_shared<keyboard_observer>(*this))
{
}

text_input_model::~text_input_model()
{
    // The keyboard is shared and may live on; an observer left in it would refer to a destroyed
    // model.
    keyboard_->remove_observer(keyboardObserver_.get());
}

text_input_validation text_input_model::validate() const
{
    return handler_ ? handler_->validate(text_) : text_input_validation::accept();
}

std::string text_input_model::title() const
{
    return handler_ ? handler_->title() : std::string{};
}

template <typename Notification>
void text_input_model::notify(Notification notification)
{
    // Observers must not add or remove observers during the call, as that would change the list
    // being walked.
    for (const auto& observer : observers_) {
        ((*observer).*notification)(*this);
    }
}

void text_input_model::begin(std::shared_ptr<text_input_handler> handler)
{
    // Listening twice would type every character twice.
    if (handler_) {
        end_entry();
    }
    // A full keyboard refuses here, before anything changed.
    keyboard_->add_observer(keyboardObserver_);
    // The handler is asked while `text_` still holds the former text, which is empty after an
    // entry that ended.
    text_ = handler->initial_text(text_);
    handler_ = std::move(handler);
    keyboard_->reset_focus();
    notify(&text_input_observer::text_input_started);
}

void text_input_model::end_entry()
{
    text_.clear();
    handler_.reset();
    keyboard_->remove_observer(keyboardObserver_.get());
}

void text_input_model::cancel()
{
    end_entry();
    notify(&text_input_observer::text_input_finished);
}

void text_input_model::commit()
{
    if (!handler_ || !handler_->validate(text_).accepted) {
        return;
    }
    // Kept alive through its commit, which may start another entry.
    const std::shared_ptr<text_input_handler> handler = handler_;
    // Taken out before `end_entry` clears it. The entry is already over when the handler runs, so
    // a new one begun there is not torn down afterwards.
    std::string text = std::move(text_);
    end_entry();
    handler->commit(std::move(text));
    notify(&text_input_observer::text_input_finished);
}

void text_input_model::append(char32_t character)
{
    std::array<char, 4> bytes{};
    // A code point needs at most four bytes in UTF-8; the count returned by the encoder limits
    // what is appended.
    text_.append(bytes.data(), util::utf8_encode(character, bytes));
    notify(&text_input_observer::text_changed);
}

void text_input_model::erase_last_character()
{
    // UTF-8 is read from the front, remembering where the latest code point starts. For "x"
    // followed by C3 A9 the starts are 0 and 1, so erasing from 1 leaves "x".
    std::size_t last = 0;
    util::utf8_reader reader;
    reader.position = text_.c_str();
    const char* const end = text_.c_str() + text_.size();
    while (reader.position < end) {
        const std::size_t start = static_cast<std::size_t>(reader.position - text_.c_str());
        reader.next_code_point();
        if (reader.code_points[0] <= 0) {
            // Not UTF-8 from here on (or an embedded zero): the last byte goes.
            last = text_.empty() ? 0 : text_.size() - 1;
            break;
        }
        last = start;
    }
    text_.erase(last);
    notify(&text_input_observer::text_changed);
}

void text_input_model::clear()
{
    text_.clear();
    notify(&text_input_observer::text_changed);
}

void text_input_model::add_observer(std::shared_ptr<text_input_observer> observer)
{
    observers_.push_back(std::move(observer));
}

void text_input_model::remove_observer(const text_input_observer* observer)
{
    // The remaining observers keep their order, and an unknown one changes nothing.
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [observer](const auto& entry) { return entry.get() == observer; }),
                     observers_.end());
}

}  // namespace vq::odr::renderer
