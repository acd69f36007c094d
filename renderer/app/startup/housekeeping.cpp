#include "app/startup/housekeeping.hpp"

#include "board/bootenv/uboot_environment.hpp"
#include "board/files/file_helpers.hpp"

#include <QRunnable>
#include <QThreadPool>

namespace vq::odr::renderer {

void housekeepingTimeout()
{
    QThreadPool::globalInstance()->start(QRunnable::create(runHousekeeping), 0);
}

void runHousekeeping()
{
    vq::stm32mp1::uboot_reset_boot_counter();
    vq::stm32mp1::enable_swap();
}

}  // namespace vq::odr::renderer
