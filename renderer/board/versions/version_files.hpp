#pragma once

#include <boost/static_string/static_string.hpp>

#include <cstdint>
#include <optional>

// The version files of the board and the decision whether the coprocessor
// images and the boot-image package need flashing again. Fixed paths are
// board paths (vq::os::board_path).
namespace vq::stm32mp1 {

// Version of the running Lumeros image.
inline constexpr const char* lumeros_version_file = "/.lumeros-version";
// Copies of the Lumeros version file made after the last successful flash.
inline constexpr const char* coprocessor_version_record = "/vq/coprocessor-firmware-version";
inline constexpr const char* boot_image_version_record = "/vq/fip-version";
// Version of the coprocessor firmware shipped in the image.
inline constexpr const char* coprocessor_firmware_version_file = "/usr/share/varquist/firmware/cm4/version";

// The text of a small file, empty when the file cannot be read.
using small_text = boost::static_strings::static_string<256>;
using optional_small_text = std::optional<small_text>;

struct firmware_update_flags {
    bool coprocessor = false;  // the coprocessor images need flashing
    bool boot_image = false;   // the boot-image package needs installing

    // The 16-bit form between main and the update job: low byte coprocessor,
    // high byte boot image.
    std::uint16_t to_word() const;
    static firmware_update_flags from_word(std::uint16_t word);

    bool operator==(const firmware_update_flags&) const = default;
};

// The file's bytes as text (a trailing zero byte dropped); empty (and logged
// "cannot read {}") when it cannot be opened or read, or holds more than 256
// characters. No trimming.
optional_small_text read_text_file(const char* path);

// True when the file cannot be read or differs from `current` byte for byte.
bool version_file_differs(const char* path, const small_text& current);

// Compares the version records with the running Lumeros version.
firmware_update_flags check_firmware_versions();

// The Lumeros version without surrounding white space, inner line feeds
// replaced by '-'.
optional_small_text lumeros_version();
// The shipped coprocessor firmware version without surrounding white space.
optional_small_text coprocessor_firmware_version();

// Read once per process on first use.
const optional_small_text& cached_lumeros_version();
const optional_small_text& cached_coprocessor_firmware_version();

// Removes the coprocessor version record, so that the next start flashes the
// coprocessors again (factory-test command).
void factory_test_remove_coprocessor_version_file();

}  // namespace vq::stm32mp1
