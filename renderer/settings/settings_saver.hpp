#pragma once

#include "models/settings/settings_model.hpp"
#include "settings/store_timer.hpp"

#include <mutex>
#include <optional>

// Keeps /vq/registry/UserData.msgpack in step with the settings model. A
// notification (on the Event thread) only copies the record; the file is
// written on the GUI thread a second after the first change of a burst, or
// at once when the USB MIDI 2.0 switch changes. Built on the GUI thread.
namespace vq::odr::renderer {

class settings_saver final : public odr::pmx::settings::settings_model::observer {
public:
    settings_saver();
    // Writes what is still waiting.
    ~settings_saver() override;
    settings_saver(const settings_saver&) = delete;
    settings_saver& operator=(const settings_saver&) = delete;

    void model_changed(const odr::pmx::settings::settings_model_data& settings) override;
    void usb_midi_2_changed(const odr::pmx::settings::settings_model_data& settings) override;

    // Writes the waiting record, if any. GUI thread (or the destroying one).
    void store_cached_settings_from_main_thread();
    // What the file holds after loading: a notification of the same record
    // (the start-up announcement) writes nothing.
    void remember_loaded(const odr::pmx::settings::settings_model_data& settings);

private:
    enum class on_failure { retry, give_up };

    // True when the slot was empty before.
    bool keep(const odr::pmx::settings::settings_model_data& settings);
    void store(on_failure failure);

    std::mutex mutex_;
    std::optional<odr::pmx::settings::settings_model_data> pending_;
    std::optional<odr::pmx::settings::settings_model_data> stored_;
    write_retries retries_;
    store_timer timer_;  // last: gone before what its calls use
};

}  // namespace vq::odr::renderer
