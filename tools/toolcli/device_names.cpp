#include "toolcli/device_names.hpp"

namespace toolcli {

using VQ::Kestrel2::USBDeviceDB;

bool hasFilter(USBDeviceDB::Entry const& entry, VQ::Kestrel2::eUSBDeviceType type)
{
    for (auto const* filter : entry.filters)
        if (filter->type == type)
            return true;
    return false;
}

bool hasDFUFilter(USBDeviceDB::Entry const& entry)
{
    return hasFilter(entry, VQ::Kestrel2::eUSBDeviceTypeVendor);
}

void printDeviceNames(std::ostream& out, RowChoice const& choice)
{
    for (auto const& entry : USBDeviceDB::devices) {
        if (entry.names.empty() || !choice(entry))
            continue;
        out << "                   '" << entry.names.front() << "', ";
        for (std::size_t i = 1; i < entry.names.size(); ++i)
            out << (i > 1 ? ", " : "") << entry.names[i];
        out << '\n';
    }
}

}  // namespace toolcli
