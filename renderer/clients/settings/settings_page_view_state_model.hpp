#pragma once

#include <cstdint>

// What the settings page shows: its tab and its open dialogs. Event thread.
namespace vq::odr::renderer {

enum class settings_tab : std::uint8_t {
    hardware = 0,
    keybed = 1,
    access_midi_template = 2,
    general = 3,
    usage_data = 4,
    license = 5,
};

struct settings_page_view_state_model {
    settings_tab tab = settings_tab::hardware;
    bool restart_dialog_open = false;
    bool reset_dialog_open = false;
    bool experimental_dialog_open = false;
};

}  // namespace vq::odr::renderer
