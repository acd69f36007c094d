// Connects a proxied controller and a device subscription to the in-process
// stand-in of the hardware service link and delivers the input as records
// from the service: notifications (copied by the link, as it delivers them),
// requests answered in place, replies the service writes into the
// controller's own requests, and a dropped link. The callbacks accept
// everything and read every byte they are handed, so a count taken from a
// record that runs past it shows as a sanitizer report.

#include "kestrel2/framework/controller.hpp"
#include "kestrel2/framework/controller_callback.hpp"
#include "kestrel2/framework/local_ipc_connection.hpp"
#include "kestrel2/framework/subscription.hpp"
#include "kestrel2/logging.hpp"
#include "kestrel2/midi/sysex_message.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace VQ::Kestrel2;

std::uint64_t checksum(std::uint8_t const* bytes, std::size_t count)
{
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum = sum * 31 + bytes[i];
    return sum;
}

class AcceptingCallback : public ControllerCallback {
public:
    void onMIDIWords(std::uint8_t port, std::vector<std::uint32_t>& words) override
    {
        sum += port;
        for (std::uint32_t word : words)
            sum += word;
    }
    void onSysEx(std::uint8_t port, SysExMessage& message) override
    {
        sum += port + message.manufacturerId() + checksum(message.data().data(), message.data().size());
    }
    bool onButton(std::uint32_t id, std::uint8_t value) override { return add(id + value); }
    bool onPoti(std::uint32_t id, float value) override { return add(id + std::bit_cast<std::uint32_t>(value)); }
    bool onEncoder(std::uint32_t id, float value) override { return add(id + std::bit_cast<std::uint32_t>(value)); }
    bool onWheel(std::uint32_t id, std::int32_t value) override { return add(id + std::uint32_t(value)); }
    bool onJogwheel(std::uint32_t id, std::uint8_t const* entry) override { return add(id + checksum(entry, 16)); }
    bool onPad(std::uint32_t id, std::uint32_t kind, float value) override
    {
        return add(id + kind + std::bit_cast<std::uint32_t>(value));
    }
    bool onTouchstrip(std::uint32_t id, std::uint8_t const* entry) override { return add(id + checksum(entry, 32)); }
    bool onReport(std::uint8_t id, Message const& message) override
    {
        return add(id + checksum(message.bytes(), message.length()));
    }
    void onParameterChanged(std::uint32_t code, std::uint32_t value) override { add(code + value); }
    void onParameterChanged(std::uint32_t code, float value) override
    {
        add(code + std::bit_cast<std::uint32_t>(value));
    }
    void onDeviceState(bool connected) override { add(connected); }
    void onActive(bool active) override { add(active); }

    std::uint64_t sum = 0;

private:
    bool add(std::uint64_t value)
    {
        sum += value;
        return true;
    }
};

// A record of exactly the bytes taken from the input, in word-aligned storage
// of the same size (a partial last word is not part of the record).
struct Record {
    explicit Record(std::vector<std::uint8_t> const& bytes)
        : storage(std::make_unique<std::uint32_t[]>(bytes.size() / 4)),
          message(storage.get(), std::uint32_t(bytes.size()))
    {
        std::copy_n(bytes.begin(), bytes.size() / 4 * 4, reinterpret_cast<std::uint8_t*>(storage.get()));
    }
    std::unique_ptr<std::uint32_t[]> storage;
    Message message;
};

// The service side: accepts every request; when a reply is set, writes it
// into the request from its reply offset, as far as the record reaches.
struct Service {
    bool serve(Message& request)
    {
        const std::uint32_t offset = request.replyOffset();
        if (!reply.empty() && offset < request.capacity())
            std::memcpy(request.bytes() + offset, reply.data(),
                        std::min<std::size_t>(reply.size(), request.capacity() - offset));
        return true;
    }
    std::vector<std::uint8_t> reply;
};

void askController(Controller& controller, FuzzedDataProvider& input, std::uint64_t& sum)
{
    std::uint32_t word = 0;
    std::int32_t value = 0;
    float number = 0;
    std::string text;
    switch (input.ConsumeIntegralInRange(0, 8)) {
    case 0: controller.getParameter(input.ConsumeIntegral<std::uint32_t>(), word); break;
    case 1: controller.getParameter(input.ConsumeIntegral<std::uint32_t>(), number); break;
    case 2: word = controller.getSecondOutput(); break;
    case 3: controller.getServiceValue(word); break;
    case 4: controller.getFactoryValue(value); break;
    case 5: controller.getFirmwareVersion(word); break;
    case 6: controller.getDeviceText(text); break;
    case 7: controller.getSerialNumber(text); break;
    default: controller.requestControlValues(); break;
    }
    sum += word + std::uint32_t(value) + std::bit_cast<std::uint32_t>(number)
           + checksum(reinterpret_cast<std::uint8_t const*>(text.data()), text.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Trace everything (into nothing), so that the trace formats run with the
    // time stamps from the records.
    Logging::setDestinationStream(nullptr);
    Logging::setReportLevel(Logging::debug);
    Logging::allowedCategories = {"Debug"};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    Service service;
    auto link = std::make_shared<LocalIPCConnection>([&service](Message& request) { return service.serve(request); });
    AcceptingCallback callback;
    Controller controller(0x1600);
    const std::uint32_t kind = input.ConsumeBool() ? Controller::kClientKindMIDI : 0;
    if (!controller.connect("controller records fuzzer", 1, kind, &callback, link))
        return 0;

    auto subscriptionLink = std::make_shared<LocalIPCConnection>([](Message&) { return true; }, 2);
    Subscription subscription(subscriptionLink);
    std::string names;
    subscription.onDeviceAdded = [&names](std::uint32_t value, std::string const& name) { names += name + char(value); };
    subscription.onDeviceRemoved = subscription.onDeviceAdded;
    auto hello = Message::make({4, 16, 0, Message::kConnect});
    subscriptionLink->open(
        *hello, [&subscription](std::uint64_t id, Message& message) { return subscription.handleMessage(id, message); },
        nullptr, false);

    while (input.remaining_bytes() > 0) {
        const int action = input.ConsumeIntegralInRange(0, 15);
        if (action == 15) {
            link->drop();
            break;
        }
        if (action == 14) {
            service.reply = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange(0, 600));
            askController(controller, input, callback.sum);
            service.reply.clear();
            continue;
        }
        Record record(input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange(0, 1024)));
        if (action < 8)
            link->notify(record.message);
        else if (action < 12)
            link->request(record.message);
        else
            subscriptionLink->notify(record.message);
    }
    link->waitIdle();
    subscriptionLink->waitIdle();

    static volatile std::uint64_t sink;
    sink = callback.sum + names.size() + controller.deviceState() + controller.active();
    return 0;
}
