#include "base/os/testing/board_test.hpp"

#include "base/os/system_calls.hpp"
#include "vqcore/board_root.hpp"

#include <cstdlib>
#include <string>

namespace vq::os::testing {

void board_test::SetUp()
{
    auto& environment = board_environment::instance();
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ASSERT_FALSE(board_root().empty()) << "board tests run only below a board root";
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    ASSERT_EQ(path.rfind(environment.fake_bin().string() + ":", 0), 0U)
        << "board tests run only with the fake board programs first on PATH";
    ASSERT_EQ(&sys(), &environment.calls()) << "board tests run only on the recording system calls";
    environment.reset();
}

}  // namespace vq::os::testing
