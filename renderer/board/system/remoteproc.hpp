#pragma once

// Starting and stopping the Cortex-M4 coprocessor through the kernel's
// remoteproc interface. Failures are logged; the caller goes on.
namespace vq::stm32mp1 {

void start_coprocessor();
void stop_coprocessor();

}  // namespace vq::stm32mp1
