// Plays a USB controller: one of the model devices, whose every report read
// (input reports as they stream in, the input-state report, user data,
// factory data and the display feature reports) comes from the input, as do
// the display data messages of the hardware service. The models run as they
// would over USB; nothing may read outside a report, throw or allocate from
// a size the device claims. Every sanitizer report is a finding.

#include "kestrel2/framework/message.hpp"
#include "kestrel2/logging.hpp"
#include "kestrel2/models/model103.hpp"
#include "kestrel2/models/model157.hpp"
#include "kestrel2/models/model21.hpp"
#include "kestrel2/models/model221.hpp"
#include "kestrel2/models/model289.hpp"
#include "kestrel2/models/model80.hpp"
#include "uia/picture.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using namespace VQ::Kestrel2;

// A model device whose device is the input: it counts as connected, its
// reports are read from the input and its sends succeed or fail as the input
// says. Nothing reaches libusb.
template <class Model>
class FedDevice final : public Model {
public:
    template <class... Args>
    FedDevice(FuzzedDataProvider& input, Args&&... args)
        : Model(ControllerDevice::HandlerMap{}, nullptr, std::forward<Args>(args)...), input_(input)
    {
    }

    bool isConnected() const override { return connected_; }
    bool getInputReport(HIDReport& report) override { return answer(report); }
    bool getFeatureReport(HIDReport& report) override { return answer(report); }
    bool sendOutputReport(HIDReport const&) override { return input_.ConsumeBool(); }
    bool sendFeatureReport(HIDReport const&) override { return input_.ConsumeBool(); }

private:
    // A device answers with at most what was asked for.
    bool answer(HIDReport& report)
    {
        if (!input_.ConsumeBool())
            return false;
        const auto bytes = input_.ConsumeBytes<std::uint8_t>(input_.ConsumeIntegralInRange<std::size_t>(0, 64));
        const auto size = std::min<std::uint32_t>(report.size(), std::uint32_t(bytes.size()));
        report.resize(size);
        std::copy_n(bytes.begin(), size, report.data() + 1);
        return true;
    }

    FuzzedDataProvider& input_;
    bool connected_ = true;
};

// Reads every display's feature report and prints what it describes.
void describeDisplays(HIDDisplayImplementation& displays)
{
    static std::ostringstream text;
    for (std::uint32_t i = 0; i < displays.getNumDisplays(); ++i) {
        displays.display(i)->prepare();
        text.str({});
        displays.display(i)->info().print(text);
    }
}

HIDReport inputReport(FuzzedDataProvider& input)
{
    return HIDReport(input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 80)));
}

// A display data message as the hardware service sends it: the header words
// from the input, then the data.
void handleDisplayMessage(FuzzedDataProvider& input, HIDDisplayImplementation& displays)
{
    std::vector<std::uint32_t> words{0, 16, 4, Message::kDisplayData};
    for (int i = 0; i < 4; ++i)
        words.push_back(input.ConsumeIntegral<std::uint32_t>());
    const auto data = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 2048));
    words[0] = input.ConsumeBool() ? std::uint32_t(20 + data.size()) : input.ConsumeIntegral<std::uint32_t>();
    auto message = Message::make(words, std::uint32_t(32 + data.size()));
    std::copy(data.begin(), data.end(), message->bytes() + 32);
    displays.handleDisplayMessage(*message);
}

void drawPicture(FuzzedDataProvider& input, HIDDisplayImplementation& displays)
{
    static VQ::UIA::Picture picture;
    if (picture.width() == 0) {
        picture.setSize(64, 48, true);
        picture.clear(0xFF336699);
    }
    const VQ::GP::Rect rect{input.ConsumeIntegralInRange(-100, 600), input.ConsumeIntegralInRange(-100, 600),
                            input.ConsumeIntegralInRange(-100, 600), input.ConsumeIntegralInRange(-100, 600)};
    const auto display = input.ConsumeIntegralInRange<std::uint32_t>(0, 2);
    displays.writePicture(display, picture, 0, input.ConsumeBool() ? &rect : nullptr);
}

// The reads a member makes after a connect, then reports and requests in the
// order the input gives.
template <class Model>
void run(FuzzedDataProvider& input, Model& device, HIDDisplayImplementation* displays)
{
    device.reset();
    device.readUserData();
    device.requestInputState();
    while (input.remaining_bytes() > 0) {
        switch (input.ConsumeIntegralInRange(0, 7)) {
        case 0:
        case 1: device.handleInputReport(inputReport(input)); break;
        case 2: device.requestInputState(); break;
        case 3: device.readUserData(); break;
        case 4:
            if (displays) {
                describeDisplays(*displays);
                drawPicture(input, *displays);
            }
            break;
        case 5:
            if (displays)
                handleDisplayMessage(input, *displays);
            break;
        case 6: {
            std::uint32_t value = 0;
            const auto code = input.ConsumeIntegral<std::uint32_t>();
            device.getParameter(code, value);
            device.setParameter(code, input.ConsumeIntegral<std::uint32_t>());
            break;
        }
        default: device.flush(input.ConsumeBool()); break;
        }
    }
}

template <class Model, class... Args>
void runMember(FuzzedDataProvider& input, Args&&... args)
{
    FedDevice<Model> device(input, std::forward<Args>(args)...);
    if constexpr (std::is_same_v<Model, Model157::Device>) {
        device.setRawReportCallback([](const std::uint8_t* bytes) {
            static volatile std::uint8_t sink;
            sink = bytes[49];
        });
    }
    if constexpr (std::is_base_of_v<HIDDisplayImplementation, Model>)
        run(input, device, &device);
    else
        run(input, device, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every category traces, so that the trace formats run with the data.
    Logging::setDestinationStream(nullptr);
    Logging::setReportLevel(Logging::debug);
    Logging::allowedCategories = {"Detect.Event", "Key.Event", "Device", "Model289", "Model157", "Model21",
                                  "Model21K", "Model221", "Model103", "Model103D", "Model80"};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    switch (input.ConsumeIntegralInRange(0, 7)) {
    case 0: runMember<Model289::Device>(input); break;
    case 1: runMember<Model157::Device>(input); break;
    case 2: runMember<Model21K::Device>(input); break;
    case 3: runMember<Model21::Device>(input, input.ConsumeIntegralInRange<std::uint32_t>(0, 100)); break;
    case 4: runMember<Model221::Device>(input); break;
    case 5: runMember<Model103::Device>(input); break;
    case 6: runMember<Model103D::Device>(input); break;
    default: runMember<Model80::Device>(input); break;
    }
    return 0;
}
