#pragma once

#include "board/factory/factory_data.hpp"
#include "board/versions/version_files.hpp"

#include <future>
#include <memory>
#include <variant>

// The two roads into the renderer: with the coprocessor firmware and the
// boot-image package up to date the coprocessor starts while the factory
// block is read; otherwise the updates run first, behind the update screen.
namespace vq::odr::renderer {

// What main hands the application: the factory block on its way (normal
// start), or the end of the updates (update start).
using startup_future = std::variant<std::future<vq::stm32mp1::factory_data>, std::future<void>>;

// The start path for the update flags: the updates as one task on the global
// thread pool, or the coprocessor start and the factory-data read.
startup_future chooseStartPath(vq::stm32mp1::firmware_update_flags flags);

// Runs the flagged updates (boot image first) and fulfils `done`. An update
// that throws, or one that did not record its version, stores an error in
// `done`. Pool thread.
void runFirmwareUpdates(vq::stm32mp1::firmware_update_flags flags, std::shared_ptr<std::promise<void>> done);

// Starts the coprocessor and reads the factory block at the same time;
// returns at once with the block's future.
std::future<vq::stm32mp1::factory_data> startFirmwareAndLoadFactorySettingsData();

// Reads the factory block, 512 zero bytes when the partition cannot be read,
// into `block`. Pool thread.
void loadFactorySettings(std::shared_ptr<std::promise<vq::stm32mp1::factory_data>> block);

}  // namespace vq::odr::renderer
