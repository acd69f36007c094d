#pragma once

#include <boost/iostreams/device/mapped_file.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>

namespace VQ {

// The firmware file shipped inside the application bundle, mapped read-only
// and sent unchanged: its content is the boot loader's own image format.
class FirmwarePayload {
public:
    // Contents/Resources/payload of the bundle: the program's folder followed
    // by "../Resources/payload", normalised.
    static std::filesystem::path bundledPath();

    // Null when the file is missing, empty, not mappable, or longer than a
    // DFU download can carry (its length travels as 32 bits).
    static std::unique_ptr<FirmwarePayload> map(std::filesystem::path const& path);

    std::uint8_t const* data() const { return reinterpret_cast<std::uint8_t const*>(file_.data()); }
    std::uint32_t size() const { return static_cast<std::uint32_t>(file_.size()); }

private:
    explicit FirmwarePayload(boost::iostreams::mapped_file_source file) : file_(std::move(file)) {}

    boost::iostreams::mapped_file_source file_;
};

}  // namespace VQ
