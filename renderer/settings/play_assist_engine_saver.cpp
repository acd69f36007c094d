#include "settings/play_assist_engine_saver.hpp"

#include "settings/play_assist_files.hpp"
#include "settings/settings_files.hpp"

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::renderer {

using models::fluxplay_engine_model_data;
using models::play_assist_focus;

play_assist_engine_saver::play_assist_engine_saver() : timer_([this] { store(on_failure::retry); }) {}

play_assist_engine_saver::~play_assist_engine_saver()
{
    store(on_failure::give_up);
}

void play_assist_engine_saver::remember_loaded(const fluxplay_engine_model_data& data)
{
    std::lock_guard lock(mutex_);
    last_engine_data_ = data;
}

void play_assist_engine_saver::model_changed(const fluxplay_engine_model_data& data)
{
    bool nothing_was_pending = false;
    {
        std::lock_guard lock(mutex_);
        last_engine_data_ = data;
        if (pending_engine_data_) {
            *pending_engine_data_ = data;
            return;
        }
        nothing_was_pending = !pending_preferred_focus_;
        pending_engine_data_ = data;
    }
    if (nothing_was_pending) {
        timer_.post_start();
    }
}

void play_assist_engine_saver::midi_configuration_changed(const fluxplay_engine_model_data& data)
{
    {
        std::lock_guard lock(mutex_);
        if (last_engine_data_ && same_stored_midi_configuration(last_engine_data_->midi_configuration,
                                                                data.midi_configuration)) {
            // The tempo is not kept: remember it so that a later whole
            // record carries it, and write nothing now.
            last_engine_data_ = data;
            if (pending_engine_data_) {
                pending_engine_data_->midi_configuration = data.midi_configuration;
            }
            return;
        }
    }
    model_changed(data);
}

void play_assist_engine_saver::model_changed(const models::global_play_assist_data& data)
{
    const play_assist_focus preferred = data.preferred_focus;
    if (last_seen_preferred_focus_ == preferred) {
        return;
    }
    last_seen_preferred_focus_ = preferred;
    bool nothing_was_pending = false;
    {
        std::lock_guard lock(mutex_);
        nothing_was_pending = !pending_engine_data_ && !pending_preferred_focus_;
        pending_preferred_focus_ = preferred;
    }
    if (nothing_was_pending) {
        timer_.post_start();
    }
}

void play_assist_engine_saver::store_play_assist_settings()
{
    store(on_failure::retry);
}

void play_assist_engine_saver::store(on_failure failure)
{
    spdlog::trace("play_assist_engine_saver::store_play_assist_settings");
    store_engine_data(failure);
    store_preferred_focus(failure);
}

void play_assist_engine_saver::store_engine_data(on_failure failure)
{
    store_slot(pending_engine_data_, engine_retries_, failure, settings_files::play_assist_data_path(),
               "PlayAssistData.msgpack",
               [](codec::record_packer& packer, const fluxplay_engine_model_data& data) {
                   pack_play_assist_data(packer, data);
               });
}

void play_assist_engine_saver::store_preferred_focus(on_failure failure)
{
    store_slot(pending_preferred_focus_, focus_retries_, failure, settings_files::global_play_assist_path(),
               "GlobalPlayAssistModelData.msgpack",
               [](codec::record_packer& packer, play_assist_focus preferred) {
                   pack_global_play_assist_focus(packer, preferred);
               });
}

template <class Value, class Pack>
void play_assist_engine_saver::store_slot(std::optional<Value>& slot, write_retries& retries, on_failure failure,
                                          const std::string& path, std::string_view file, Pack pack)
{
    std::optional<Value> value;
    {
        std::lock_guard lock(mutex_);
        value = std::exchange(slot, std::nullopt);
    }
    if (!value) {
        return;
    }
    if (settings_files::write_file(path, [&](codec::record_packer& packer) { pack(packer, *value); })) {
        retries.succeeded();
    } else if (failure == on_failure::retry && retries.failed(file)) {
        retry(slot, std::move(*value));
    }
}

template <class Value>
void play_assist_engine_saver::retry(std::optional<Value>& slot, Value value)
{
    {
        std::lock_guard lock(mutex_);
        if (slot) {
            return;  // a newer value waits, with its timer start posted
        }
        slot = std::move(value);
    }
    timer_.post_start();
}

}  // namespace vq::odr::renderer
