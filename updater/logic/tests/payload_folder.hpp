#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace VQ::Testing {

// A private folder for the payload that the update logic reads, removed with
// everything in it when the object goes.
class PayloadFolder {
public:
    PayloadFolder()
    {
        char name[] = "/tmp/vq-updater-XXXXXX";
        if (!mkdtemp(name))
            throw std::runtime_error("cannot create a temporary folder");
        folder_ = name;
    }
    ~PayloadFolder() { std::filesystem::remove_all(folder_); }
    PayloadFolder(PayloadFolder const&) = delete;
    PayloadFolder& operator=(PayloadFolder const&) = delete;

    std::filesystem::path payloadPath() const { return folder_ / "payload"; }

    void writePayload(std::vector<std::uint8_t> const& bytes) const
    {
        std::ofstream(payloadPath(), std::ios::binary)
            .write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path folder_;
};

}  // namespace VQ::Testing
