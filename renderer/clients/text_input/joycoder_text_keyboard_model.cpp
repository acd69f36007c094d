#include "clients/text_input/joycoder_text_keyboard_model.hpp"

#include <algorithm>
#include <utility>

namespace vq::odr::renderer {
namespace {

std::uint32_t row_count(std::size_t cells, std::uint32_t columns)
{
    if (columns == 0) {
        return cells == 0 ? 0 : 1;
    }
    return static_cast<std::uint32_t>((cells + columns - 1) / columns);
}

}  // namespace

joycoder_text_keyboard_model::joycoder_text_keyboard_model(std::vector<char32_t> cells, std::uint32_t columns)
    : cells_(std::move(cells)), columns_(columns), rows_(row_count(cells_.size(), columns))
{
}

char32_t joycoder_text_keyboard_model::focused_character() const
{
    return focus_ < cells_.size() ? cells_[focus_] : char32_t{0};
}

void joycoder_text_keyboard_model::set_focus(std::uint32_t focus)
{
    focus_ = focus;
    for (const auto& observer : observers_) {
        if (auto* joycoder = dynamic_cast<joycoder_text_keyboard_observer*>(observer.get())) {
            joycoder->focus_changed();
        }
    }
}

// Without columns (or cells) the focus has nowhere to go: it stays, and the
// observers still hear of the move.
void joycoder_text_keyboard_model::move_focus_right()
{
    const auto n = static_cast<std::uint32_t>(cells_.size());
    if (columns_ == 0 || n == 0) {
        set_focus(focus_);
        return;
    }
    const std::uint32_t column = focus_ % columns_;
    if (focus_ + 1 == n) {
        set_focus(columns_ * (rows_ - 1));
    } else if (column == columns_ - 1) {
        set_focus(focus_ - column);
    } else {
        set_focus(focus_ + 1);
    }
}

void joycoder_text_keyboard_model::move_focus_left()
{
    const auto n = static_cast<std::uint32_t>(cells_.size());
    if (columns_ == 0 || n == 0) {
        set_focus(focus_);
        return;
    }
    const bool first_column = focus_ % columns_ == 0;
    if (!first_column) {
        set_focus(focus_ - 1);
    } else if (focus_ >= columns_ * (rows_ - 1)) {
        set_focus(n - 1);
    } else {
        set_focus(focus_ + columns_ - 1);
    }
}

void joycoder_text_keyboard_model::move_focus_down()
{
    const auto n = static_cast<std::uint32_t>(cells_.size());
    if (columns_ == 0 || n == 0) {
        set_focus(focus_);
        return;
    }
    const std::uint32_t below = focus_ + columns_;
    set_focus(below < n ? below : below % columns_);
}

void joycoder_text_keyboard_model::move_focus_up()
{
    const auto n = static_cast<std::uint32_t>(cells_.size());
    if (columns_ == 0 || n == 0) {
        set_focus(focus_);
        return;
    }
    std::uint32_t above = focus_ >= columns_ ? focus_ - columns_ : focus_ + columns_ * (rows_ - 1);
    if (above >= n) {
        above -= columns_;
    }
    set_focus(above);
}

void joycoder_text_keyboard_model::reset_focus()
{
    if (focus_ != 0) {
        set_focus(0);
    }
}

void joycoder_text_keyboard_model::enter_character(char32_t character)
{
    for (const auto& observer : observers_) {
        observer->character_entered(character);
    }
}

void joycoder_text_keyboard_model::add_observer(std::shared_ptr<text_keyboard_observer> observer)
{
    observers_.push_back(std::move(observer));
}

void joycoder_text_keyboard_model::remove_observer(const text_keyboard_observer* observer)
{
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [observer](const auto& entry) { return entry.get() == observer; }),
                     observers_.end());
}

}  // namespace vq::odr::renderer
