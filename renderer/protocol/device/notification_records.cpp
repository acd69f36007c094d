#include "protocol/device/notification_records.hpp"

#include "models/codec/field_codec.hpp"

namespace vq::odr {

using codec::detail::pack_text;

void system::pack_crashdump(codec::record_packer& packer, const crashdump& dump)
{
    packer.pack_map(3);
    pack_text(packer, "metadata");
    packer.pack_map(static_cast<std::uint32_t>(dump.metadata.size()));
    for (const auto& [key, value] : dump.metadata) {
        pack_text(packer, key);
        pack_text(packer, value);
    }
    pack_text(packer, "filename");
    pack_text(packer, dump.filename);
    pack_text(packer, "minidump");
    packer.pack_bin(static_cast<std::uint32_t>(dump.minidump.size()));
    packer.pack_bin_body(reinterpret_cast<const char*>(dump.minidump.data()),
                         static_cast<std::uint32_t>(dump.minidump.size()));
}

void protocol::pack_device_properties(codec::record_packer& packer, const device_properties& properties)
{
    packer.pack_map(static_cast<std::uint32_t>(properties.size()));
    for (const auto& [name, value] : properties) {
        pack_text(packer, name.view());
        pack_device_property_value(packer, value);
    }
}

}  // namespace vq::odr
