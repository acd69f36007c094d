#pragma once

#include "gp/storage/file_container_storage.hpp"
#include "gp/storage/range_limiting_storage.hpp"

#include <memory>
#include <string>

namespace VQ::GP {

// A window on one item of a container file. It owns the container storage
// it reads through; a file stream may hold it (and destroys it with itself).
class FileContainerItemStorage : public RangeLimitingStorage {
public:
    // A closed storage.
    FileContainerItemStorage() = default;
    // Deletes the container storage, then closes the window.
    ~FileContainerItemStorage() override;

    // Opens the container at `path` for reading and windows the item that
    // `subpath` ("<name" or "<<id>") names.
    bool openItem(const std::string& path, const std::string& subpath);
    // Windows the item chained below the root of an open container, which
    // the storage takes over. The item must be non-empty and lie in the
    // first 4 GiB of the container (the window is 32-bit).
    bool openItem(std::unique_ptr<FileContainerStorage> container);

    FileContainerStorage* container() const { return m_container.get(); }

private:
    std::unique_ptr<FileContainerStorage> m_container;
};

}  // namespace VQ::GP
