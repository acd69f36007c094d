#pragma once

#include "device/accessibility/accessible_control.hpp"

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>

// The accessible controls of the keyboard in the order they were given, with
// an index by (control id, layer), and the defaults that the controls' owners
// set. Records never move while the model exists, so that the hub may keep
// pointers to them. Event thread.
namespace vq::odr::renderer {

class accessibility_control_model {
public:
    class observer {
    public:
        virtual ~observer() = default;
        virtual void control_data_changed(const accessible_control& control) = 0;
        // Also for a change of the type.
        virtual void control_state_changed(const accessible_control& control) = 0;
    };

    accessibility_control_model() = default;
    // A (control id, layer) met twice keeps its first record in the index.
    explicit accessibility_control_model(std::span<const accessible_control> controls);

    void set_observer(std::shared_ptr<observer> observer) { observer_ = std::move(observer); }

    const std::deque<accessible_control>& controls() const { return controls_; }
    // On the Shift layer a control without a record of its own is found on
    // the normal layer.
    accessible_control* find(std::uint32_t control_id, std::uint8_t layer);
    const accessible_control* find(std::uint32_t control_id, std::uint8_t layer) const;
    // Without that fallback.
    const accessible_control* find_default(std::uint32_t control_id, std::uint8_t layer) const;

    // An unknown control is logged; an equal value changes nothing. A change
    // ends the control's default state.
    void update_control_data(std::uint32_t control_id, std::uint8_t layer, std::string_view text);
    void update_control_state(std::uint32_t control_id, std::uint8_t layer, accessibility_control_state state);
    void update_control_type(std::uint32_t control_id, std::uint8_t layer, accessibility_control_type type);

    // Without layer fallback. The live control takes the default only while
    // it still shows its default.
    void set_control_default(std::uint32_t control_id, std::uint8_t layer, std::string_view text,
                             accessibility_control_state state, accessibility_control_type type);
    // Back to the default, or to an empty text without state when there is
    // none.
    void reset_to_default(std::uint32_t control_id, std::uint8_t layer);

private:
    using index = std::unordered_map<std::uint64_t, accessible_control*>;

    static std::uint64_t key(std::uint32_t control_id, std::uint8_t layer)
    {
        return static_cast<std::uint64_t>(control_id) << 8 | layer;
    }
    accessible_control* find_exact(std::uint32_t control_id, std::uint8_t layer) const;
    void notify_data(const accessible_control& control) const;
    void notify_state(const accessible_control& control) const;

    std::deque<accessible_control> controls_;
    index index_;
    std::deque<accessible_control> defaults_;
    index default_index_;
    std::shared_ptr<observer> observer_;
};

}  // namespace vq::odr::renderer
