#pragma once

#include <boost/system/error_code.hpp>

#include <string>
#include <system_error>

namespace vq::stm32mp1 {

// An error code as the coprocessor link logs it: its message and number
// ("Resource temporarily unavailable (11)"), or "Success" when it holds no error.
std::string link_error_text(const boost::system::error_code& error);
std::string link_error_text(const std::error_code& error);

}  // namespace vq::stm32mp1
