/*
 * Keeps a copy of each new table and counts its notes as set bits: a word of 0b1011 adds three to
 * the logged total.
 */
#include "app/application/logging_active_note_observer.hpp"

#include <spdlog/spdlog.h>

#include <bit>

namespace vq::odr::renderer {

void logging_active_note_observer::note_on_state_changed(const midi_note_on_state& state)
{
    notes_ = state;
    int sounding = 0;
    for (const auto& row : state.channels) {
        for (const std::uint32_t word : row) {
            sounding += std::popcount(word);
        }
    }
    spdlog::debug("logging_active_note_observer: {} notes sounding", sounding);
}

}  // namespace vq::odr::renderer
