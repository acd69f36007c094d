#pragma once

#include "models/connection/instance_info.hpp"
#include "protocol/host_mirror/instance_observers.hpp"

#include <map>
#include <memory>
#include <optional>

// The host's plug-in instances by client name, and which of them the device
// shows: the focused instance's observers mirror its models onto the device.
// Used on the host executor's thread only.
namespace vq::odr::protocol::host_model_observers {

class device_model_updater {
public:
    // The registrar stores the pictures that the models name on the device;
    // without one, records name pictures by the ids they hold.
    explicit device_model_updater(std::shared_ptr<host_msgpack_sender> sender,
                                  std::shared_ptr<abstract_asset_registrar> registrar = nullptr);

    // False when the client is known already (nothing changes then).
    bool add_instance(client_odr_client_name client, instance_info info, instance_models models);
    // Forgets the instance; a focused one leaves no instance focused.
    void remove_instance(client_odr_client_name client);

    // Moves the focus to `client` and sends its models as far as the device
    // lacks them; nothing when it has the focus already, unless `force`. An
    // unknown client leaves no instance focused.
    void focus(client_odr_client_name client, bool force);
    std::optional<client_odr_client_name> focused_client() const;
    // Forgets what was sent for every instance (the device lost it all).
    void forget_sent();
    // Sends the instance's client state and key glow again as far as they
    // were sent before (the device knows the instance again).
    void resend_instance_state(client_odr_client_name client);
    // Takes the pictures that the focused instance's models name into use on
    // the device.
    void hold_focused_assets();

    // Calls visit(client, info) for each instance, in the map's order.
    template <typename Visit>
    void for_each_instance(Visit&& visit) const
    {
        for (const auto& [client, entry] : instances_) {
            visit(client, entry.info);
        }
    }
    const instance_models* models_of(client_odr_client_name client) const;

private:
    struct instance {
        instance_info info;
        std::unique_ptr<instance_observers> observers;
    };
    using instance_map = std::map<client_odr_client_name, instance>;

    std::shared_ptr<host_msgpack_sender> sender_;
    std::shared_ptr<abstract_asset_registrar> registrar_;
    instance_map instances_;
    instance_map::iterator focused_ = instances_.end();
};

}  // namespace vq::odr::protocol::host_model_observers
