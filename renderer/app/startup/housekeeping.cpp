#include "app/startup/housekeeping.hpp"

#include "app/startup/global_thread_pool.hpp"
#include "board/bootenv/uboot_environment.hpp"
#include "board/files/file_helpers.hpp"

#include <QRunnable>

namespace vq::odr::renderer {

void housekeepingTimeout()
{
    global_thread_pool().start(QRunnable::create(runHousekeeping), 0);
}

void runHousekeeping()
{
    vq::stm32mp1::uboot_reset_boot_counter();
    vq::stm32mp1::enable_swap();
}

}  // namespace vq::odr::renderer
