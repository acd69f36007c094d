#include "device/agent/deadline_timer.hpp"

#include <utility>

namespace vq::odr::renderer {

void steady_deadline_timer::start(duration after, std::function<void()> expired)
{
    timer_.expires_after(after);
    timer_.async_wait([expired = std::move(expired)](const boost::system::error_code& error) {
        if (!error) {
            expired();
        }
    });
}

}  // namespace vq::odr::renderer
