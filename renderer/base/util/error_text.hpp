#pragma once

#include <string>
#include <string_view>
#include <system_error>

// How the renderer's log messages print errors.
namespace vq::util {

// The system's text for an error number, or "unknown error" when it has none.
std::string_view errno_text(int error);

// An error code as its category name, a colon and its value ("generic:2").
std::string error_code_text(const std::error_code& code);

}  // namespace vq::util
