/*
 * Turns Boost and standard error codes into log text through one template, which works because
 * both types offer the same boolean test, message() and value().
 */
#include "board/rpmsg/link_error_text.hpp"

#include <fmt/format.h>

namespace vq::stm32mp1 {
namespace {

template <class ErrorCode>
std::string error_text(const ErrorCode& error)
{
    if (!error) {
        return "Success";
    }
    return fmt::format("{} ({})", error.message(), error.value());
}

}  // namespace

std::string link_error_text(const boost::system::error_code& error)
{
    return error_text(error);
}

std::string link_error_text(const std::error_code& error)
{
    return error_text(error);
}

}  // namespace vq::stm32mp1
