#pragma once

#include "engines/models/fluxplay_engine_model.hpp"
#include "models/fluxplay/fluxplay_model.hpp"

#include <boost/container/small_vector.hpp>

#include <cstdint>
#include <memory>

// Whether the play-assist pages and controls act on the keyboard's own
// engines ("onboard") or on those of the focused host instance ("external").
// Only the preferred focus is kept across restarts: every start is onboard
// with no host model. Event thread only.
namespace vq::odr::models {

enum class play_assist_focus : std::uint32_t { onboard, external };

struct global_play_assist_data {
    play_assist_focus active_focus = play_assist_focus::onboard;
    // The user's choice; decides when both sides or neither have an engine on.
    play_assist_focus preferred_focus = play_assist_focus::external;
    // The Fluxplay model of the focused host instance, if any.
    std::shared_ptr<fluxplay_model> host_model;
};

class global_play_assist_model {
public:
    class observer {
    public:
        virtual ~observer() = default;
        virtual void model_changed(const global_play_assist_data& data) = 0;
    };

    explicit global_play_assist_model(std::shared_ptr<models::fluxplay_engine_model> engine_model);
    global_play_assist_model(const global_play_assist_model&) = delete;
    global_play_assist_model& operator=(const global_play_assist_model&) = delete;

    global_play_assist_data& data() { return data_; }
    const global_play_assist_data& data() const { return data_; }
    bool has_host_model() const { return hostModel_ != nullptr; }
    bool is_host_focused() const { return has_host_model() && data_.active_focus == play_assist_focus::external; }
    std::shared_ptr<models::fluxplay_engine_model> fluxplay_engine_model() const { return engineModel_; }

    // Works out the active focus from which side has an engine on; notifies
    // when it changes. The preferred focus stays.
    void update_focus();
    // Makes `focus` the active and the preferred focus and notifies; nothing
    // when it is the active focus already.
    void set_focus(play_assist_focus focus);
    // Attaches the host instance's model (or none) and always notifies. The
    // focus stays; call update_focus when it shall follow.
    void set_host_fluxplay_model(std::shared_ptr<fluxplay_model> model);

    // An observer already added is ignored.
    void add_observer(std::shared_ptr<observer> observer);
    // Removes every entry of the observer.
    void remove_observer(const std::shared_ptr<observer>& observer);
    // Tells the observers present when it starts, also those that one of
    // them removes meanwhile.
    void notify_model_changed() const;

private:
    global_play_assist_data data_;
    boost::container::small_vector<std::shared_ptr<observer>, 4> observers_;
    const std::shared_ptr<models::fluxplay_engine_model> engineModel_;
    std::shared_ptr<fluxplay_model> hostModel_;
};

}  // namespace vq::odr::models
