#pragma once

#include <boost/static_string/static_string.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Whole-file helpers of the board support library. They take the paths their
// callers give (fixed board paths are resolved with vq::os::board_path first),
// keep no state and may be called from any thread. Failures are logged at
// error level on the default logger and reported through the result.
namespace vq::stm32mp1 {

using sha256_digest = std::array<std::uint8_t, 32>;
// A digest as 64 lower-case hexadecimal characters.
using sha256_text = boost::static_strings::static_string<64>;

// The longest path (including ".temp") that safe_write_file handles.
inline constexpr std::size_t max_safe_write_path_length = 1024;
// directory_exceeds_size_limit reports folders above this many bytes (50 MiB).
inline constexpr std::uint64_t directory_size_limit = 52428800;

// Writes the file (created or cut to zero length, mode 0660), creating
// missing parent folders.
bool write_file(const char* path, const void* data, std::size_t size);

// Writes `path` + ".temp", syncs it to the storage device, renames it over
// `path` and syncs the folder, so that readers, and the next start after a
// power loss, see either the old or the new contents. On failure the target
// is unchanged and the temporary file is removed; a folder that cannot be
// synced is only logged, the new contents being in place. Throws std::length_error for a path longer
// than max_safe_write_path_length - 5 characters.
bool safe_write_file(const char* path, const void* data, std::size_t size);

// The whole file, or an empty optional when it cannot be read completely.
std::optional<std::vector<std::uint8_t>> read_file_to_byte_array(const char* path);

sha256_digest sha256(const void* data, std::size_t size);
sha256_text to_hex_string(const sha256_digest& digest);
// The same digits for a digest held as bytes (the host's asset checksums).
std::string to_hex_string(std::span<const std::byte, 32> digest);
// The digest of exactly 64 hexadecimal characters (either case); empty otherwise.
std::optional<sha256_digest> from_hex_string(std::string_view text);

// True when the files directly in the folder add up to more than
// directory_size_limit bytes. A missing folder gives false; entries whose
// size cannot be read (subfolders, files removed meanwhile) are skipped.
bool directory_exceeds_size_limit(const char* folder);

// Removes everything inside the folder, keeping the folder itself.
void remove_directory_contents(const char* folder);

// Switches on swapping to the partition labelled swap1.
void enable_swap();

}  // namespace vq::stm32mp1
