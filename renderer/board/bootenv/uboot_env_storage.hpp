#pragma once

#include <memory>

// Where the boot loader's environment is kept. The real side
// (uboot_env_storage_libubootenv.cpp) reads and writes it through libubootenv,
// configured by the board path of /etc/fw_env.config. The stand-in side
// (uboot_env_stand_in.hpp) keeps it as "key=value" lines in a file below the
// board root and never touches the machine's /var/lock, where libubootenv
// keeps its lock file.
//
// Callers: uboot_set_environment_key on the Event thread,
// uboot_reset_boot_counter on a thread of the global thread pool,
// uboot_write_environment on the Event thread or the main thread. Each call
// opens a session, uses it on its own thread and closes it before it returns.
namespace vq::stm32mp1 {

// One open environment: its keys are read when it opens, changed in memory by
// set and written back by store. While it is open, every other opener, in
// this process or another, waits; destroying it closes it.
class uboot_env_session {
public:
    virtual ~uboot_env_session() = default;

    // Gives `key` the value `value`: 0, or a negative error number.
    virtual int set(const char* key, const char* value) = 0;
    // Writes the keys back: 0, or a negative error number.
    virtual int store() = 0;
};

class uboot_env_storage {
public:
    virtual ~uboot_env_storage() = default;

    // Opens the environment, waiting while another session has it open; null
    // after logging why when there is none or it cannot be read. Any thread.
    virtual std::unique_ptr<uboot_env_session> open() = 0;
};

// The process-wide storage: libubootenv unless the stand-in is installed.
uboot_env_storage& uboot_env();

namespace detail {
// Installs another storage; nullptr restores libubootenv. Only the stand-in calls this.
void install_uboot_env_storage(uboot_env_storage* storage);
}  // namespace detail

}  // namespace vq::stm32mp1
