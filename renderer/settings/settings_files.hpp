#pragma once

#include "models/codec/record_packer.hpp"

#include <msgpack.hpp>

#include <cstdint>
#include <functional>
#include <span>
#include <string>

// The settings files below /vq/registry/ and what their loaders and writers
// share: each file holds one msgpack value and is always written whole.
namespace vq::odr::renderer::settings_files {

std::string user_data_path();
std::string pedal_calibration_path();
std::string play_assist_data_path();
std::string global_play_assist_path();

// The first msgpack value of `bytes`; bytes after it are ignored. No array
// or map may announce more elements than the bytes can hold, so a few bytes
// cannot make the unpacker reserve gigabytes. Bytes that are not one
// complete value throw (msgpack's unpack errors, all std::exception).
msgpack::object_handle unpack_first_value(std::span<const std::uint8_t> bytes);

// Packs the value into a fresh buffer and replaces the file by renaming a
// temporary file over it. Failures are logged by the file writer; the result
// says whether the file was replaced.
bool write_file(const std::string& path, const std::function<void(codec::record_packer&)>& pack);

}  // namespace vq::odr::renderer::settings_files
