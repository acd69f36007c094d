#include "app/startup/firmware_startup.hpp"

#include "app/startup/global_thread_pool.hpp"
#include "board/system/remoteproc.hpp"
#include "board/updates/firmware_updates.hpp"

#include <QRunnable>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <exception>
#include <stdexcept>
#include <utility>

namespace vq::odr::renderer {
namespace {

template <class Function>
void startOnGlobalThreadPool(Function function)
{
    global_thread_pool().start(QRunnable::create(std::move(function)), 0);
}

}  // namespace

startup_future chooseStartPath(vq::stm32mp1::firmware_update_flags flags)
{
    if (flags.coprocessor || flags.boot_image) {
        spdlog::info("main: start path: firmware update (coprocessor firmware: {}, boot image: {})", flags.coprocessor,
                     flags.boot_image);
        auto done = std::make_shared<std::promise<void>>();
        startup_future updates{done->get_future()};
        startOnGlobalThreadPool([flags, done] { runFirmwareUpdates(flags, done); });
        return updates;
    }
    spdlog::info("main: start path: normal");
    return startFirmwareAndLoadFactorySettingsData();
}

void runFirmwareUpdates(vq::stm32mp1::firmware_update_flags flags, std::shared_ptr<std::promise<void>> done)
{
    try {
        vq::stm32mp1::run_firmware_updates(flags);
        // A successful update records the installed version; what still
        // differs has failed and is tried again at the next start.
        const auto left = vq::stm32mp1::check_firmware_versions();
        if ((flags.coprocessor && left.coprocessor) || (flags.boot_image && left.boot_image)) {
            throw std::runtime_error(fmt::format("firmware update incomplete (coprocessor firmware: {}, boot image: {})",
                                                 flags.coprocessor && left.coprocessor,
                                                 flags.boot_image && left.boot_image));
        }
        done->set_value();
    } catch (...) {
        done->set_exception(std::current_exception());
    }
}

std::future<vq::stm32mp1::factory_data> startFirmwareAndLoadFactorySettingsData()
{
    auto block = std::make_shared<std::promise<vq::stm32mp1::factory_data>>();
    auto blockFuture = block->get_future();
    startOnGlobalThreadPool([block] { loadFactorySettings(block); });
    return std::async(std::launch::async, [blockFuture = std::move(blockFuture)]() mutable {
        vq::stm32mp1::start_coprocessor();
        spdlog::info("startFirmwareAndLoadFactorySettingsData: coprocessor started");
        return blockFuture.get();
    });
}

void loadFactorySettings(std::shared_ptr<std::promise<vq::stm32mp1::factory_data>> block)
{
    try {
        auto data = vq::stm32mp1::loadFirmware(vq::stm32mp1::factory_partition_path().c_str());
        if (!data) {
            spdlog::warn("Cannot load factory settings. Falling back to empty block");
            data.emplace();
        }
        block->set_value(*data);
    } catch (...) {
        block->set_exception(std::current_exception());
    }
}

}  // namespace vq::odr::renderer
