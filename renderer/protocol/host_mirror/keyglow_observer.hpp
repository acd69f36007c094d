#pragma once

#include "models/key_glow/client_keyglow_model.hpp"
#include "protocol/host_mirror/focused_observer_base.hpp"

#include <optional>

// Mirrors who lights a host instance's keys, the device or the host key by
// key, with "client_instance_keyglow_set" whenever it differs from what was
// sent last. The device keeps the choice of every instance, so it is sent
// also while another instance has the focus.
namespace vq::odr::protocol::host_model_observers {

class keyglow_observer final : public ::vq::odr::pmx::client_keyglow_model::observer,
                               public impl::focused_observer_base {
public:
    using focused_observer_base::focused_observer_base;

    void model_changed(const ::vq::odr::pmx::client_keyglow_model& model) override;

    // After the device lost its instances: sends the choice again when one
    // was sent before.
    void resend(const ::vq::odr::pmx::client_keyglow_model& model);

private:
    void send_model(const ::vq::odr::pmx::keyglow::keyglow_model_data& data);

    std::optional<::vq::odr::pmx::keyglow::keyglow_model_data> sent_;
};

}  // namespace vq::odr::protocol::host_model_observers
