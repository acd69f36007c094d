#include "base/util/environment.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace vq::util {
namespace {

// Sorted in byte order for the binary search.
constexpr std::array<std::string_view, 7> accepted_flag_texts{"1", "ON", "TRUE", "Y", "on", "true", "y"};
static_assert(std::ranges::is_sorted(accepted_flag_texts));

}  // namespace

bool getenv_flag(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && std::ranges::binary_search(accepted_flag_texts, std::string_view(value));
}

const char* getenv(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : fallback;
}

}  // namespace vq::util
