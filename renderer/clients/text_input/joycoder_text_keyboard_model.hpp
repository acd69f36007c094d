#pragma once

#include <boost/container/static_vector.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The on-screen keyboard that names are typed on with the joycoder: a grid of
// characters, row by row, and the cell under the focus. The focus wraps
// within its row and column; a short last row wraps at its real end. Event
// thread.
namespace vq::odr::renderer {

class text_keyboard_observer {
public:
    virtual ~text_keyboard_observer() = default;
    virtual void character_entered(char32_t character) = 0;
};

// Also hears of every focus move, including one that left the focus where it
// was.
class joycoder_text_keyboard_observer : public text_keyboard_observer {
public:
    virtual void focus_changed() = 0;
};

class joycoder_text_keyboard_model {
public:
    static constexpr std::size_t max_observers = 4;

    // Rows: the cells divided by the columns, rounded up; without columns
    // one row (none without cells).
    joycoder_text_keyboard_model(std::vector<char32_t> cells, std::uint32_t columns);
    virtual ~joycoder_text_keyboard_model() = default;

    joycoder_text_keyboard_model(const joycoder_text_keyboard_model&) = delete;
    joycoder_text_keyboard_model& operator=(const joycoder_text_keyboard_model&) = delete;

    const std::vector<char32_t>& cells() const { return cells_; }
    std::uint32_t columns() const { return columns_; }
    std::uint32_t rows() const { return rows_; }
    std::uint32_t focus_index() const { return focus_; }
    // Nothing (0) on a keyboard without cells.
    char32_t focused_character() const;

    void move_focus_right();
    void move_focus_left();
    void move_focus_down();
    void move_focus_up();
    // Back to the first cell; notifies only when the focus moved.
    void reset_focus();
    // Every observer gets the character, in registration order.
    void enter_character(char32_t character);

    // A fifth observer throws the container's capacity error and changes
    // nothing.
    void add_observer(std::shared_ptr<text_keyboard_observer> observer);
    // Every entry of that observer.
    void remove_observer(const text_keyboard_observer* observer);

private:
    void set_focus(std::uint32_t focus);

    std::vector<char32_t> cells_;
    std::uint32_t columns_;
    std::uint32_t rows_;
    std::uint32_t focus_ = 0;
    boost::container::static_vector<std::shared_ptr<text_keyboard_observer>, max_observers> observers_;
};

}  // namespace vq::odr::renderer
