/*
 * Clears and counts one bitset per channel, so a note held on two channels adds two to size().
 */
#include "engines/arpeggiator/held_note_table.hpp"

namespace vq::odr::renderer {

void held_note_table::clear()
{
    for (auto& notes : channels_) {
        notes.reset();
    }
}

std::size_t held_note_table::size() const
{
    std::size_t count = 0;
    for (const auto& notes : channels_) {
        count += notes.count();
    }
    return count;
}

}  // namespace vq::odr::renderer
