/*
 * Builds the paths of the settings files and turns their bytes into msgpack values and back.
 * Loaders and savers take their paths from here, so both sides of a file use the same one.
 */
#include "settings/settings_files.hpp"

#include "base/msgpack_support/size_prefixed_buffer.hpp"
#include "base/msgpack_support/unpack_limits.hpp"
#include "board/files/file_helpers.hpp"
#include "vqcore/board_root.hpp"

namespace vq::odr::renderer::settings_files {
namespace {

// The first room of the pack buffer; it grows when a file needs more.
constexpr std::uint32_t first_buffer_room = 8192;

}  // namespace

std::string user_data_path()
{
    return vq::os::board_path("/vq/registry/UserData.msgpack");
}

std::string pedal_calibration_path()
{
    return vq::os::board_path("/vq/registry/PedalCalibration.msgpack");
}

std::string play_assist_data_path()
{
    return vq::os::board_path("/vq/registry/PlayAssistData.msgpack");
}

std::string global_play_assist_path()
{
    return vq::os::board_path("/vq/registry/GlobalPlayAssistModelData.msgpack");
}

msgpack::object_handle unpack_first_value(std::span<const std::uint8_t> bytes)
{
    std::size_t offset = 0;
    // The first nullptr is the reference function: without one, msgpack copies strings into the
    // handle's own memory, so the caller may free `bytes` afterwards. `offset` lets the unpacker
    // stop after the first value instead of objecting to what follows.
    return msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size(), offset, nullptr, nullptr,
                           vq::msgpack_support::unpack_limit_for(bytes.size()));
}

bool write_file(const std::string& path, const std::function<void(codec::record_packer&)>& pack)
{
    vq::msgpack_support::size_prefixed_buffer buffer(first_buffer_room);
    codec::record_packer packer(buffer);
    pack(packer);
    const auto payload = buffer.payload();
    return vq::stm32mp1::safe_write_file(path.c_str(), payload.data, payload.size);
}

}  // namespace vq::odr::renderer::settings_files
