#include "settings/notifications/notification_client.hpp"

#include <stdexcept>
#include <utility>

namespace vq::odr::renderer {
namespace {

constexpr std::uint8_t skip_button = 8;

}  // namespace

notification_client::notification_client(pmx::pmx_device_specific_delegate_factory& factory)
    : odr_client(client_name(), factory),
      model_(std::make_shared<notification_model>()),
      delegate_(factory.create_notification_delegate(model_))
{
    if (!delegate_) {
        throw std::invalid_argument("notification_client: needs a delegate");
    }
}

notification_client::~notification_client() = default;

client_odr_client_name notification_client::client_name()
{
    static const client_odr_client_name name(vq::symbol("notification"));
    return name;
}

void notification_client::add_notification(models::global_notification notification)
{
    if (model_->add(std::move(notification)) != notification_model::add_result::added) {
        return;
    }
    // While this client is focused the shown notification stays and the new
    // one waits.
    perform_action(actions::device_actions::request_focus{name()});
}

void notification_client::handle_client_action(const client_action& action, bool focused)
{
    const auto* button = std::get_if<client_actions::display_button>(&action);
    if (!focused || !button || !button->pressed || button->button != skip_button) {
        return;
    }
    // A notification that cannot be skipped is shown again.
    model_->pop_front();
    if (!model_->empty()) {
        show_front(true);
        return;
    }
    perform_action(actions::device_actions::release_focus{name()});
}

void notification_client::focus_acquired()
{
    delegate_->refresh_leds();
    show_front(false);
}

void notification_client::show_front(bool refresh)
{
    if (refresh) {
        delegate_->refresh_leds();
    }
    static const vq::symbol page("notification");
    perform_action(actions::device_actions::set_odr_model{page, std::shared_ptr<const notification_model>(model_)});
    perform_action(actions::device_actions::set_page{page});
}

}  // namespace vq::odr::renderer
