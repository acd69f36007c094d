#include "base/util/error_text.hpp"

#include <string.h>

namespace vq::util {

std::string_view errno_text(int error)
{
    const char* text = ::strerrordesc_np(error);
    return text != nullptr ? std::string_view(text) : std::string_view("unknown error");
}

std::string error_code_text(const std::error_code& code)
{
    return std::string(code.category().name()) + ":" + std::to_string(code.value());
}

}  // namespace vq::util
