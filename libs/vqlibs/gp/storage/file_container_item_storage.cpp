/*
 * Presents one container item as a storage of its own by opening the inherited window over the
 * item's bytes, with the container kept alive in m_container.
 */
#include "gp/storage/file_container_item_storage.hpp"

#include <limits>

namespace VQ::GP {

FileContainerItemStorage::~FileContainerItemStorage()
{
    // The window lets go of the container before it goes.
    close();
    m_container.reset();
}

bool FileContainerItemStorage::openItem(const std::string& path, const std::string& subpath)
{
    auto container = std::make_unique<FileContainerStorage>();
    if (!container->open(path, subpath, eModeRead, 0))
        return false;
    return openItem(std::move(container));
}

bool FileContainerItemStorage::openItem(std::unique_ptr<FileContainerStorage> container)
{
    // The previous item is given up even if the new one is then refused.
    close();
    m_container.reset();
    if (!container || !container->isOpen() || !container->child())
        return false;
    const FileContainer::ContentInfo& item = container->child()->item();
    // The window takes 32-bit values, so an item at 4294967000 with 1000 bytes is refused.
    const uint64_t end = item.dataStart + item.size;
    // A window of length 0 would have no end.
    if (item.size == 0 || end < item.dataStart || end > std::numeric_limits<uint32_t>::max())
        return false;
    // Moving the pointer leaves the container object in place, so `item` stays valid.
    m_container = std::move(container);
    open(m_container.get(), false, static_cast<uint32_t>(item.dataStart), static_cast<uint32_t>(item.size));
    seek64(0, eOriginBegin);
    return isUsable();
}

}  // namespace VQ::GP
