#include "toollua/system_module.hpp"

#include "kestrel2/timestamp.hpp"
#include "toollua/number_converters.hpp"

#include <cerrno>
#include <ctime>

namespace toollua {

void sleepMilliseconds(std::uint32_t ms)
{
    timespec remaining{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR) {
    }
}

void registerSystemModule(lua_State* L)
{
    luabind::module(L, "system")[(luabind::def("sleep", &sleepMilliseconds),
                                  luabind::def("now", &VQ::Kestrel2::Timestamp::now))];
}

}  // namespace toollua
