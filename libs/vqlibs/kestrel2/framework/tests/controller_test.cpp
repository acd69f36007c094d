/*
 * Checks a controller's traffic in both directions against a service played in the same process.
 * Requests pass through the local connection to the service, which records their words before
 * answering; notifications travel the other way and end as text lines in the callback. In a
 * record, word 0 counts the bytes from the tag at byte 12 onwards, words 1 and 2 give the byte
 * offset and length of the reply, and word 3 is the tag. The fixture connects first, so request 0
 * is the connect record and a test's own requests start at index 1.
 */
#include "kestrel2/framework/controller.hpp"
#include "kestrel2/framework/controller_callback.hpp"
#include "kestrel2/framework/subscription.hpp"
#include "kestrel2/logging.hpp"
#include "kestrel2/midi/sysex_message.hpp"
#include "stand_in_service.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string>

namespace VQ::Kestrel2::Testing {
namespace {

using ::testing::ElementsAre;

// The parts joined by blanks, appended one by one (GCC 12 reports a false
// overlap for a literal prepended to a temporary string at -O3).
std::string joined(std::initializer_list<std::string> parts)
{
    std::string text;
    for (auto const& part : parts) {
        // The blank depends on the text so far, not on the part's index, so an empty first part
        // leaves no leading blank.
        if (!text.empty())
            text += ' ';
        text += part;
    }
    return text;
}

// What the callback saw, as text lines in order.
class RecordingCallback : public ControllerCallback {
public:
    void onMIDIWords(std::uint8_t port, std::vector<std::uint32_t>& words) override
    {
        // One call gives one line however many words it carries, so a test can see where a run of
        // words was split.
        std::string line = joined({"words", std::to_string(port)});
        for (auto word : words)
            line = joined({line, std::to_string(word)});
        seen.push_back(line);
    }
    void onSysEx(std::uint8_t port, SysExMessage& message) override
    {
        // Numbers are printed in decimal: id 0x000102 appears as 258. The data bytes are only
        // counted.
        seen.push_back(joined({"sysex", std::to_string(port), std::to_string(message.manufacturerId()),
                               std::to_string(message.data().size())}));
    }
    bool onButton(std::uint32_t id, std::uint8_t value) override
    {
        seen.push_back(joined({"button", std::to_string(id), std::to_string(value)}));
        return true;
    }
    void onParameterChanged(std::uint32_t code, std::uint32_t value) override
    {
        seen.push_back(joined({"uint", std::to_string(code), std::to_string(value)}));
    }
    void onParameterChanged(std::uint32_t code, float value) override
    {
        // std::to_string prints six decimals, so 0.5 is expected as "0.500000".
        seen.push_back(joined({"float", std::to_string(code), std::to_string(value)}));
    }
    void onDeviceState(bool connected) override { seen.push_back(connected ? "device on" : "device off"); }
    void onActive(bool active) override { seen.push_back(active ? "active" : "inactive"); }

    // Filled without a lock by callbacks on the connection's thread. Read it only after waiting
    // for that thread, as notify does.
    std::vector<std::string> seen;
};

// Connects before the test body and disconnects after it, even where the body has already dropped
// or closed the connection, so disconnect has to bear a second call.
class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(controller.connect("tarn", 7, Controller::kClientKindMIDI, &callback, service.connection)); }
    void TearDown() override { controller.disconnect(); }

    // Delivers a notification on the connection's thread and waits for it.
    void notify(std::vector<std::uint32_t> const& words)
    {
        auto message = Message::make(words);
        // ASSERT_TRUE returns from the enclosing function, which must therefore be void; a failure
        // here leaves the helper and marks the test failed, but the test body goes on.
        ASSERT_TRUE(service.connection->notify(*message));
        service.connection->waitIdle();
    }

    // Members are destroyed in reverse order, so the controller goes before the callback and the
    // service it was connected to.
    StandInService service;
    RecordingCallback callback;
    Controller controller{0x2110};
};

TEST_F(ControllerTest, ConnectSendsTheClientRecordAndOpensForMIDI)
{
    auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    auto const& words = requests.front();
    ASSERT_GE(words.size(), 10u);
    // The name starts at byte 32 and takes 5 bytes with its terminating zero. The record is thus
    // 37 bytes long, and word 0 holds 37 - 12 = 25. Word 4 is the id given to the constructor,
    // word 5 the second argument of connect, word 6 the client kind and word 7 the name's byte
    // count.
    EXPECT_THAT(std::vector<std::uint32_t>(words.begin(), words.begin() + 8),
                ElementsAre(25u, 24u, 1032u, 0x03444900u, 0x2110u, 7u, 0x4D696469u, 5u));
    // Five bytes are compared so that the terminating zero is checked too.
    EXPECT_EQ(std::memcmp(reinterpret_cast<char const*>(words.data() + 8), "tarn", 5), 0);
    EXPECT_TRUE(service.connection->openedForMIDI());
    EXPECT_TRUE(controller.isConnected());
    // A second connect while connected is refused.
    EXPECT_FALSE(controller.connect("again", 0, 0, &callback, service.connection));
}

TEST(ControllerConnect, LongNamesAreCutAndOtherKindsAreNotMIDI)
{
    StandInService service;
    RecordingCallback callback;
    Controller controller(1);
    ASSERT_TRUE(controller.connect(std::string(2000, 'x'), 0, 0x41707020, &callback, service.connection));
    // requests() returns a temporary, so the front record is copied here; a reference to it would
    // dangle after this statement.
    auto words = service.requests().front();
    // The name area is limited to 1024 bytes, which makes word 0 32 + 1024 - 12 = 1044.
    EXPECT_EQ(words[7], 1024u);
    EXPECT_EQ(words[0], 1044u);
    EXPECT_FALSE(service.connection->openedForMIDI());
    controller.disconnect();

    // A null connection has to be refused by connect's return value.
    Controller unconnected(1);
    EXPECT_FALSE(unconnected.connect("x", 0, 0, &callback, nullptr));
}

TEST_F(ControllerTest, RequestsAreAnsweredInPlace)
{
    // The result is 42 only if the parameter code arrived in word 4, so this checks the request as
    // well as the reply in word 5.
    service.answer(Message::kGetParameterUInt, [](Message& m) { m.setWord(5, m.word(4) == 0x46557372 ? 42 : 0); });
    service.answer(Message::kGetParameterFloat, [](Message& m) { m.setFloatWord(5, 0.25f); });
    service.answer(Message::kGetSecondOutput, [](Message& m) { m.setWord(4, Message::kTrue); });
    // Six bytes include the terminating zero. The text area of this reply starts at byte 28, which
    // is word 7.
    service.answer(Message::kGetSerialNumber, [](Message& m) { std::memcpy(m.bytes() + 28, "SN-77", 6); });
    std::uint32_t value = 0;
    EXPECT_TRUE(controller.getParameter(0x46557372, value));
    EXPECT_EQ(value, 42u);
    float level = 0;
    EXPECT_TRUE(controller.getParameter(1u, level));
    EXPECT_FLOAT_EQ(level, 0.25f);
    EXPECT_TRUE(controller.getSecondOutput());
    std::string serial;
    EXPECT_TRUE(controller.getSerialNumber(serial));
    EXPECT_EQ(serial, "SN-77");

    auto requests = service.requests();
    // The record ends after word 4 (8 + 12 = 20 bytes), and the reply offset 20 points just behind
    // it. The answer therefore lands in word 5, outside the words that were recorded.
    EXPECT_THAT(requests[1], ElementsAre(8u, 20u, 4u, 0x03566775u, 0x46557372u));
}

TEST_F(ControllerTest, OneWayRequestsCarryTheirArguments)
{
    controller.setMode(0x4D494449);
    controller.saveUserData();
    controller.updateMIDI(9);
    controller.requestControlValues();
    auto requests = service.requests();
    // The connect record and the four requests above.
    ASSERT_EQ(requests.size(), 5u);
    // The mode travels in word 5 behind a zero word, whereas updateMIDI puts its argument straight
    // into word 4. Reply length 0 marks a request that expects no answer.
    EXPECT_THAT(requests[1], ElementsAre(12u, 16u, 0u, 0x0344734Du, 0u, 0x4D494449u));  // 'DsM'
    EXPECT_THAT(requests[2], ElementsAre(8u, 16u, 0u, 0x03447340u, 0u));               // 'Ds@'
    EXPECT_THAT(requests[3], ElementsAre(8u, 16u, 0u, 0x034D7500u, 9u));               // 'Mu'
    EXPECT_THAT(requests[4], ElementsAre(8u, 16u, 0u, 0x03657130u, 0xFFFFFFFFu));      // 'eq0'
}

// The one-word gets: the request, the answer the service writes into word 4,
// and what the caller receives; nothing changes when the send fails.
struct WordGetCase {
    const char* name;
    std::uint32_t tag;
    std::uint32_t replyLength;
    std::uint32_t answer;
    std::int64_t expected;
};

// Runs the fixture once for each case, so every get starts on a fresh connection and can drop it
// at the end.
class WordGets : public ControllerTest, public ::testing::WithParamInterface<WordGetCase> {
protected:
    // Brings the three differently typed getters to one signature. A new case with another tag
    // needs its own branch here, or it would end in the firmware getter.
    bool ask(std::uint32_t tag, std::int64_t& out)
    {
        switch (tag) {
        case Message::kGetServiceValue: {
            std::uint32_t value = 0;
            // The comma expression assigns only after a successful call and then yields true, so a
            // failed get leaves out untouched.
            return controller.getServiceValue(value) && (out = value, true);
        }
        case Message::kGetFactoryValue: {
            // The signed local matters when widening to 64 bits: 0xFFFFFFFE becomes -2 instead of
            // 4294967294.
            std::int32_t value = 0;
            return controller.getFactoryValue(value) && (out = value, true);
        }
        default: {
            std::uint32_t value = 0;
            return controller.getFirmwareVersion(value) && (out = value, true);
        }
        }
    }
};

TEST_P(WordGets, AnswerInWordFour)
{
    const WordGetCase& c = GetParam();
    std::vector<std::uint32_t> seenByService;
    service.answer(c.tag, [&](Message& m) {
        // Both words are read before the answer overwrites word 4, so they show what the
        // controller had put into the reply area.
        seenByService = {m.word(4), m.word(5)};
        m.setWord(4, c.answer);
    });
    std::int64_t value = -99;
    ASSERT_TRUE(ask(c.tag, value));
    EXPECT_EQ(value, c.expected);
    // The request itself ends with the tag (4 + 12 = 16 bytes), so the reply offset 16 is word 4.
    // A reply length of 8 also covers word 5.
    EXPECT_THAT(service.requests().back(), ElementsAre(4u, 16u, c.replyLength, c.tag));
    if (c.tag == Message::kGetServiceValue) {
        EXPECT_THAT(seenByService, ElementsAre(0u, 2u));  // word 5 preset to 2
    }

    // Waiting after the drop makes sure that it has taken effect before the next get is tried.
    service.connection->drop();
    service.connection->waitIdle();
    // No case expects -99, so finding it again proves that the failed get wrote nothing.
    value = -99;
    EXPECT_FALSE(ask(c.tag, value));
    EXPECT_EQ(value, -99);
}

// The last argument turns the case name into the test's suffix. GoogleTest wants these names
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Requests, WordGets,
                         ::testing::Values(WordGetCase{"ServiceValue", Message::kGetServiceValue, 8, 77, 77},
                                           WordGetCase{"FactoryValueIsSigned", Message::kGetFactoryValue, 4,
                                                       0xFFFFFFFE, -2},
                                           WordGetCase{"FirmwareVersion", Message::kGetFirmwareVersion, 4, 0x0102,
                                                       0x0102}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, AnUnterminatedTextReplyIsCutAtItsArea)
{
    // Fills all 512 bytes of the text area from byte 28 on, leaving no room for a zero. The reader
    // has to stop at the area's end by itself.
    service.answer(Message::kGetDeviceText, [](Message& m) { std::memset(m.bytes() + 28, 'a', 512); });
    std::string text;
    EXPECT_TRUE(controller.getDeviceText(text));
    EXPECT_EQ(text.size(), 512u);
}

TEST_F(ControllerTest, ParameterNotificationsKeepTheirCrossedForms)
{
    // The tag ending in 0x66 ('f') delivers an integer and the one ending in 0x75 ('u') a float,
    // the reverse of what the letters suggest. Swapping them to match would break this test.
    notify({12, 16, 0, 0x03564E66, 9, 7});
    notify({12, 16, 0, 0x03564E75, 9, std::bit_cast<std::uint32_t>(0.5f)});
    EXPECT_THAT(callback.seen, ElementsAre("uint 9 7", "float 9 0.500000"));
}

TEST_F(ControllerTest, StateNotificationsSetDeviceStateAndActive)
{
    notify({8, 16, 0, 0x03444E00, Message::kTrue});
    EXPECT_EQ(controller.deviceState(), 1);
    // A plain 1 is not Message::kTrue and counts as off.
    notify({8, 16, 0, 0x03444E00, 1});
    EXPECT_EQ(controller.deviceState(), 0);
    notify({8, 16, 0, 0x03434E00, Message::kTrue});
    EXPECT_TRUE(controller.active());
    EXPECT_THAT(callback.seen, ElementsAre("device on", "device off", "active"));
}

TEST_F(ControllerTest, MIDIWordsAndSysExBlocksArriveInOrder)
{
    // Two plain words, a block (F0 00 01 02, length 5, two data words), one plain word.
    notify({52, 16, 0, 0x034D5300, 0, 0, 3, 0, 7, 0x90, 0x91, 0x020100F0, 5, 0x44434241, 0xF7, 0x80});
    // The block takes four of the seven counted words: start, length and two for the 5 data bytes.
    // The words collected before it must be delivered first, and those behind it start a new call,
    // or the order would be lost. The id bytes 00 01 02 read as 0x000102, which is 258.
    EXPECT_THAT(callback.seen, ElementsAre("words 3 144 145", "sysex 3 258 5", "words 3 128"));
}

TEST_F(ControllerTest, CountsFromThePeerAreBoundedByTheRecord)
{
    // Claims 1000 buttons, holds one.
    notify({24, 16, 0, 0x03734E00, 0, 0, 1000, 5, 1});
    // Claims 1000 MIDI words, holds one; a sysex length beyond the record.
    notify({28, 16, 0, 0x034D5300, 0, 0, 0, 0, 1000, 0x90});
    // The block claims far more data than the record holds; neither a sysex line nor a words line
    // may come of it.
    notify({32, 16, 0, 0x034D5300, 0, 0, 0, 0, 1000, 0x000041F0, 0xFFFFFFFF});
    // A record whose size word claims more than it holds.
    notify({0xFFFFFFF0, 16, 0, 0x03734E00, 0, 0, 0xFFFFFFFF});
    // Buttons are pairs of id and value from byte 28 on. The first record is 36 bytes long and so
    // has room for one pair, whatever its count says; the last one ends at byte 28 and has none.
    EXPECT_THAT(callback.seen, ElementsAre("button 5 1", "words 0 144"));
}

TEST_F(ControllerTest, ShortOrUnknownMessagesAreNotHandled)
{
    // A first word of 3 means 3 + 12 = 15 bytes, one too few to contain the whole tag, although
    // the array holds all 16.
    std::uint32_t words[4] = {3, 16, 0, 0x03444E00};
    Message shortMessage(words, sizeof words);
    EXPECT_FALSE(controller.handleMessage(1, shortMessage));
    auto unknown = Message::make({4, 16, 0, 0x03585858});
    EXPECT_FALSE(controller.handleMessage(1, *unknown));
}

TEST_F(ControllerTest, PingIsEchoedAndTraceSettingsAnswerInPlace)
{
    notify({12, 16, 0, 0x03404000, 1, 2});
    // The echo has a different tag but the same two words. It is already recorded here because
    // notify waited for the connection's thread.
    EXPECT_THAT(service.requests().back(), ElementsAre(12u, 16u, 0u, 0x03402300u, 1u, 2u));

    auto set = Message::make({8, 16, 0, 0x03237349, 0, 250});
    EXPECT_TRUE(service.connection->request(*set));
    // The reply is written into this same message. Its value goes to word 5, hence reply offset 20
    // and length 4.
    auto get = Message::make({8, 16, 0, 0x03236749, 0, 0});
    EXPECT_TRUE(service.connection->request(*get));
    EXPECT_EQ(get->word(5), 250u);
    EXPECT_EQ(get->replyOffset(), 20u);
    EXPECT_EQ(get->replyLength(), 4u);
}

TEST_F(ControllerTest, TimeStampsFromThePeerAtTheEndsOfTheirRangeAreTraced)
{
    std::ostringstream trace;
    Logging::setDestinationStream(&trace);
    Logging::setReportLevel(Logging::info);
    Logging::allowedCategories = {"Debug"};
    // Event and ping times are traced only in this mode, so it has to be set before the
    // notifications below.
    auto ipc = Message::make({8, 16, 0, 0x0323733F, 0, ControllerBase::kTraceModeIPC});
    EXPECT_TRUE(service.connection->request(*ipc));

    // The words are the upper halves of 64-bit times. With the lower halves used below they reach
    // both ends of the signed range, 0x7FFFFFFFFFFFFFFF and 0x8000000000000000, where a plain
    // signed difference to the current time could overflow.
    for (std::uint32_t high : {0u, 0x80000000u, 0x7FFFFFFFu}) {
        notify({24, 16, 0, 0x03734E00, high, 0xFFFFFFFF, 1, 5, 1});
        notify({12, 16, 0, 0x03402300, high, 0});
    }
    // The trace stream is local to this test, so logging must be pointed elsewhere before it is
    // destroyed.
    Logging::setDestinationStream(&std::cerr);
    Logging::setReportLevel(Logging::error);

    EXPECT_THAT(callback.seen, ElementsAre("button 5 1", "button 5 1", "button 5 1"));
    const std::string lines = trace.str();
    EXPECT_NE(lines.find("Debug: Event Trans.: "), std::string::npos) << lines;
    EXPECT_NE(lines.find("Debug: Ping took "), std::string::npos) << lines;
}

TEST_F(ControllerTest, AfterADropEverySendFailsAtOnce)
{
    service.connection->drop();
    service.connection->waitIdle();
    EXPECT_FALSE(controller.isConnected());
    // After a drop the state is -1, distinct from 0 for a device reported as off.
    EXPECT_EQ(controller.deviceState(), -1);
    const auto before = service.requests().size();
    std::uint32_t value = 5;
    EXPECT_FALSE(controller.getParameter(1u, value));
    EXPECT_EQ(value, 5u);
    EXPECT_FALSE(controller.setParameter(1u, 2u));
    EXPECT_FALSE(controller.sendDisplayData("x", 1));
    // The failed calls were refused on the controller's side: nothing more reached the service.
    EXPECT_EQ(service.requests().size(), before);
}

TEST_F(ControllerTest, AnEmptyRecordIsNotTakenForADrop)
{
    // Supplies a valid address for a record of length zero.
    std::uint32_t nothing = 0;
    ASSERT_TRUE(service.connection->notify(Message(&nothing, 0)));
    service.connection->waitIdle();
    EXPECT_TRUE(controller.isConnected());
    std::uint32_t value = 0;
    // Succeeds without a prepared answer, since the service accepts any tag; what counts is that
    // the request still gets through.
    EXPECT_TRUE(controller.getParameter(1u, value));
}

TEST_F(ControllerTest, DisconnectTellsTheCallbackAndSendsDisconnect)
{
    controller.disconnect();
    // Disconnecting reports the device as off but sends no "inactive" line.
    EXPECT_THAT(callback.seen, ElementsAre("device off"));
    EXPECT_THAT(service.requests().back(), ElementsAre(4u, 16u, 0u, 0x03442D00u));
    EXPECT_FALSE(controller.isConnected());
}

TEST_F(ControllerTest, MIDIAndSysExRecords)
{
    // An empty list sends nothing, which is why only three requests are counted below.
    controller.sendMIDIWords({}, 1, 2);
    controller.sendMIDIWords({0x90, 0x80}, 1, 2);
    controller.sendSysEx(SysExMessage(0x410000, {1, 2, 3, 4, 5}), 3, 4);
    auto requests = service.requests();
    ASSERT_EQ(requests.size(), 3u);
    auto const& words = requests[1];
    EXPECT_EQ(words[0], 32u);
    // Words 6 and 7 are the two trailing arguments, word 8 is the number of MIDI words that
    // follow.
    EXPECT_THAT(std::vector<std::uint32_t>(words.begin() + 6, words.end()), ElementsAre(1u, 2u, 2u, 0x90u, 0x80u));
    auto const& sysex = requests[2];
    ASSERT_EQ(sysex.size(), 13u);
    EXPECT_EQ(sysex[0], 40u);
    // Counts the start word, the length word and two data words. The 5 data bytes are packed
    // lowest byte first, and the rest of the second word is zero.
    EXPECT_EQ(sysex[8], 4u);
    EXPECT_EQ(sysex[9], 0x000041F0u);
    EXPECT_EQ(sysex[10], 5u);
    EXPECT_EQ(sysex[11], 0x04030201u);
    EXPECT_EQ(sysex[12], 0x00000005u);
}

TEST(ControllerMessages, DisplayMessageCutsItsRectangleTo16Bits)
{
    auto message = Controller::makeDisplayMessage(2, GP::Rect{0x10001, 3, 0x10005, 9}, 0);
    EXPECT_EQ(message->word(0), 20u);
    EXPECT_EQ(message->word(7), 0u);
    // Word 5 packs the first corner, cut to 16 bits each: 0x10001 becomes 1, beside 3. Word 6
    // packs the size, 0x10005 - 0x10001 = 4 by 9 - 3 = 6.
    EXPECT_EQ(message->word(5), 0x00010003u);
    EXPECT_EQ(message->word(6), 0x00040006u);
    // isTrue reads word 4, which the reply overwrites in place.
    message->setWord(4, Message::kTrue);
    EXPECT_TRUE(message->isTrue());
}

TEST(SubscriptionTest, DeviceNamesInBothEncodingsAndBounded)
{
    Subscription subscription;
    std::vector<std::string> names;
    subscription.onDeviceAdded = [&](std::uint32_t value, std::string const& name) {
        names.push_back(std::to_string(value) + ":" + name);
    };
    // Version 2: UTF-16 "Ka".
    auto utf16 = Message::make({24, 16, 0, 0x02444E2B, 0, 9, 0, 0x0061004B, 0});
    EXPECT_TRUE(subscription.handleMessage(1, *utf16));
    // Version 3: 8-bit text without a terminating zero inside the record.
    auto text = Message::make({20, 16, 0, 0x03444E2B, 0, 4, 0, 0x41414141});
    EXPECT_TRUE(subscription.handleMessage(1, *text));
    auto removed = Message::make({20, 16, 0, 0x03444E2D, 0, 4, 0, 0});
    // No function is set for removed devices, so the message counts as not handled.
    EXPECT_FALSE(subscription.handleMessage(1, *removed));
    EXPECT_THAT(names, ElementsAre("9:Ka", "4:AAAA"));
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
