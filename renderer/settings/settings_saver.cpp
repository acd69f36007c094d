/*
 * Holds the newest settings record in one slot under a mutex and writes it out when the timer
 * fires, on request or on destruction. A later change overwrites the waiting record, so a burst
 * ends in one write of its last state.
 */
#include "settings/settings_saver.hpp"

#include "settings/settings_files.hpp"

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::renderer {

using odr::pmx::settings::settings_model_data;

settings_saver::settings_saver() : timer_([this] { store(on_failure::retry); }) {}

settings_saver::~settings_saver()
{
    store(on_failure::give_up);
}

bool settings_saver::keep(const settings_model_data& settings)
{
    std::lock_guard lock(mutex_);
    // The comparison counts only while nothing waits: a change back to the stored state must still
    // replace a waiting record, or the outdated one would be written.
    if (!pending_ && stored_ == settings) {
        return false;  // the file holds it already
    }
    const bool was_empty = !pending_;
    pending_ = settings;
    return was_empty;
}

void settings_saver::remember_loaded(const settings_model_data& settings)
{
    std::lock_guard lock(mutex_);
    stored_ = settings;
}

void settings_saver::model_changed(const settings_model_data& settings)
{
    if (keep(settings)) {
        timer_.post_start();
    }
}

void settings_saver::usb_midi_2_changed(const settings_model_data& settings)
{
    // The result is not needed, as the store is asked for either way; with an empty slot it simply
    // returns.
    keep(settings);
    timer_.post_store_now();
}

void settings_saver::store_cached_settings_from_main_thread()
{
    store(on_failure::retry);
}

void settings_saver::store(on_failure failure)
{
    spdlog::trace("settings_saver::store_cached_settings_from_main_thread");
    std::optional<settings_model_data> record;
    {
        std::lock_guard lock(mutex_);
        // Taking the record out under the lock keeps the slow file write outside it, so
        // notifications are not held up.
        record = std::exchange(pending_, std::nullopt);
    }
    if (!record) {
        return;
    }
    if (!record->is_valid()) {
        spdlog::warn("settings_saver: the settings are not written: no template is named like the active one, "
                     "or a template has no page");
        return;
    }
    const bool written = settings_files::write_file(settings_files::user_data_path(), [&](codec::record_packer& packer) {
        odr::pmx::settings::pack_settings_model_data(packer, *record);
    });
    if (written) {
        retries_.succeeded();
        std::lock_guard lock(mutex_);
        stored_ = std::move(record);
        return;
    }
    if (failure == on_failure::give_up || !retries_.failed("UserData.msgpack")) {
        return;
    }
    // A newer record that arrived meanwhile replaces this one and has posted
    // its own start.
    bool put_back = false;
    {
        std::lock_guard lock(mutex_);
        if (!pending_) {
            pending_ = std::move(record);
            put_back = true;
        }
    }
    if (put_back) {
        timer_.post_start();
    }
}

}  // namespace vq::odr::renderer
