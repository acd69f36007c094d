#pragma once

#include "base/semver/semver.hpp"
#include "models/settings/settings_model_data.hpp"

#include <string_view>

// The door between the host link and the application: the agent link's
// command handler calls it on the IntercoreIO thread to hand host commands to
// the threads that own their targets, and the application's parts call it to
// send notifications to the agent, which it runs on the IntercoreIO thread.
// The operations that the agent link uses so far; the others join with the
// parts they reach.
namespace vq::odr::renderer {

class AbstractParserRendererMediator {
public:
    virtual ~AbstractParserRendererMediator() = default;

    // The agent has handshaked: it counts as present from now on, gets the
    // current settings, and the application learns of it.
    virtual void handleHandshake(semver::version hostProtocolVersion, std::string_view agentVersion) = 0;
    // Sets the system clock from the agent's text, at once.
    virtual void setSystemDate(std::string_view utcClock) = 0;
    // The agent is gone: nothing more is sent that needs it.
    virtual void handleGoodbye() = 0;
    // Asks the agent for a new handshake, at once, also without an agent.
    virtual void requestHandshake() = 0;
    // Takes over the settings that the agent sent; the others stay.
    virtual void handleSettingsSet(odr::pmx::settings::settings_update update) = 0;
    // Sends the whole settings record to a present agent.
    virtual void handleSettingsGet() = 0;
    virtual void sendDeviceSetting(odr::pmx::settings::settings_model_data settings) = 0;
};

}  // namespace vq::odr::renderer
