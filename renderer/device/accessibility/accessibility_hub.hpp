#pragma once

#include "device/accessibility/accessibility_control_model.hpp"
#include "device/accessibility/accessibility_event_sender.hpp"
#include "device/actions/client_action.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

// The device's centre for the screen reader on the computer: the keyboard's
// zones, its accessible controls and the map from client action keys to
// controls (handed over once at start-up), the connection the host reports,
// the user's accessibility switch, the Shift layer and the speech logic:
// which press is spoken at once, which waits for the control's new data, and
// which is spoken again after a quick change. Only while enabled and
// connected does the screen reader receive the description; a connection
// replays all of it. Set up on the main thread, then Event thread only: the
// hub records the Event thread as its owner when asked on it, and from then
// on a call of its operations from another thread is logged and handled all
// the same.
namespace vq::odr::renderer {

class accessibility_hub {
public:
    using clock_function = std::function<std::chrono::steady_clock::time_point()>;
    using key_map = std::unordered_map<client_action_key, control_address>;

    explicit accessibility_hub(accessibility_event_sender::send_function send,
                               clock_function clock = std::chrono::steady_clock::now);
    ~accessibility_hub();
    accessibility_hub(const accessibility_hub&) = delete;
    accessibility_hub& operator=(const accessibility_hub&) = delete;

    // Set-up, once, in this order; each drops what it replaces.
    void set_zones(std::vector<accessible_zone> zones);
    void set_controls(accessibility_control_model model);
    void set_key_map(key_map map);

    // Records the calling thread as the owner; the start-up asks on the
    // Event thread.
    void record_owning_thread();
    // No thread until one is recorded.
    std::thread::id owning_thread() const { return owner_.load(std::memory_order_relaxed); }

    const std::vector<accessible_zone>& zones() const { return zones_; }
    const accessibility_control_model& controls() const { return model_; }

    bool is_enabled() const { return enabled_; }
    // Enabled and the screen reader connected.
    bool is_active() const { return enabled_ && sender_.connected(); }
    protocol::accessibility_status status() const { return {sender_.connected()}; }
    std::uint8_t layer() const { return layer_; }
    std::optional<control_address> control_id_for_key(client_action_key key) const;
    // On the current layer, or the normal one.
    std::optional<accessibility_control_type> control_type(std::uint32_t control_id) const;

    // The user's switch: off disconnects the screen reader, on asks it to
    // connect.
    void set_enabled(bool enabled);
    // From the host.
    void set_status(protocol::accessibility_status status);
    void set_shift_pressed(bool pressed);

    // An unknown key changes nothing.
    void update_control_data(client_action_key key, std::string_view text);
    void update_control_data(std::uint32_t control_id, std::uint8_t layer, std::string_view text);
    void update_control_type(std::uint32_t control_id, std::uint8_t layer, accessibility_control_type type);
    void update_control_state(std::uint32_t control_id, std::uint8_t layer, accessibility_control_state state);
    // A state from outside: a disable of a control whose press waits to be
    // spoken is applied after its speech.
    void apply_control_state(std::uint8_t layer, std::uint32_t control_id, accessibility_control_state state);
    void set_control_default(client_action_key key, std::string_view text, accessibility_control_state state,
                             accessibility_control_type type);
    void reset_control_to_default(std::uint32_t control_id, std::uint8_t layer);

    // The control was operated: spoken now or once its data arrive, by type.
    void handle_button_event(std::uint32_t control_id);
    // The control's data are up to date: spoken when its press waits, or
    // again when it was spoken less than 100 ms ago.
    void speak_control(std::uint32_t control_id);
    // Spoken now, or once the screen reader is there.
    void request_speech(std::uint32_t control_id);
    void cancel_speech_request(std::uint32_t control_id);

private:
    class control_model_observer;

    // Once an owner is recorded, a call from elsewhere is logged.
    void check_thread(const std::source_location& where = std::source_location::current()) const;
    void send_control_state(const accessible_control& control);
    void send_description();
    accessible_control* find(std::uint32_t control_id);
    accessible_control* pending_control(std::uint32_t control_id) const;
    void speak_pending(accessible_control& control);
    void respeak_last();

    std::atomic<std::thread::id> owner_;
    accessibility_event_sender sender_;
    clock_function clock_;
    std::shared_ptr<control_model_observer> model_observer_;
    accessibility_control_model model_;
    key_map keys_;
    std::vector<accessible_zone> zones_;
    std::uint8_t layer_ = normal_layer;
    bool enabled_ = false;
    // Records of the model, which never move.
    std::vector<accessible_control*> pending_;
    std::vector<std::uint32_t> deferred_disables_;
    struct spoken {
        std::uint32_t control_id = 0;
        std::chrono::steady_clock::time_point time;
    };
    std::optional<spoken> last_spoken_;
    accessibility_control_state saved_state_ = accessibility_control_state::no_state;
    bool restore_saved_state_ = false;
    std::optional<std::uint32_t> speech_request_;
};

}  // namespace vq::odr::renderer
