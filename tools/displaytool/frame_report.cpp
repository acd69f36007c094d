/*
 * Prints the duration of a run of frames, with the rate only when the clock advanced, which also
 * keeps the division from zero.
 */
#include "displaytool/frame_report.hpp"

#include <ostream>

namespace displaytool {

void frameReport(std::ostream& out, std::uint32_t frames, VQ::Kestrel2::Timestamp elapsed)
{
    out << frames << " frames took " << elapsed.asString(VQ::Kestrel2::Timestamp::eFormatHoursMinutesSeconds, 3);
    if (elapsed.value > 0)
        out << " (" << frames / elapsed.asSeconds() << " frames per second)\n";
    else
        out << " (no measurable time)\n";
}

}  // namespace displaytool
