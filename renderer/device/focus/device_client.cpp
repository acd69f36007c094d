#include "device/focus/device_client.hpp"

#include "device/focus/device_communicator.hpp"

#include <utility>

namespace vq::odr::renderer {
namespace {

const device_client::action_callback& nop_callback()
{
    static const device_client::action_callback nop = [](const device_action&) {};
    return nop;
}

}  // namespace

nop_client_action_handler& nop_client_action_handler::instance()
{
    static nop_client_action_handler handler;
    return handler;
}

device_client::device_client(client_odr_client_name name) : callback_(nop_callback()), name_(name) {}

void device_client::perform_action(const device_action& action) const
{
    // A copy: the callback may be replaced while it runs (the client is
    // unregistered by what the action sets off).
    const action_callback callback = callback_;
    callback(action);
}

void device_client::reset_action_callback()
{
    callback_ = nop_callback();
}

odr_client::odr_client(client_odr_client_name name, pmx::pmx_device_specific_delegate_factory& factory)
    : device_client(name), leds_(factory.led_hardware_controller())
{
}

}  // namespace vq::odr::renderer
