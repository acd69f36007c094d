#pragma once

#include "models/midi_mappings/midi_template.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// What the standalone MIDI page shows of the active template: its name and
// picture, and per page the labels and current values of the knobs and the
// lit state of the buttons. One observer (the screen's). Event thread.
namespace vq::odr::renderer::pmx::midi {

enum class button_behaviour_kind : std::uint8_t { toggle = 0, gate = 1, trigger = 2, increment = 3 };
enum class knob_behaviour_kind : std::uint8_t { absolute = 0, relative = 1, relative_offset = 2 };

struct button_entry {
    std::string label;
    // 1: lit.
    std::uint8_t state = 0;
    // Toggle and gate: the off and on values; trigger: the value in `off`;
    // increment: the step in `off`.
    std::uint8_t off = 0;
    std::uint8_t on = 0;
    button_behaviour_kind behaviour = button_behaviour_kind::toggle;
};

struct knob_entry {
    std::string label;
    // 0 to 127.
    std::uint8_t value = 0;
    // The divisor of the relative behaviours.
    std::int8_t step = 0;
    knob_behaviour_kind behaviour = knob_behaviour_kind::absolute;
    midi_mappings::knob_display_mode display_mode = midi_mappings::knob_display_mode::unipolar_int;
};

// An empty entry: the template's control is not assigned.
struct parameter_page {
    std::array<std::optional<button_entry>, midi_mappings::controls_per_page> buttons;
    std::array<std::optional<knob_entry>, midi_mappings::controls_per_page> knobs;
};

class parameter_pages_model {
public:
    class observer {
    public:
        virtual ~observer() = default;
        virtual void model_changed(const parameter_pages_model& model) = 0;
        virtual void page_changed(const parameter_pages_model& model) { model_changed(model); }
        virtual void button_changed(const parameter_pages_model& model, std::uint8_t /*page*/,
                                    std::uint8_t /*button*/)
        {
            model_changed(model);
        }
        virtual void knob_changed(const parameter_pages_model& model, std::uint8_t /*page*/, std::uint8_t /*knob*/)
        {
            model_changed(model);
        }
    };

    std::string template_name;
    std::string image_data;
    bool hide_template_name = false;
    std::uint8_t current_page = 0;
    // Only the first `page_count` pages are valid.
    std::array<parameter_page, midi_mappings::max_pages> pages{};
    std::uint8_t page_count = 0;

    // The old observer is released.
    void set_observer(std::shared_ptr<observer> replacement) { observer_ = std::move(replacement); }
    // While suspended no observer is called.
    void suspend_notifications(bool suspended) { suspended_ = suspended; }

    void notify_model_changed() const
    {
        if (observer_ && !suspended_) {
            observer_->model_changed(*this);
        }
    }
    void notify_page_changed() const
    {
        if (observer_ && !suspended_) {
            observer_->page_changed(*this);
        }
    }
    void notify_button_changed(std::uint8_t page, std::uint8_t button) const
    {
        if (observer_ && !suspended_) {
            observer_->button_changed(*this, page, button);
        }
    }
    void notify_knob_changed(std::uint8_t page, std::uint8_t knob) const
    {
        if (observer_ && !suspended_) {
            observer_->knob_changed(*this, page, knob);
        }
    }

private:
    std::shared_ptr<observer> observer_;
    bool suspended_ = false;
};

}  // namespace vq::odr::renderer::pmx::midi
