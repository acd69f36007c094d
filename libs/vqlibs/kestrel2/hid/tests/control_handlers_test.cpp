/*
 * Feeds raw payloads to the control handlers and compares the events they send, written as short
 * texts by describe() and collected by a Recorder. Most decoding rules sit in one table,
 * decodingCases(), whose rows each build a fresh handler, run several reports through it and list
 * all events expected from the whole sequence. Separate tests cover reset, transactions, sending
 * of current values and missing callbacks. The tracing tests change global logging settings, so
 * their fixture puts these back after each test.
 */
#include "kestrel2/hid/analog_control_handler.hpp"
#include "kestrel2/hid/control_handlers.hpp"
#include "kestrel2/hid/pad_handler.hpp"
#include "kestrel2/logging.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace VQ::Kestrel2 {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A compact text of an event, exact enough to compare.
std::string describe(const DeviceEvent& e)
{
    // Long enough for the texts below; snprintf would cut a longer one rather than overrun the
    // buffer.
    char text[128];
    switch (e.type) {
    case DeviceEvent::TransactionBegin:
    case DeviceEvent::TransactionEnd:
        std::snprintf(text, sizeof text, "%s %u %u", e.type == DeviceEvent::TransactionBegin ? "Begin" : "End", e.id,
                      e.value.transaction);
        break;
    case DeviceEvent::Button:
        std::snprintf(text, sizeof text, "Button %u %s", e.id, e.value.pressed ? "pressed" : "released");
        break;
    case DeviceEvent::Encoder:
        std::snprintf(text, sizeof text, "Encoder %u %+d", e.id, e.value.steps);
        break;
    case DeviceEvent::Jogwheel:
        std::snprintf(text, sizeof text, "Jogwheel %u %+d @%u #%u", e.id, e.value.steps, e.extra, e.extraByte);
        break;
    case DeviceEvent::Touchstrip:
        std::snprintf(text, sizeof text, "Touchstrip %u (%04x, %04x) %04x", e.id, e.value.touch.first,
                      e.value.touch.second, e.extra);
        break;
    default: {
        // Indexed by event type. The empty names belong to types handled by their own cases above,
        // and the check against 14 keeps later types from reading past the array. What arrives
        // here is printed as a float, to three decimals.
        static const char* const kNames[] = {"HIDReport", "", "", "", "", "ERP", "Poti", "Fader", "Pedal",
                                             "PadSwitchOn", "PadHitOn", "PadSwitchOff", "PadHitOff", "PadPressure"};
        std::snprintf(text, sizeof text, "%s %u %.3f", e.type < 14 ? kNames[e.type] : "?", e.id, e.value.value);
    }
    }
    return text;
}

struct Recorder {
    ControlHandler::Callback callback()
    {
        // The event is turned into text at once because it is valid only during the call. The
        // lambda holds a pointer to this Recorder, which therefore must stay in place and outlive
        // any handler that may still send to it.
        return [this](const DeviceEvent& e) { events.push_back(describe(e)); };
    }
    std::vector<std::string> events;
};

using Payload = std::vector<std::uint8_t>;
using HandlerFactory = std::function<std::unique_ptr<ControlHandler>(ControlHandler::Callback)>;

// One row of the decoding table. `make` is a factory and not a finished handler, because the
// callback belongs to a Recorder that exists only once the test runs.
struct DecodingCase {
    const char* name;
    HandlerFactory make;
    unsigned offset;
    std::vector<Payload> reports;   // processed in order
    std::vector<std::string> events;  // everything they send together
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const DecodingCase& c, std::ostream* os)
{
    *os << c.name;
}

template <typename Handler, typename... Args>
HandlerFactory factory(Args... args)
{
    // The constructors differ in what follows the shared arguments: pads take just the callback,
    // as their ids come from the records, analog controls count from id 0, and the rest from id
    // 10. That is why button 9 of a case shows up as "Button 19".
    return [=](ControlHandler::Callback callback) -> std::unique_ptr<ControlHandler> {
        if constexpr (std::is_same_v<Handler, PadHandler>)
            return std::make_unique<PadHandler>(args..., std::move(callback));
        else if constexpr (std::is_same_v<Handler, AnalogControlHandler>)
            return std::make_unique<AnalogControlHandler>(args..., std::move(callback), 0);
        else
            return std::make_unique<Handler>(args..., std::move(callback), 10);
    };
}

// Needs its own factory because the resolution and the wheel byte come after the callback and the
// first id in the constructor.
HandlerFactory jogwheels(std::size_t count, int resolution, std::uint8_t wheelByte)
{
    return [=](ControlHandler::Callback callback) -> std::unique_ptr<ControlHandler> {
        return std::make_unique<JogwheelHandler>(count, std::move(callback), 10, resolution, wheelByte);
    };
}

// Little-endian 16-bit words.
Payload words(std::initializer_list<unsigned> values)
{
    Payload bytes;
    for (unsigned v : values) {
        // The cast keeps the low 8 bits, so 990 (0x03DE) becomes DE 03.
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    return bytes;
}

// A jog-wheel record: 10-bit position, 22-bit time.
Payload wheel(unsigned position, unsigned time)
{
    // The shift binds tighter than the bitwise or. A position above 1023 would spill into the
    // time; 1020 with time 7 gives 0x1FFC, sent as FC 1F 00 00.
    const unsigned word = position | time << 10;
    return {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
            static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
}

// Encoders, ERPs, jog wheels and faders send nothing for their first report, which just sets the
// starting position, so their rows list fewer events than positions. ERP: 990 to 10 is -980,
// wrapped by 1000 to +20, or 0.020 turns. Jog wheel: 1020 to 4 is -1016, wrapped by 1024 to +8. A
// half turn of an ERP keeps its sign either way, while an encoder reports 8 steps in either
// direction as +8.
const std::vector<DecodingCase>& decodingCases()
{
    // In the long pad row, offset 2 skips EE EE, the record 05 50 00 has unknown kind 5, and 00 00
    // 00 ends the list before pad 9. The touch strip's second report changes just the first word
    // and so sends nothing. The offset 0xFFFFFFFF in the analog row catches a length check done in
    // 32 bits, where adding the 4 bytes of two values would wrap round to 3.
    static const std::vector<DecodingCase> cases = {
        {"ButtonsInIndexOrderThenOnlyChanges", factory<ButtonHandler>(std::size_t{16}), 1,
         {{0xEE, 0x01, 0x02}, {0xEE, 0x01, 0x02}, {0xEE, 0x01, 0x00}},
         {"Button 10 pressed", "Button 19 pressed", "Button 19 released"}},
        {"ButtonsOfAPartialLastByte", factory<ButtonHandler>(std::size_t{3}), 0,
         {{0xFF}},
         {"Button 10 pressed", "Button 11 pressed", "Button 12 pressed"}},
        {"EncoderWrapsIntoMinus7To8", factory<EncoderHandler>(std::size_t{2}), 0,
         {{0xF0}, {0x0F}, {0xF0}, {0x03}, {0x0B}, {0x03}},
         // encoder 0: 0 -> 15 -> 0 -> 3 -> 11 -> 3; encoder 1: 15 -> 0 -> 15 -> 0
         {"Encoder 10 -1", "Encoder 11 +1", "Encoder 10 +1", "Encoder 11 -1", "Encoder 10 +3", "Encoder 11 +1",
          "Encoder 10 +8", "Encoder 10 +8"}},
        {"ERPWrapsAtOneTurn", factory<ERPHandler>(std::size_t{1}), 0,
         {words({990}), words({10}), words({990}), words({490}), words({990})},
         {"ERP 10 0.020", "ERP 10 -0.020", "ERP 10 -0.500", "ERP 10 0.500"}},
        {"JogwheelWrapsAtItsResolution", jogwheels(1, 1024, 0x5A), 0,
         {wheel(1020, 7), wheel(4, 0x3FFFFF), wheel(1020, 9)},
         {"Jogwheel 10 +8 @4194303 #90", "Jogwheel 10 -8 @9 #90"}},
        {"AnalogValuesAreClampedToOne", factory<AnalogControlHandler>(std::size_t{2}, 4096u, DeviceEvent::Fader), 0,
         {words({0, 100}), words({5000, 100}), words({0, 4095})},
         {"Fader 0 1.000", "Fader 0 0.000", "Fader 1 1.000"}},
        {"PadRecords", factory<PadHandler>(8u), 2,
         {{0xEE, 0xEE, 0x05, 0x1F, 0xFF, 0x05, 0x40, 0x00, 0x05, 0x50, 0x00, 0x00, 0x00, 0x80, 0x07, 0x20, 0x00,
           0x07, 0x30, 0x10, 0x00, 0x00, 0x00, 0x09, 0x00, 0x10}},
         {"PadHitOn 5 1.000", "PadPressure 5 0.000", "PadSwitchOn 0 0.031", "PadSwitchOff 7 0.000",
          "PadHitOff 7 0.000"}},
        {"PadRecordsBeyondTheLimitAreIgnored", factory<PadHandler>(2u), 0,
         {{0x01, 0x00, 0x10, 0x02, 0x00, 0x10, 0x03, 0x00, 0x10}},
         {"PadSwitchOn 1 0.004", "PadSwitchOn 2 0.004"}},
        {"TouchstripSendsOnSecondOrThirdWord", factory<TouchstripHandler>(std::size_t{2}), 0,
         {words({1, 0, 0, 0, 0, 0}), words({2, 0, 0, 0, 0, 0}), words({3, 0x120, 0x0F, 4, 0, 0x40})},
         {"Touchstrip 10 (0120, 000f) 0003", "Touchstrip 11 (0000, 0040) 0004"}},
        // Reports that lack a handler's group send nothing for it.
        {"ShortReportLacksTheButtons", factory<ButtonHandler>(std::size_t{9}), 1, {{0xFF, 0xFF}, {}, {0xFF}}, {}},
        {"ShortReportLacksTheEncoders", factory<EncoderHandler>(std::size_t{3}), 0, {{0x00}, {0x11}}, {}},
        {"ShortReportLacksTheERPs", factory<ERPHandler>(std::size_t{2}), 1, {words({1, 2}), words({3, 4})}, {}},
        {"ShortReportLacksTheWheels", jogwheels(2, 1024, 0), 0, {wheel(1, 1), wheel(5, 1)}, {}},
        {"ShortReportLacksTheStrips", factory<TouchstripHandler>(std::size_t{1}), 0, {words({1, 2}), {1, 2, 3, 4, 5}},
         {}},
        {"ShortReportLacksTheAnalogs",
         factory<AnalogControlHandler>(std::size_t{2}, 4096u, DeviceEvent::Poti), 0xFFFFFFFF,
         {words({1, 2}), words({3, 4})}, {}},
        {"PadOffsetAtTheEnd", factory<PadHandler>(8u), 3, {{0x05, 0x1F, 0xFF}, {0x05, 0x1F, 0xFF, 0x05}}, {}},
    };
    return cases;
}

class ControlHandlerDecoding : public ::testing::TestWithParam<DecodingCase> {};

// The comparison takes in order and number of events, so a surplus event fails a case, and an
// empty list demands that nothing is sent.
TEST_P(ControlHandlerDecoding, SendsTheExpectedEvents)
{
    const DecodingCase& c = GetParam();
    // Declared before the handler, so it is destroyed after it and the callback's pointer stays
    // valid.
    Recorder recorder;
    auto handler = c.make(recorder.callback());
    for (const Payload& report : c.reports) {
        // A copy of exactly the report's size, so that ASan sees any read past it.
        const auto bytes = std::make_unique<std::uint8_t[]>(report.size());
        std::copy(report.begin(), report.end(), bytes.get());
        handler->process(bytes.get(), report.size(), c.offset);
    }
    EXPECT_THAT(recorder.events, ElementsAreArray(c.events));
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique,
// which binds the `name` of each new row.
INSTANTIATE_TEST_SUITE_P(Payloads, ControlHandlerDecoding, ::testing::ValuesIn(decodingCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ControlHandlers, ResetMakesTheNextReportInitialiseAgain)
{
    Recorder recorder;
    EncoderHandler encoder(1, recorder.callback(), 0);
    ERPHandler erp(1, recorder.callback(), 0);
    AnalogControlHandler pedal(1, 4096, DeviceEvent::Pedal, recorder.callback(), 0);
    JogwheelHandler jog(1, recorder.callback(), 0, 1024, 0);
    ButtonHandler buttons(1, recorder.callback(), 0);
    // Four bytes are enough for every handler here, even the jog wheel. They start with 01 and 09,
    // so bit 0 is set in both and the button is pressed each time, while the positions go from 1
    // to 9.
    const Payload low = wheel(1, 0), high = wheel(9, 0);
    for (ControlHandler* h : std::initializer_list<ControlHandler*>{&encoder, &erp, &pedal, &jog, &buttons}) {
        h->process(low.data(), low.size(), 0);
        // Without this the encoder and the jog wheel would each send +8 for the second report, and
        // the button would send no second press.
        h->reset();
        h->process(high.data(), high.size(), 0);
    }
    // Only the button sends: released is its known state, not an unset one.
    EXPECT_THAT(recorder.events, ElementsAre("Button 0 pressed", "Button 0 pressed"));
}

TEST(ControlHandlers, TransactionEventsCarryTheHandlersEventType)
{
    Recorder recorder;
    ERPHandler erp(1, recorder.callback(), 0);
    PadHandler pads(4, recorder.callback());
    erp.onReportBegin();
    erp.onReportEnd();
    pads.onReportBegin();
    pads.onReportEnd();
    // The last number is the event type: 5 for ERP and 13 for PadPressure, which stands for all
    // pad events. The id is 0 as no report id is involved.
    EXPECT_THAT(recorder.events, ElementsAre("Begin 0 5", "End 0 5", "Begin 0 13", "End 0 13"));
}

// Reaches the stored values, to know some controls and not others.
class KnownPotis : public PotiHandler {
public:
    using PotiHandler::PotiHandler;
    // Writes the raw value straight into the state, so no event is sent for it.
    void know(std::size_t index, unsigned raw) { m_state[index] = raw; }
};

TEST(ControlHandlers, SendCurrentValuesReportsTheKnownValuesInATransaction)
{
    Recorder recorder;
    KnownPotis potis(4, 2049, recorder.callback(), 20);
    // With no value known yet, the begin and end events are still sent, with nothing between them.
    potis.sendCurrentValues();
    potis.know(1, 2048);
    potis.know(3, 512);
    potis.sendCurrentValues();
    // Potis 0 and 2 are still unknown and left out. Ids count from 20, and the raw values are
    // divided by the resolution less one: 2048 / 2048 = 1.0 and 512 / 2048 = 0.25.
    EXPECT_THAT(recorder.events, ElementsAre("Begin 0 6", "End 0 6", "Begin 0 6", "Poti 21 1.000", "Poti 23 0.250",
                                             "End 0 6"));
}

TEST(ControlHandlers, AnEmptyCallbackDropsEventsAndAReplacedOneGetsThem)
{
    ButtonHandler buttons(8, nullptr, 0);
    const Payload pressed{0x01}, released{0x00};
    // The press reaches nobody but must still be stored: the release below is sent only because it
    // differs from that stored state.
    buttons.process(pressed.data(), pressed.size(), 0);
    Recorder recorder;
    buttons.setCallback(recorder.callback());
    buttons.process(released.data(), released.size(), 0);
    EXPECT_THAT(recorder.events, ElementsAre("Button 0 released"));
}

class HandlerTracing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before a test replaces the set, because the logging settings are shared by the
        // whole test program.
        m_savedCategories = Logging::allowedCategories;
        Logging::setDestinationStream(&m_trace);
    }
    void TearDown() override
    {
        // The stream must be switched back here, since `m_trace` is destroyed with the fixture and
        // later output would go to a dead object.
        Logging::setDestinationStream(&std::cerr);
        Logging::setReportLevel(Logging::error);
        Logging::allowedCategories = m_savedCategories;
    }

    // Runs one report sequence through every kind of handler.
    std::vector<std::string> runAll()
    {
        Recorder recorder;
        ERPHandler erp(1, recorder.callback(), 3);
        PotiHandler poti(1, 1001, recorder.callback(), 4);
        EncoderHandler encoder(1, recorder.callback(), 5);
        PadHandler pads(2, recorder.callback());
        // The reports are 0A 00 and 14 00. The ERP moves by 10 positions, the poti reaches 20 /
        // 1000, and the encoder sees the low nibbles 10 and 4, a change of -6. Two bytes are too
        // short for a pad record, so the pads send nothing.
        for (const Payload& p : {words({10}), words({20})}) {
            erp.process(p.data(), p.size(), 0);
            poti.process(p.data(), p.size(), 0);
            encoder.process(p.data(), p.size(), 0);
            pads.process(p.data(), p.size(), 0);
        }
        return recorder.events;
    }

    std::ostringstream m_trace;

private:
    boost::container::flat_set<std::string, std::less<>> m_savedCategories;
};

TEST_F(HandlerTracing, TracesOnlyAllowedCategoriesAtInfoLevel)
{
    Logging::setReportLevel(Logging::info);
    // Poti.Data is left out on purpose of the comparison: the poti's first report then leaves no
    // line, whereas the ERP's shows up as "initializing".
    Logging::allowedCategories = {"ERP.Data", "ERP.Event", "Poti.Event", "Encoder.Event"};
    runAll();
    // The whole text is compared, so wording, padding and order of the trace lines are all fixed
    // by this test. Each handler finishes a report before the next one sees it, which puts the ERP
    // lines first.
    EXPECT_EQ(m_trace.str(),
              "ERP.Data: 03: initializing to 010\n"
              "ERP.Data: 03:      changed to 020\n"
              "ERP.Event: 03 changed by 0.010000\n"
              "Poti.Event: 04 changed to 0.020000\n"
              "Encoder.Event: 05 changed by -6\n");
}

TEST_F(HandlerTracing, EventsDoNotDependOnTracing)
{
    Logging::setReportLevel(Logging::info);
    // Starts from the standard set and adds to it, so that the trace statements of these handlers
    // really run in the first pass.
    Logging::initAllowedCategories();
    Logging::allowedCategories.insert({"ERP.Data", "ERP.Event", "Poti.Data", "Poti.Event", "Encoder.Event",
                                       "Pad.Switch.Event", "Pad.Hit.Event"});
    const auto traced = runAll();
    // At error level the info traces are off, which makes the second pass the untraced one.
    Logging::setReportLevel(Logging::error);
    const auto untraced = runAll();
    EXPECT_THAT(traced, ElementsAreArray(untraced));
    // Two empty lists would be equal as well, so this makes sure that there was something to
    // compare.
    EXPECT_THAT(traced, ::testing::Not(IsEmpty()));
}

TEST(DeviceEventRecord, ButtonValueHoldsOneByteAndZeros)
{
    const DeviceEvent e = DeviceEvent::button(7, true);
    // The button event writes a single bool into the union. Reading 1 through the 32-bit member
    // shows that the constructor cleared the other bytes first; this relies on a little-endian
    // machine, where the bool is the lowest byte.
    EXPECT_EQ(e.value.uintValue, 1u);
    EXPECT_EQ(e.extra, 0u);
    EXPECT_EQ(e.extraByte, 0u);
    EXPECT_EQ(DeviceEvent().type, static_cast<std::uint32_t>(DeviceEvent::InvalidType));
}

}  // namespace
}  // namespace VQ::Kestrel2
