#pragma once

#include "engines/models/fluxplay_engine_model_data.hpp"
#include "models/observers/observer_storage.hpp"

#include <memory>

// The shared settings of the keyboard's own play engines. The model has no
// setters: a writer changes the record from data() and then calls the
// notification of the part it changed (notify_model_changed after loading,
// resetting or changing several parts). Observers run synchronously, in the
// order they were added. Event thread only.
namespace vq::odr::models {

class fluxplay_engine_model {
public:
    // The part notifications reach model_changed unless overridden.
    class observer {
    public:
        virtual ~observer() = default;
        virtual void model_changed(const fluxplay_engine_model_data& data) = 0;
        virtual void scale_changed(const fluxplay_engine_model_data& data) { model_changed(data); }
        virtual void arpeggiator_changed(const fluxplay_engine_model_data& data) { model_changed(data); }
        virtual void midi_configuration_changed(const fluxplay_engine_model_data& data) { model_changed(data); }
        virtual void focus_changed(const fluxplay_engine_model_data& data) { model_changed(data); }
    };

    // The program keeps seven: the settings saver, the client manager's two
    // (the engines' controller among them), the screen's three and the
    // play-assist page's while it has the focus.
    static constexpr std::size_t max_observers = 8;

    fluxplay_engine_model() = default;
    fluxplay_engine_model(const fluxplay_engine_model&) = delete;
    fluxplay_engine_model& operator=(const fluxplay_engine_model&) = delete;

    fluxplay_engine_model_data& data() { return data_; }
    const fluxplay_engine_model_data& data() const { return data_; }

    // An observer already added is ignored. A seventh throws the list's
    // allocation error and leaves the list as it was.
    void add_observer(std::shared_ptr<observer> observer);
    // Removes every entry of the observer.
    void remove_observer(const std::shared_ptr<observer>& observer) { observers_.remove(observer); }

    // An observer that throws stops the notification: the ones after it do
    // not hear of this change.
    void notify_model_changed() const { observers_.notify(&observer::model_changed, data_); }
    void notify_scale_changed() const { observers_.notify(&observer::scale_changed, data_); }
    void notify_arpeggiator_changed() const { observers_.notify(&observer::arpeggiator_changed, data_); }
    void notify_midi_configuration_changed() const
    {
        observers_.notify(&observer::midi_configuration_changed, data_);
    }
    void notify_focus_changed() const { observers_.notify(&observer::focus_changed, data_); }

private:
    fluxplay_engine_model_data data_;
    observer_list<observer, max_observers> observers_;
};

}  // namespace vq::odr::models
