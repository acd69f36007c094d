#pragma once

#include "engines/models/fluxplay_engine_model.hpp"
#include "engines/models/global_play_assist_model.hpp"
#include "settings/store_timer.hpp"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// Keeps PlayAssistData.msgpack (the on-device engines' record) and
// GlobalPlayAssistModelData.msgpack (the preferred play-assist focus) in step
// with their models. Notifications (on the Event thread) only copy; both files
// are written on the GUI thread a second after the first change of a burst,
// the engine file first. Built on the GUI thread.
namespace vq::odr::renderer {

class play_assist_engine_saver final : public models::fluxplay_engine_model::observer,
                                       public models::global_play_assist_model::observer {
public:
    play_assist_engine_saver();
    // Writes what is still waiting.
    ~play_assist_engine_saver() override;
    play_assist_engine_saver(const play_assist_engine_saver&) = delete;
    play_assist_engine_saver& operator=(const play_assist_engine_saver&) = delete;

    // The engine record as loaded, before the saver is registered: a MIDI
    // configuration notification that changes nothing the file keeps (the
    // tempo alone) is compared with it and writes nothing.
    void remember_loaded(const models::fluxplay_engine_model_data& data);

    // Every part notification but the MIDI configuration's forwards here.
    void model_changed(const models::fluxplay_engine_model_data& data) override;
    void midi_configuration_changed(const models::fluxplay_engine_model_data& data) override;
    // Writes the preferred focus when it differs from the last one heard.
    void model_changed(const models::global_play_assist_data& data) override;

    // Writes what is waiting, the engine file first. GUI thread (or the
    // destroying one).
    void store_play_assist_settings();

private:
    enum class on_failure { retry, give_up };

    void store(on_failure failure);
    void store_engine_data(on_failure failure);
    void store_preferred_focus(on_failure failure);
    // Writes and empties one slot.
    template <class Value, class Pack>
    void store_slot(std::optional<Value>& slot, write_retries& retries, on_failure failure, const std::string& path,
                    std::string_view file, Pack pack);
    // After a failed write: puts the value back unless a newer one waits.
    template <class Value>
    void retry(std::optional<Value>& slot, Value value);

    std::mutex mutex_;
    std::optional<models::fluxplay_engine_model_data> pending_engine_data_;
    std::optional<models::play_assist_focus> pending_preferred_focus_;
    // What the engine file holds or is about to hold; guarded by the mutex.
    std::optional<models::fluxplay_engine_model_data> last_engine_data_;
    // Only the thread that changes the global model uses it.
    std::optional<models::play_assist_focus> last_seen_preferred_focus_;
    write_retries engine_retries_;
    write_retries focus_retries_;
    store_timer timer_;  // last: gone before what its calls use
};

}  // namespace vq::odr::renderer
