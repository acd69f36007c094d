#pragma once

#include "app/core/event_thread.hpp"
#include "base/semver/semver.hpp"
#include "display/queue/event_compressing_queue.hpp"
#include "models/connection/notifications.hpp"

#include <QGuiApplication>

#include <boost/asio/io_context.hpp>

#include <functional>

namespace vq::odr::renderer {

class DeviceClientManager;

// The Qt application of the renderer with what every part of it needs first:
// the work queue into the GUI thread (batching for 5 ms) and the running
// Event thread. The application object derives from it and fills in the hooks
// below.
class RendererApplicationBase : public QGuiApplication {
public:
    // Builds the Qt application and the queue, and starts the Event thread
    // without waiting for it to run.
    RendererApplicationBase(int& argc, char** argv);
    // The Event thread must have been stopped; jobs still in the queue are
    // dropped without running.
    ~RendererApplicationBase() override;

    RendererApplicationBase(const RendererApplicationBase&) = delete;
    RendererApplicationBase& operator=(const RendererApplicationBase&) = delete;

    // The only way other threads hand work to the GUI thread's view models.
    vq::QEventCompressingQueue& mainThreadQueue() { return mainThreadQueue_; }
    boost::asio::io_context& eventLoop() { return eventThread_.context(); }

    // The application's client manager. Event thread.
    virtual DeviceClientManager& clientManager() = 0;
    // Runs the job on the Event thread: at once when called there, else queued.
    virtual void dispatchOnEventThread(std::function<void()> job) = 0;
    // True while the device has never met an agent. GUI thread.
    virtual bool isFirstBoot() = 0;
    // Records that the device has met an agent; here it only logs. GUI thread.
    virtual void setFirstBootedFlag();
    // Creates the welcome client, registers it and gives it the focus. Event
    // thread.
    virtual void showWelcome() = 0;
    // Chooses the first screen, once the agent link is up: the welcome page
    // on a first boot, else the standalone MIDI client.
    void detectAndHandleFirstBoot();
    // An agent has handshaked: on a first boot the welcome client goes, the
    // last active client takes the focus, and the device records that it has
    // met an agent. GUI thread.
    void handleHandshake();
    // The agent is gone. GUI thread.
    void handleGoodbye();
    // Shows a notification on the device for everybody; here it only logs.
    // Event thread.
    virtual void showGlobalNotification(const models::global_notification& notification);
    // What the agent's protocol version means for this model. GUI thread.
    virtual void handleHostProtocolVersion(semver::version hostProtocolVersion) = 0;

protected:
    // Stops the Event thread's loop and joins it.
    void stopEventThread() { eventThread_.stop(true); }

private:
    vq::QEventCompressingQueue mainThreadQueue_;
    event_thread eventThread_;
};

}  // namespace vq::odr::renderer
