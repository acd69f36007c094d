#include "board/files/application_data_paths.hpp"

#include "vqcore/board_root.hpp"

namespace vq::stm32mp1 {

std::string first_handshake_flag_path()
{
    return os::board_path("/vq/first_handshake_handled");
}

std::string shared_cache_path()
{
    return os::board_path("/vq/shared/cache/");
}

std::string crashlogs_path()
{
    return os::board_path("/vq/crashlogs/");
}

std::string datatracking_path()
{
    return os::board_path("/vq/datatracking/");
}

}  // namespace vq::stm32mp1
