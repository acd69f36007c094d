#pragma once

#include "clients/text_input/joycoder_text_keyboard_model.hpp"
#include "clients/text_input/text_input_handler.hpp"

#include <boost/container/static_vector.hpp>

#include <cstddef>
#include <memory>
#include <string>

// One text entry on the on-screen keyboard: the handler that says what the
// text is for (an entry runs while one is installed), the text typed so far
// and the observers that show it. While an entry runs, every character typed
// on the keyboard is appended. Event thread.
namespace vq::odr::renderer {

class text_input_model;

class text_input_observer {
public:
    virtual ~text_input_observer() = default;
    virtual void text_changed(const text_input_model& model) = 0;
    virtual void text_input_finished(const text_input_model& model) = 0;
    virtual void text_input_started(const text_input_model& model) = 0;
};

class text_input_model {
public:
    static constexpr std::size_t max_observers = 4;

    explicit text_input_model(std::shared_ptr<joycoder_text_keyboard_model> keyboard);
    ~text_input_model();

    text_input_model(const text_input_model&) = delete;
    text_input_model& operator=(const text_input_model&) = delete;

    bool is_active() const { return handler_ != nullptr; }
    const std::string& text() const { return text_; }
    // The handler's verdict on the text; without an entry every text is
    // accepted.
    text_input_validation validate() const;
    // Only while an entry runs.
    std::string title() const;

    // Starts an entry with the handler's initial text and the keyboard's
    // focus on its first cell. An entry already running ends first, without
    // its finish being told.
    void begin(std::shared_ptr<text_input_handler> handler);
    // Ends the entry without committing.
    void cancel();
    // Hands an accepted text to the handler and ends the entry; a refused
    // text leaves the entry as it is.
    void commit();
    // One code point off the end (an invalid tail: its last byte).
    void erase_last_character();
    void clear();

    // A fifth observer throws the container's capacity error and changes
    // nothing.
    void add_observer(std::shared_ptr<text_input_observer> observer);
    // Every entry of that observer.
    void remove_observer(const text_input_observer* observer);

private:
    class keyboard_observer;

    void append(char32_t character);
    // Empties the text, drops the handler and stops listening to the
    // keyboard.
    void end_entry();
    template <typename Notification>
    void notify(Notification notification);

    std::shared_ptr<joycoder_text_keyboard_model> keyboard_;
    std::shared_ptr<keyboard_observer> keyboardObserver_;
    std::shared_ptr<text_input_handler> handler_;
    std::string text_;
    boost::container::static_vector<std::shared_ptr<text_input_observer>, max_observers> observers_;
};

}  // namespace vq::odr::renderer
