#pragma once

#include "board/bootenv/uboot_env_storage.hpp"

#include <map>
#include <mutex>
#include <string>

// The stand-in side of the boot loader's environment: while an object lives
// it is the process-wide storage and keeps the environment as "key=value"
// lines in the board file /boot/uboot-env.txt. Without that file there is no
// environment. A session holds the object's lock from open to close. Keys
// that are empty or hold '=' or a line break, and values that hold a line
// break, are refused with -EINVAL: the file could not hold them.
namespace vq::stm32mp1::testing {

class uboot_env_stand_in final : public uboot_env_storage {
public:
    using keys_type = std::map<std::string, std::string>;

    static constexpr const char* board_file = "/boot/uboot-env.txt";

    uboot_env_stand_in();
    ~uboot_env_stand_in() override;
    uboot_env_stand_in(const uboot_env_stand_in&) = delete;
    uboot_env_stand_in& operator=(const uboot_env_stand_in&) = delete;

    // Writes an environment that holds `keys`, replacing any other.
    static void write(const keys_type& keys);
    // The stored keys; none when there is no environment. Throws when the
    // file is not made of "key=value" lines.
    static keys_type keys();

    std::unique_ptr<uboot_env_session> open() override;

private:
    std::mutex mutex_;
};

}  // namespace vq::stm32mp1::testing
