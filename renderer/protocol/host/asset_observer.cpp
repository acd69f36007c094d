/*
 * Turns each change in the host's asset record into one message to the device, through the sender
 * shared by the delegate base. Each message is a method symbol, made once on first use, and an
 * array of arguments.
 */
#include "protocol/host/asset_observer.hpp"

#include "protocol/device/static_symbol.hpp"

namespace vq::odr::protocol::host_model_observers {

namespace {

void pack_bin(codec::record_packer& packer, std::span<const std::byte> bytes)
{
    // The header announces the length that the body must then fill; both are narrowed to 32 bits
    // in the same way.
    packer.pack_bin(static_cast<std::uint32_t>(bytes.size()));
    packer.pack_bin_body(reinterpret_cast<const char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
}

}  // namespace

void asset_device_model_observer::asset_added(const host_models::asset_entry& entry, std::span<const std::byte> data)
{
    static const vq::symbol method = static_symbol("assets_add");
    sender().send(method, [&](codec::record_packer& packer, const symbol_registry*) {
        // The array size must equal the number of values packed after it: id, checksum and bytes.
        packer.pack_array(3);
        packer.pack(entry.id);
        pack_bin(packer, entry.checksum);
        pack_bin(packer, data);
    });
}

void asset_device_model_observer::asset_removed(const host_models::asset_entry& entry)
{
    static const vq::symbol method = static_symbol("assets_remove");
    sender().send(method, [&](codec::record_packer& packer, const symbol_registry*) {
        packer.pack_array(1);
        packer.pack(entry.id);
    });
}

void asset_device_model_observer::assets_reset()
{
    static const vq::symbol method = static_symbol("assets_reset");
    // Without arguments the array is still packed, with size zero.
    sender().send(method, [](codec::record_packer& packer, const symbol_registry*) { packer.pack_array(0); });
}

}  // namespace vq::odr::protocol::host_model_observers
