#pragma once

#include "viewmodels/buttons/button_view_model.hpp"

#include <QString>

#include <vector>

namespace vq::odr::renderer::testing {

// The texts of the first `count` single buttons of a row, "-" for a hidden
// one.
inline std::vector<QString> button_texts(const ButtonViewModel& row, int count = ButtonViewModel::single_count)
{
    std::vector<QString> texts;
    for (int index = 0; index < count; ++index) {
        const SingleScreenButton* button = row.button(index);
        texts.push_back(button->visible() ? button->text() : QStringLiteral("-"));
    }
    return texts;
}

}  // namespace vq::odr::renderer::testing
