#include "logic/firmware_payload.hpp"

#include <boost/dll/runtime_symbol_info.hpp>

#include <limits>
#include <system_error>

namespace VQ {

std::filesystem::path FirmwarePayload::bundledPath()
{
    const std::filesystem::path program = boost::dll::program_location();
    return (program.parent_path() / "../Resources/payload").lexically_normal();
}

std::unique_ptr<FirmwarePayload> FirmwarePayload::map(std::filesystem::path const& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    try {
        boost::iostreams::mapped_file_source file(path.string());
        if (!file.is_open() || file.size() != size)
            return nullptr;
        return std::unique_ptr<FirmwarePayload>(new FirmwarePayload(std::move(file)));
    } catch (std::exception const&) {
        return nullptr;
    }
}

}  // namespace VQ
