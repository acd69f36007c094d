// Builds a table of control handlers (kinds, group sizes, offsets, ids and
// resolutions from the input) and runs the rest of the input through it as
// HID input reports of arbitrary lengths, as a controller device or the
// renderer's coprocessor link would. A handler must never read past the
// payload it is given (each report sits in a buffer of exactly its size),
// whatever the table; every sanitizer report is a finding.

#include "kestrel2/hid/analog_control_handler.hpp"
#include "kestrel2/hid/control_handlers.hpp"
#include "kestrel2/hid/pad_handler.hpp"
#include "kestrel2/logging.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace VQ::Kestrel2;

struct Entry {
    unsigned offset;
    std::unique_ptr<ControlHandler> handler;
};

std::unique_ptr<ControlHandler> makeHandler(FuzzedDataProvider& input, ControlHandler::Callback callback)
{
    const auto count = input.ConsumeIntegralInRange<std::size_t>(0, 80);
    const auto firstId = input.ConsumeIntegral<std::uint32_t>();
    switch (input.ConsumeIntegralInRange(0, 7)) {
    case 0:
        return std::make_unique<ButtonHandler>(count, std::move(callback), firstId);
    case 1:
        return std::make_unique<EncoderHandler>(count, std::move(callback), firstId);
    case 2:
        return std::make_unique<ERPHandler>(count, std::move(callback), firstId);
    case 3:
        return std::make_unique<JogwheelHandler>(count, std::move(callback), firstId,
                                                 input.ConsumeIntegral<int>(), input.ConsumeIntegral<std::uint8_t>());
    case 4:
        return std::make_unique<TouchstripHandler>(count, std::move(callback), firstId);
    case 5:
        return std::make_unique<PotiHandler>(count, input.ConsumeIntegral<unsigned>(), std::move(callback), firstId);
    case 6:
        return std::make_unique<AnalogControlHandler>(
            count, input.ConsumeIntegral<unsigned>(),
            static_cast<DeviceEvent::Type>(input.ConsumeIntegralInRange(0, 20)), std::move(callback), firstId);
    default:
        return std::make_unique<PadHandler>(input.ConsumeIntegral<std::uint32_t>(), std::move(callback));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Trace every category too, so that the trace formats run with the data.
    Logging::setDestinationStream(nullptr);
    Logging::setReportLevel(Logging::info);
    Logging::allowedCategories = {"Button.Event", "Encoder.Event", "ERP.Data", "ERP.Event", "Jogwheel.Event",
                                  "Touch.Event", "Pad.Switch.Event", "Pad.Hit.Event", "Pad.Pressure.Event",
                                  "Poti.Data", "Poti.Event", "Pedal.Data", "Pedal.Event", "Fader.Data",
                                  "Fader.Event"};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    std::uint64_t checksum = 0;
    const auto callback = [&checksum](const DeviceEvent& event) {
        checksum += event.type + event.id + event.value.uintValue + event.extra + event.extraByte;
    };

    std::vector<Entry> table(input.ConsumeIntegralInRange(1, 12));
    for (Entry& entry : table) {
        entry.offset = input.ConsumeBool() ? input.ConsumeIntegralInRange(0u, 80u) : input.ConsumeIntegral<unsigned>();
        entry.handler = makeHandler(input, callback);
    }

    while (input.remaining_bytes() > 0) {
        const bool reset = input.ConsumeIntegralInRange(0, 15) == 0;
        const std::vector<std::uint8_t> bytes = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange(0, 96));
        const auto report = std::make_unique<std::uint8_t[]>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), report.get());
        for (Entry& entry : table) {
            if (reset)
                entry.handler->reset();
            entry.handler->onReportBegin();
            entry.handler->process(report.get(), bytes.size(), entry.offset);
            entry.handler->onReportEnd();
            if (auto* analog = dynamic_cast<AnalogControlHandler*>(entry.handler.get()))
                analog->sendCurrentValues();
        }
    }
    static volatile std::uint64_t sink;
    sink = checksum;
    return 0;
}
