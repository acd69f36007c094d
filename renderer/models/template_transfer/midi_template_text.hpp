#pragma once

#include "models/midi_mappings/midi_template.hpp"

#include <string>
#include <vector>

// MIDI templates as the log shows them: several lines per template, its key
// zones, pages with every knob and button, wheels, touch strip and pedals.
// A template's picture shows as its length only, so that no byte that came
// from the host reaches the log. For people reading the log; nothing parses
// it.
namespace vq::odr::midi_mappings {

std::string midi_template_page_text(const midi_template_page& page);
std::string midi_template_keyzone_text(const midi_template_keyzone& zone);
std::string midi_template_text(const midi_template& shown);
// "midi_template_transfer_data(midi_templates: [...])" with each template's
// index and text.
std::string midi_template_list_text(const std::vector<midi_template>& templates);

}  // namespace vq::odr::midi_mappings
