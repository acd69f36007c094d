#include "app/parser/testing/application_harness.hpp"

#include "app/core/event_thread.hpp"

#include <msgpack.hpp>

namespace vq::odr::renderer::testing {
namespace {

std::unique_ptr<QCoreApplication> makeQtApplicationIfNone()
{
    static int argc = 1;
    static char name[] = "harness";
    static char* argv[] = {name, nullptr};
    return QCoreApplication::instance() ? nullptr : std::make_unique<QCoreApplication>(argc, argv);
}

}  // namespace

application_harness::application_harness()
    : qtApplication_(makeQtApplicationIfNone()),
      mediator_(std::make_shared<ConcreteParserRendererMediator<application_harness>>(this)),
      agent_(intercoreLoop_, mediator_),
      systemCommands_(
          *mediator_, agent_, eventLoop_, intercoreLoop_, [this] { return usageDataTracking; },
          [this] { ++selfTests; })
{
    agent_.commandHandler().set_message_sender(sent_.sender());
    accessibilityHub_.set_enabled(true);
    // The test's thread runs the Event loop.
    this_thread_is_event = true;
}

application_harness::~application_harness()
{
    this_thread_is_event = false;
}

void application_harness::deliver(const models::testing::msgpack_literal& message)
{
    const auto& encoded = message.encoded();
    agent_.commandHandler().on_message(reinterpret_cast<const std::byte*>(encoded.data()), encoded.size());
    settle();
}

void application_harness::handshake()
{
    using namespace models::testing;
    deliver(array({2, "handshake",
                   array({map({{"host_protocol_version", "2.4.0"},
                               {"symbol_registry", array({})},
                               {"agent_version", "agent 5"},
                               {"utc_clock", "2025-03-01T14:05:09+0000"},
                               {"disable_heartbeat_validation", true}})})}));
}

void application_harness::settle()
{
    for (;;) {
        eventLoop_.restart();
        intercoreLoop_.restart();
        std::size_t ran = eventLoop_.poll() + intercoreLoop_.poll();
        QCoreApplication::sendPostedEvents();
        eventLoop_.restart();
        intercoreLoop_.restart();
        ran += eventLoop_.poll() + intercoreLoop_.poll();
        if (ran == 0) {
            return;
        }
    }
}

bool application_harness::settleUntilSent(std::size_t count, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        settle();
        if (sent_.frames().size() >= count) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

std::vector<std::string> application_harness::sentMethods() const
{
    std::vector<std::string> methods;
    for (const auto& payload : sent_.payloads()) {
        const auto handle = msgpack::unpack(reinterpret_cast<const char*>(payload.data()), payload.size());
        const auto& method = handle.get().via.array.ptr[1];
        methods.push_back(method.type == msgpack::type::STR ? method.as<std::string>()
                                                             : "#" + std::to_string(method.as<unsigned>()));
    }
    return methods;
}

void application_harness::failNextSends(int count)
{
    sent_.fail_next(count);
}

}  // namespace vq::odr::renderer::testing
