#pragma once

#include "app/parser/abstract_parser_renderer_mediator.hpp"
#include "board/system/system_clock.hpp"

#include <boost/asio/dispatch.hpp>

#include <atomic>
#include <utility>

namespace vq::odr::renderer {

// The parser mediator of an application that offers the Event and IntercoreIO
// threads' loops (eventLoop, intercoreLoop), the GUI thread's work queue
// (mainThreadQueue), the agent link (agentCommunicator), the settings record
// owned by the Event thread (deviceSettings) and the reactions of the GUI
// thread to an agent's arrival and departure (handleHandshake,
// handleGoodbye). The application outlives every job that refers to it.
template <class Application>
class ConcreteParserRendererMediator final : public AbstractParserRendererMediator {
public:
    explicit ConcreteParserRendererMediator(Application* application) : application_(application) {}

    // The host protocol version's check and the agent's version on the
    // screen join with the parts that show them.
    void handleHandshake(semver::version, std::string_view) override
    {
        agentPresent_ = true;
        boost::asio::dispatch(application_->eventLoop(), [this] {
            if (agentPresent_) {
                sendOnIntercoreThread(application_->deviceSettings());
            }
        });
        application_->mainThreadQueue().post([this] { application_->handleHandshake(); });
    }

    void setSystemDate(std::string_view utcClock) override { vq::stm32mp1::set_system_date(utcClock); }

    void handleGoodbye() override
    {
        agentPresent_ = false;
        application_->mainThreadQueue().post([this] { application_->handleGoodbye(); });
    }

    void requestHandshake() override { application_->agentCommunicator().requestHandshake(); }

    void handleSettingsSet(odr::pmx::settings::settings_update update) override
    {
        boost::asio::dispatch(application_->eventLoop(), [this, update = std::move(update)] {
            update.apply_to(application_->deviceSettings());
        });
    }

    void handleSettingsGet() override
    {
        boost::asio::dispatch(application_->eventLoop(), [this] {
            if (agentPresent_) {
                sendOnIntercoreThread(application_->deviceSettings());
            }
        });
    }

    void sendDeviceSetting(odr::pmx::settings::settings_model_data settings) override
    {
        if (agentPresent_) {
            sendOnIntercoreThread(std::move(settings));
        }
    }

private:
    void sendOnIntercoreThread(odr::pmx::settings::settings_model_data settings)
    {
        boost::asio::dispatch(application_->intercoreLoop(), [this, settings = std::move(settings)] {
            application_->agentCommunicator().sendDeviceSetting(settings);
        });
    }

    Application* const application_;
    // Written on the IntercoreIO thread, read on every thread.
    std::atomic<bool> agentPresent_{false};
};

}  // namespace vq::odr::renderer
