#include "board/firmware/pmx_mk3_firmware_controller.hpp"

#include "base/asio/worker_thread.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "board/io/testing/recording_io_mediator.hpp"
#include "board/leds/template_lights.hpp"
#include "board/templates/tests/test_templates.hpp"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using bytes = std::vector<std::uint8_t>;

bytes frame_bytes(const std::vector<std::byte>& frame)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(frame.data());
    return bytes(data, data + frame.size());
}

// The recording mediator, with the HID jobs run on `event_loop` (when one is
// given) as on the Event thread, and the intercore jobs counted.
class recording_mediator final : public AbstractIOMediator {
public:
    void handleIntercoreUniversalPacket(const midi::universal_packet&) override {}
    void handleIntercoreSysex7(std::uint8_t, midi::sysex7&&) override {}
    void handleSelfTestReply(const std::byte*, std::size_t) override {}
    void send_universal_packet(const midi::universal_packet&) override {}
    void send_universal_packets(std::span<const midi::universal_packet>) override {}
    void send_sysex7(std::uint8_t, midi::sysex7&&) override {}
    void send_sysex7(std::uint8_t, const midi::sysex7&) override {}

    void sendIntercoreCommand(std::span<const std::byte> frame) override { recorder.sendIntercoreCommand(frame); }
    void withIntercoreCommandSender(std::function<void(const intercore_command_writer&)> job) override
    {
        ++intercore_jobs;
        recorder.withIntercoreCommandSender(std::move(job));
    }
    void sendHIDReport(std::span<const std::uint8_t> report) override { recorder.sendHIDReport(report); }
    void withHIDReportSender(std::function<void(const hid_report_writer&)> job) override
    {
        if (event_loop == nullptr) {
            recorder.withHIDReportSender(std::move(job));
            return;
        }
        boost::asio::dispatch(*event_loop, [this, job = std::move(job)] { recorder.withHIDReportSender(job); });
    }
    void dispatchOnEventThread(std::function<void()> job) override { recorder.dispatchOnEventThread(std::move(job)); }

    // The reports sent since the last call.
    std::vector<bytes> take_reports()
    {
        auto all = recorder.sent_reports();
        std::vector<bytes> fresh(all.begin() + static_cast<std::ptrdiff_t>(taken), all.end());
        taken = all.size();
        return fresh;
    }
    std::vector<bytes> frames() const
    {
        std::vector<bytes> result;
        for (const auto& frame : recorder.sent_commands()) {
            result.push_back(frame_bytes(frame));
        }
        return result;
    }

    testing::recording_io_mediator recorder;
    boost::asio::io_context* event_loop = nullptr;
    int intercore_jobs = 0;
    std::size_t taken = 0;
};

const control_group_configuration starting_configuration{0x06, 0x06, 0x06, 0x06, 0x30, 0x10, 0x10,
                                                         0x10, 0x02, 0x01, 0x02, 0x02, 0x01, 0x01};

bytes config_item(std::uint8_t item, std::uint8_t kind, std::uint8_t value)
{
    bytes r(33, 0);
    r[0] = 0xF4;
    r[1] = 0x22;
    r[2] = item;
    r[3] = kind;
    r[4] = value;
    return r;
}

bytes control_group_report(const control_group_configuration& configuration)
{
    bytes r(1 + configuration.size());
    r[0] = 0xA0;
    std::copy(configuration.begin(), configuration.end(), r.begin() + 1);
    return r;
}

struct recording_template_lights final : abstract_template_lights {
    std::optional<std::uint8_t> color;
    bool key_lights = true;

    void show_template_color(std::uint8_t code) override { color = code; }
    void set_key_lights_enabled(bool enabled) override { key_lights = enabled; }
};

class FirmwareController : public os::testing::board_test {
protected:
    std::shared_ptr<recording_mediator> mediator = std::make_shared<recording_mediator>();
    std::shared_ptr<recording_template_lights> lights = std::make_shared<recording_template_lights>();
    PMXMk3FirmwareController controller{mediator, lights};
    vq::testing::log_capture log;
};

TEST_F(FirmwareController, AFreshControllerHoldsTheStartingConfigurationAndSendsItOnlyAfterTheVersion)
{
    EXPECT_EQ(controller.controlGroupConfiguration(), starting_configuration);
    controller.setControlGroupConfiguration();
    EXPECT_THAT(mediator->take_reports(), IsEmpty());

    controller.sendVersion({"1.234", true});
    controller.setControlGroupConfiguration();
    EXPECT_THAT(mediator->take_reports(),
                ElementsAre(bytes{0xA0, 0x06, 0x06, 0x06, 0x06, 0x30, 0x10, 0x10, 0x10, 0x02, 0x01, 0x02, 0x02,
                                  0x01, 0x01}));
}

TEST_F(FirmwareController, StartUpFrames)
{
    controller.sendVersion({"1.2345678", false});
    bytes image(512);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i);
    }
    controller.sendPersistentData(image);
    controller.requestInputReports();

    const auto frames = mediator->frames();
    ASSERT_EQ(frames.size(), 4U);
    EXPECT_EQ(frames[0], (bytes{14, 0, 0, 0, 4, 0, 0, 0, '1', '.', '2', '3', '4', 0}));
    EXPECT_EQ(frames[1], (bytes{9, 0, 0, 0, 6, 0, 0, 0, 0}));
    const bytes& persistent = frames[2];
    ASSERT_EQ(persistent.size(), 520U);
    EXPECT_EQ(bytes(persistent.begin(), persistent.begin() + 8), (bytes{0x08, 0x02, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bytes(persistent.begin() + 8, persistent.end()), image);
    EXPECT_EQ(frames[3], (bytes{8, 0, 0, 0, 5, 0, 0, 0}));
}

TEST_F(FirmwareController, BrightnessAndKeybedSettings)
{
    struct row {
        const char* what;
        std::function<void()> call;
        std::vector<bytes> reports;
    };
    const std::vector<row> rows{
        {"LED brightness 1.0", [&] { controller.setLEDBrightness(1.0F); }, {{0xF3, 127}}},
        {"LED brightness 0.5", [&] { controller.setLEDBrightness(0.5F); }, {{0xF3, 63}}},
        {"LED brightness below 0", [&] { controller.setLEDBrightness(-0.5F); }, {{0xF3, 0}}},
        {"LED brightness NaN", [&] { controller.setLEDBrightness(std::nanf("")); }, {{0xF3, 0}}},
        {"aftertouch curve 1.0", [&] { controller.setAftertouchCurve(1.0F); },
         {config_item(0x20, 4, 255), config_item(0x21, 4, 255)}},
        {"aftertouch sensitivity 0.5", [&] { controller.setAftertouchSensitivity(0.5F); },
         {config_item(0x30, 4, 127), config_item(0x31, 4, 127)}},
        {"aftertouch threshold 0.1", [&] { controller.setAftertouchThreshold(0.1F); },
         {config_item(0x40, 4, 25), config_item(0x41, 4, 25)}},
        {"aftertouch delay 300 ms", [&] { controller.setAftertouchDelay(300ms); }, {config_item(0x50, 4, 44)}},
    };
    for (const auto& r : rows) {
        r.call();
        EXPECT_EQ(mediator->take_reports(), r.reports) << r.what;
    }

    controller.setAftertouchMode(midi_mappings::aftertouch_mode::poly_key_pressure);
    const auto items = mediator->take_reports();
    ASSERT_EQ(items.size(), 16U);
    for (std::uint8_t i = 0; i < 16; ++i) {
        EXPECT_EQ(items[i], config_item(i, 4, 2));
    }
}

TEST_F(FirmwareController, PedalCalibration)
{
    const vq::symbol expression("PedalExpression");
    controller.sendPedalCalibrationCommand(expression, 1);
    controller.sendPedalCalibrationCommand(expression, 3);
    controller.sendPedalCalibrationCommand(vq::symbol("PedalAssign2"), 21);
    const auto reports = mediator->take_reports();
    ASSERT_EQ(reports.size(), 3U);
    bytes expected(33, 0);
    expected[0] = 0xF4;
    expected[1] = 0x11;
    expected[2] = 1;
    expected[3] = 3;
    EXPECT_EQ(reports[0], expected);
    EXPECT_EQ(bytes(reports[1].begin(), reports[1].begin() + 4), (bytes{0xF4, 0x13, 1, 3}));
    EXPECT_EQ(bytes(reports[2].begin(), reports[2].begin() + 4), (bytes{0xF4, 21, 3, 3}));

    // Calibration frames leave on the IntercoreIO thread.
    controller.setPedalCalibration(vq::symbol("PedalAssign2"), 0x0102, 0x0FFF);
    EXPECT_EQ(mediator->intercore_jobs, 1);
    EXPECT_THAT(mediator->frames(), ElementsAre(bytes{14, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0x02, 0x01, 0xFF, 0x0F}));

    const std::vector<pedal_calibration> five{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};
    controller.setPedalCalibrations(five);
    const auto frames = mediator->frames();
    ASSERT_EQ(frames.size(), 5U);
    for (std::uint8_t pedal = 0; pedal < 4; ++pedal) {
        EXPECT_EQ(frames[1 + pedal][8], pedal);
        EXPECT_EQ(frames[1 + pedal][10], 2 * pedal + 1);
    }

    controller.sendPedalCalibrationCommand(vq::symbol("Harp"), 1);
    controller.setPedalCalibration(vq::symbol("Harp"), 1, 2);
    EXPECT_THAT(mediator->take_reports(), IsEmpty());
    EXPECT_EQ(mediator->frames().size(), 5U);
    EXPECT_TRUE(log.contains("sendPedalCalibrationCommand: unknown pedal Harp"));
}

TEST_F(FirmwareController, DisplayBrightnessWritesTheBacklightBelowTheBoardRoot)
{
    const auto node = board().write_board_file("/sys/class/backlight/panel-backlight/brightness", "");
    const auto read_node = [&] {
        std::ifstream file(node);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    controller.setDisplayBrightness(0.5F);
    EXPECT_EQ(read_node(), "134");
    controller.setDisplayBrightness(0.0F);
    EXPECT_EQ(read_node(), "13");
    controller.setDisplayBrightness(1.0F);
    EXPECT_EQ(read_node(), "255");
}

TEST_F(FirmwareController, AMissingBacklightIsLoggedCritical)
{
    controller.setDisplayBrightness(0.5F);
    EXPECT_TRUE(log.contains("critical: cannot open sysfs node: "));
}

TEST_F(FirmwareController, RoutingChangesAreSentOnlyWhenTheConfigurationChanges)
{
    controller.sendVersion({"1.0", false});
    controller.setUSBHostConnected(false);  // no change
    EXPECT_THAT(mediator->take_reports(), IsEmpty());

    controller.setUSBHostConnected(true);
    controller.setMIDIOutputPort(vq::odr::pmx::settings::midi_output_port::dual);
    controller.setKeybedDirectOutput(false);
    auto sent = mediator->take_reports();
    ASSERT_EQ(sent.size(), 3U);
    EXPECT_EQ(sent.back()[1], 0x04);  // keybed
    EXPECT_EQ(sent.back()[2], 0x07);  // wheels
    EXPECT_EQ(sent.back(), control_group_report(controller.controlGroupConfiguration()));

    controller.setKeybedDirectOutput(false);
    controller.setMIDIOutputPort(vq::odr::pmx::settings::midi_output_port::dual);
    controller.setKeyLedsFromRenderer(false);
    EXPECT_THAT(mediator->take_reports(), IsEmpty());
    controller.setKeyLedsFromRenderer(true);
    EXPECT_TRUE(controller.keyLedsFromRenderer());
    EXPECT_EQ(mediator->take_reports().at(0)[9], 1);
}

TEST_F(FirmwareController, APluginFocusLetsTheOutputPortOverruleTheTemplatesPreference)
{
    controller.sendVersion({"1.0", false});
    controller.setUSBHostConnected(true);
    auto t = testing::three_page_template();
    t.midi_output_preference = midi_mappings::midi_output_preference::din_priority;
    controller.setMIDITemplate(t, nullptr);
    EXPECT_EQ(controller.controlGroupConfiguration()[1], 0x06);  // DIN first

    mediator->take_reports();
    controller.setPluginFocus(true);
    const auto sent = mediator->take_reports();
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[0][0], 0xA4);
    EXPECT_EQ(sent[1][0], 0xA0);
    EXPECT_EQ(controller.controlGroupConfiguration()[1], 0x05);  // the port: USB first
}

TEST_F(FirmwareController, AThreePageTemplateSendsTheGoldenReports)
{
    const auto state = testing::three_page_state();
    controller.setMIDITemplate(testing::three_page_template(), &state);
    bytes joined;
    for (const auto& r : mediator->take_reports()) {
        joined.insert(joined.end(), r.begin(), r.end());
    }
    EXPECT_EQ(joined, testing::read_golden("three_page_template.bin"));
    EXPECT_EQ(lights->color, 7);  // the template's colour, Green
}

TEST_F(FirmwareController, ANewTemplateWithFewerPagesStartsAtPageZero)
{
    controller.setCurrentMIDIPage(5);
    EXPECT_THAT(mediator->take_reports(), ElementsAre(bytes{0xAF, 5, 0}));
    controller.setCurrentMIDIPage(5);
    EXPECT_THAT(mediator->take_reports(), IsEmpty());

    controller.setMIDITemplate(testing::three_page_template(), nullptr);
    const auto sent = mediator->take_reports();
    ASSERT_GT(sent.size(), 18U);
    EXPECT_EQ(sent[18], (bytes{0xAF, 0, 3}));
    for (std::size_t page = 3; page < 16; ++page) {
        EXPECT_THAT(bytes(sent[page].begin() + 1, sent[page].begin() + 203), Each(0));
        EXPECT_EQ(sent[page][203], page);
    }
    controller.setCurrentMIDIPage(2);
    EXPECT_THAT(mediator->take_reports(), ElementsAre(bytes{0xAF, 2, 3}));
}

TEST_F(FirmwareController, ATemplateWithMoreThanFourPedalsIsRefusedWhole)
{
    controller.setMIDITemplate(testing::three_page_template(), nullptr);
    mediator->take_reports();

    auto too_many = testing::three_page_template();
    too_many.keyboard_assignments.clear();
    for (const char* pedal : {"PedalAssign2", "Pedal5"}) {
        too_many.pedal_assignments[vq::symbol(pedal)] = std::nullopt;
    }
    controller.setMIDITemplate(too_many, nullptr);
    EXPECT_THAT(mediator->take_reports(), IsEmpty());
    EXPECT_TRUE(log.contains("error: setMIDITemplate: template refused"));

    // The earlier template is still the stored one: its three key zones are sent.
    controller.setVelocityCurve(vq::odr::pmx::settings::velocity_curve::hard3);
    const auto sent = mediator->take_reports();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0][1 + 8 * 2], 127);
}

TEST_F(FirmwareController, DefaultLedColour)
{
    // Without a template only the code changes.
    controller.setDefaultLedColor(vq::symbol("Red"));
    EXPECT_THAT(mediator->take_reports(), IsEmpty());

    auto t = testing::three_page_template();
    controller.setMIDITemplate(t, nullptr);
    mediator->take_reports();
    // The template has a colour of its own: nothing is sent.
    controller.setDefaultLedColor(vq::symbol("Chartreuse"));  // not a colour: Blue
    EXPECT_THAT(mediator->take_reports(), IsEmpty());

    t.color = vq::symbol();
    controller.setMIDITemplate(t, nullptr);
    EXPECT_EQ(lights->color, 11);
    mediator->take_reports();
    controller.setDefaultLedColor(vq::symbol("Violet"));
    const auto sent = mediator->take_reports();
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[0][0], 0xA2);
    EXPECT_EQ(sent[0][25 + 12], 13 * 4 + 2);
    EXPECT_EQ(sent[1][0], 0xA4);
    EXPECT_EQ(sent[1][1 + 8 + 4], 13 * 4);  // the zone without a colour of its own
    EXPECT_EQ(lights->color, 13);
}

TEST_F(FirmwareController, KeyGlowOffDarkensTheKeysAndTheirZones)
{
    controller.setMIDITemplate(testing::three_page_template(), nullptr);
    mediator->take_reports();

    controller.setKeyglowEnabled(false);
    const auto sent = mediator->take_reports();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0][0], 0xA4);
    EXPECT_EQ(sent[0][1 + 4], 0);
    EXPECT_EQ(sent[0][1 + 5], 0);
    EXPECT_FALSE(lights->key_lights);
    controller.setKeyglowEnabled(true);
    EXPECT_TRUE(lights->key_lights);
}

TEST_F(FirmwareController, FixedVelocityAndCurveResendTheKeyZones)
{
    controller.setFixedVelocity(true);  // no template: nothing to send
    EXPECT_THAT(mediator->take_reports(), IsEmpty());
    controller.setMIDITemplate(testing::three_page_template(), nullptr);
    mediator->take_reports();
    controller.setFixedVelocity(false);
    controller.setVelocityCurve(vq::odr::pmx::settings::velocity_curve::soft1);
    const auto sent = mediator->take_reports();
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[0][1 + 3] & 0x0F, 3);
    EXPECT_EQ(sent[1][1 + 3] & 0x0F, 2);
}

// The IntercoreIO thread sends the configuration while the Event thread
// changes it: every report carries one whole configuration, and the last one
// sent is the newest.
TEST_F(FirmwareController, ConfigurationReportsStayWholeUnderConcurrentChange)
{
    asio::worker_thread event;
    mediator->event_loop = &event.context();
    event.start_thread(true);
    controller.sendVersion({"1.0", false});

    control_group_configuration standalone = starting_configuration;
    update_control_group_configuration(standalone, {false, true, false, true, {}});

    constexpr int rounds = 2000;
    std::thread intercore_io([&] {
        for (int i = 0; i < rounds; ++i) {
            controller.setControlGroupConfiguration();
        }
    });
    for (int i = 0; i < rounds; ++i) {
        boost::asio::post(event.context(), [&, i] { controller.setStandaloneMIDIEnabled(i % 2 == 0); });
    }
    intercore_io.join();
    std::promise<void> drained;
    boost::asio::post(event.context(), [&] { drained.set_value(); });
    ASSERT_EQ(drained.get_future().wait_for(30s), std::future_status::ready);
    event.stop(true);

    const auto sent = mediator->take_reports();
    ASSERT_GE(sent.size(), static_cast<std::size_t>(rounds));
    for (const auto& r : sent) {
        ASSERT_TRUE(r == control_group_report(starting_configuration) || r == control_group_report(standalone));
    }
    EXPECT_EQ(sent.back(), control_group_report(controller.controlGroupConfiguration()));
    EXPECT_EQ(controller.controlGroupConfiguration(), starting_configuration);  // the last change: off
}

}  // namespace
}  // namespace vq::odr::renderer
