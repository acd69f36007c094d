/*
 * Opens the boot loader's environment through libubootenv and hands it out as a session that owns
 * the library's context. Opening runs initialize, read config and open in that order; a step that
 * fails releases what was set up before it and gives null. uboot_env chooses between this storage
 * and an installed one through one atomic pointer.
 */
#include "board/bootenv/uboot_env_storage.hpp"

#include "vqcore/board_root.hpp"
#include "base/util/error_text.hpp"

#include <libuboot.h>

#include <spdlog/spdlog.h>

#include <atomic>
#include <string_view>

namespace vq::stm32mp1 {
namespace {

std::string_view error_text(int result)
{
    // The library's results are negative error numbers, so -2 is looked up as errno 2, ENOENT.
    return util::errno_text(-result);
}

// Owns a context that is already open. Copying is deleted because two owners would close and free
// the same context twice.
class libubootenv_session final : public uboot_env_session {
public:
    explicit libubootenv_session(uboot_ctx* context) : context_(context) {}
    ~libubootenv_session() override
    {
        // Closing comes first, as libuboot_exit frees the context that libuboot_close still needs.
        libuboot_close(context_);
        libuboot_exit(context_);
    }
    libubootenv_session(const libubootenv_session&) = delete;
    libubootenv_session& operator=(const libubootenv_session&) = delete;

    int set(const char* key, const char* value) override { return libuboot_set_env(context_, key, value); }
    int store() override { return libuboot_env_store(context_); }

private:
    uboot_ctx* context_;
};

class libubootenv_storage final : public uboot_env_storage {
public:
    std::unique_ptr<uboot_env_session> open() override
    {
        uboot_ctx* context = nullptr;
        if (const int result = libuboot_initialize(&context, nullptr); result != 0) {
            spdlog::error("libuboot_initialize failed: {}", error_text(result));
            return nullptr;
        }
        const auto config = os::board_path("/etc/fw_env.config");
        if (const int result = libuboot_read_config(context, config.c_str()); result != 0) {
            spdlog::error("libuboot_read_config failed: {}", error_text(result));
            // Nothing is open yet, so the context is only freed here, not closed.
            libuboot_exit(context);
            return nullptr;
        }
        if (const int result = libuboot_open(context); result != 0) {
            spdlog::info("libuboot_open failed: {}", error_text(result));
            // A failed open keeps the library's lock file locked until the
            // environment is closed; without this every later call would hang.
            libuboot_close(context);
            libuboot_exit(context);
            return nullptr;
        }
        return std::make_unique<libubootenv_session>(context);
    }
};

std::atomic<uboot_env_storage*>& installed()
{
    static std::atomic<uboot_env_storage*> storage{nullptr};
    return storage;
}

}  // namespace

uboot_env_storage& uboot_env()
{
    static libubootenv_storage libubootenv;
    // Acquire pairs with the release in install_uboot_env_storage, so a thread that sees the
    // pointer also sees the storage fully built. The pointer is not owned: the storage must
    // outlive its use.
    uboot_env_storage* storage = installed().load(std::memory_order_acquire);
    return storage != nullptr ? *storage : libubootenv;
}

void detail::install_uboot_env_storage(uboot_env_storage* storage)
{
    installed().store(storage, std::memory_order_release);
}

}  // namespace vq::stm32mp1
