#pragma once

#include "app/core/abstract_parser_renderer_mediator.hpp"
#include "device/data_tracking/abstract_data_tracking_event_sender.hpp"

#include <memory>
#include <span>
#include <utility>

// The usage-data hub's events and flag as the agent's notifications
// "data_tracking_event" and "data_tracking_active". Event thread.
namespace vq::odr::renderer {

class data_tracking_sender final : public abstract_data_tracking_event_sender {
public:
    explicit data_tracking_sender(std::shared_ptr<AbstractParserRendererMediator> mediator)
        : mediator_(std::move(mediator))
    {
    }

    void send_event(const protocol::data_tracking_event& event) override { mediator_->sendDataTrackingEvent(event); }
    // Only a connected agent takes the batch.
    bool send_events(const protocol::data_tracking_event* first, std::size_t count) override
    {
        if (!mediator_->agentPresent()) {
            return false;
        }
        for (const auto& event : std::span(first, count)) {
            mediator_->sendDataTrackingEvent(event);
        }
        return true;
    }
    void set_active(bool active) override { mediator_->setDataTrackingActive(active); }

private:
    std::shared_ptr<AbstractParserRendererMediator> mediator_;
};

}  // namespace vq::odr::renderer
