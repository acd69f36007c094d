#include "macos/hid_identity.hpp"

#include <map>
#include <mutex>

namespace VQ::Kestrel2::MacOS {

namespace {

struct Cache {
    std::mutex mutex;
    std::map<IOObject, USBDeviceInfo> entries;
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

}  // namespace

bool getHIDDeviceInfo(MacPlatform& platform, IOObject service, USBDeviceInfo& info)
{
    {
        std::lock_guard lock(cache().mutex);
        if (const auto found = cache().entries.find(service); found != cache().entries.end()) {
            info = found->second;
            return true;
        }
    }
    MacPlatform::RegistryIdentity identity;
    if (!platform.readRegistryIdentity(service, identity))
        return false;
    info.vendorId = identity.vendorId.value_or(info.vendorId);
    info.productId = identity.productId.value_or(info.productId);
    info.version = identity.version.value_or(info.version);
    info.manufacturer = identity.manufacturer.value_or(info.manufacturer);
    info.product = identity.product.value_or(info.product);
    info.serialNumber = identity.serialNumber.value_or(info.serialNumber);
    std::lock_guard lock(cache().mutex);
    cache().entries[service] = info;
    return true;
}

void forgetHIDDevice(IOObject service)
{
    std::lock_guard lock(cache().mutex);
    cache().entries.erase(service);
}

}  // namespace VQ::Kestrel2::MacOS
