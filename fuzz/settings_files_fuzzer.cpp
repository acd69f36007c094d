// Feeds arbitrary bytes as each of the settings files below /vq/registry/ to
// the loaders that read them at start: the user settings, the pedal
// calibrations and the two play-assist files. Every load must end with a
// record the renderer can use (a valid user record, four pedal entries, a
// current shortcut and chord position in range, input note group 4, a
// destination group that fits a packet's group field); an
// escaping exception and every sanitizer report is a finding.

#include "fuzz_board_root.hpp"
#include "fuzz_logging.hpp"
#include "unsynced_system_calls.hpp"
#include "models/settings/settings_model_data.hpp"
#include "settings/pedal_calibration.hpp"
#include "settings/play_assist_files.hpp"
#include "settings/settings_files.hpp"
#include "settings/user_settings_file.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace vq::odr;

class factory_defaults final : public renderer::AbstractDeviceSpecificSettings {
public:
    pmx::settings::settings_model_data default_settings() const override
    {
        return pmx::settings::make_default_settings_model_data();
    }
    vq::symbol pedal_symbol(std::uint32_t) const override { return {}; }
    std::optional<std::uint8_t> pedal_index(vq::symbol) const override { return std::nullopt; }
    std::uint8_t pedal_count() const override { return 4; }
};

void write(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vq::fuzz::format_logs_into_nothing();
    vq::fuzz::use_own_memory_board_root("settings_files_board", "vq/registry");
    // A broken user file is kept aside with a durable write for nearly every input.
    vq::fuzz::skip_fsync();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using renderer::settings_files::global_play_assist_path;
    using renderer::settings_files::pedal_calibration_path;
    using renderer::settings_files::play_assist_data_path;
    using renderer::settings_files::user_data_path;
    for (const std::string& path :
         {user_data_path(), pedal_calibration_path(), play_assist_data_path(), global_play_assist_path()}) {
        write(path, data, size);
    }

    pmx::settings::settings_model_data settings;
    static const factory_defaults device;
    renderer::load_user_settings(settings, device);
    if (!settings.is_valid()) {
        __builtin_trap();
    }

    if (renderer::load_pedal_calibrations(4).size() != 4) {
        __builtin_trap();
    }

    models::fluxplay_engine_model_data engines;
    renderer::load_play_assist_data(engines);
    const auto& arpeggiator = engines.arpeggiator_model;
    if (arpeggiator.current_shortcut >= arpeggiator.shortcuts.size() || engines.scale_model.position < -8 ||
        engines.scale_model.position > 8 || engines.midi_configuration.input_note_group != 4 ||
        engines.midi_configuration.destination_group > 15) {
        __builtin_trap();
    }

    models::global_play_assist_data focus;
    renderer::load_global_play_assist_focus(focus);
    return 0;
}
