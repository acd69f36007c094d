#pragma once

#include "clients/text_input/joycoder_text_keyboard_model.hpp"

#include <vector>

// The keyboard's own on-screen keyboard: 26 columns, four full rows of
// capitals, small letters, digits with signs, and punctuation. Event thread.
namespace vq::odr::renderer::pmx {

class joycoder_text_keyboard_model final : public renderer::joycoder_text_keyboard_model {
public:
    static constexpr std::uint32_t keyboard_columns = 26;

    joycoder_text_keyboard_model() : renderer::joycoder_text_keyboard_model(keyboard_cells(), keyboard_columns) {}

    static std::vector<char32_t> keyboard_cells()
    {
        const std::u32string_view rows = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                         U"abcdefghijklmnopqrstuvwxyz"
                                         U"0123456789~!\u00A1@#$^&*?\u00BF%\u00A9|'\""
                                         U",+_-\u2013\u2014\u00AF.;:\u00B7=()[]{}/\\<>\u2039\u203A\u00AB\u00BB";
        return {rows.begin(), rows.end()};
    }
};

}  // namespace vq::odr::renderer::pmx
