#pragma once

#include "clients/text_input/text_input_handler.hpp"
#include "models/settings/settings_model.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The text entry that names one knob or button of the active MIDI template:
// it starts with the control's label, accepts 1 to 16 characters (a letter
// with its combining accents counts once) and stores the confirmed text as
// the control's own label. Event thread.
namespace vq::odr::renderer {

class rename_handler final : public text_input_handler {
public:
    static constexpr std::size_t longest_label = 16;
    static constexpr std::uint8_t button = 0;
    static constexpr std::uint8_t knob = 1;

    // `control_number` 1 to 8 on template page `page`.
    rename_handler(std::uint8_t control_kind, std::uint8_t control_number, std::uint8_t page,
                   std::shared_ptr<odr::pmx::settings::settings_model> settings);

    text_input_validation validate(std::string_view text) const override;
    // The control's label; empty when the control does not exist.
    std::string initial_text(std::string_view current) const override;
    // "Name knob Cutoff".
    std::string title() const override;
    // The control's label becomes `text`, marked as the user's. A control
    // that no longer exists changes nothing (logged).
    void commit(std::string text) override;

private:
    const std::string* label() const;

    std::uint8_t control_kind_;
    std::uint8_t control_number_;
    std::uint8_t page_;
    std::shared_ptr<odr::pmx::settings::settings_model> settings_;
};

}  // namespace vq::odr::renderer
