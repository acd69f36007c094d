/*
 * Turns settings into HID reports and intercore command frames, which it hands to the mediator to
 * write. Setters keep the value in a member; many return early when it is unchanged, and those
 * that affect routing recompute the control-group configuration and send it only if a byte
 * differs. That configuration sits in a shared, mutex-guarded object, because writers handed to
 * the mediator read it too. sendVersion must come first, since no configuration is sent before it,
 * and keyzone reports need a template from setMIDITemplate.
 */
#include "board/firmware/pmx_mk3_firmware_controller.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/system_calls.hpp"
#include "board/leds/led_colors.hpp"
#include "board/templates/template_report_set.hpp"
#include "board/templates/template_symbols.hpp"

#include <fcntl.h>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace vq::odr::renderer {

namespace pmx_mk3_reports = vq::stm32mp1::pmx_mk3;
using midi_mappings::midi_output_preference;

namespace {

constexpr std::uint32_t command_persistent_data = 0;
constexpr std::uint32_t command_pedal_calibration = 2;
constexpr std::uint32_t command_usb_version = 4;
constexpr std::uint32_t command_input_reports = 5;
constexpr std::uint32_t command_usb_midi_2 = 6;

constexpr std::size_t persistent_data_size = 512;
constexpr std::size_t usb_version_payload_size = 6;
constexpr std::size_t usb_version_text_limit = 5;

constexpr std::uint8_t control_group_report_id = 0xA0;
constexpr std::uint8_t led_brightness_report_id = 0xF3;
constexpr std::uint8_t keyzone_curve_mode = 3;

constexpr const char* backlight_node = "/sys/class/backlight/panel-backlight/brightness";

void put_le32(std::byte* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
    }
}

// A control frame: u32 total length, u32 command, the payload (little-endian).
std::vector<std::byte> make_frame(std::uint32_t command, std::span<const std::uint8_t> payload)
{
    // The length field counts its own 8 header bytes: a 512-byte payload gives 520, or 0x208,
    // stored as 08 02 00 00.
    std::vector<std::byte> frame(8 + payload.size());
    put_le32(frame.data(), static_cast<std::uint32_t>(frame.size()));
    put_le32(frame.data() + 4, command);
    std::copy(payload.begin(), payload.end(), reinterpret_cast<std::uint8_t*>(frame.data()) + 8);
    return frame;
}

// Truncation toward zero to an unsigned 32-bit value; negative values (and
// NaN) give 0, values beyond the range its largest value.
std::uint32_t truncate_to_u32(float value)
{
    // Written as a negated comparison because each comparison with NaN is false, so NaN ends here
    // as well.
    if (!(value > 0.0F)) {
        return 0;
    }
    // 4294967296 is 2^32, which a float holds exactly. Converting a float of that size or more to
    // uint32_t is undefined in C++, so the limit is checked before the cast.
    if (value >= 4294967296.0F) {
        return 0xFFFFFFFF;
    }
    return static_cast<std::uint32_t>(value);
}

std::uint8_t low_byte(float value)
{
    return static_cast<std::uint8_t>(truncate_to_u32(value) & 0xFF);
}

// Commands 1 to 3 map to 0x11 to 0x13; others pass through as their low byte.
std::uint8_t calibration_sub_command(VQ::Kestrel2::CalibrationCommand command)
{
    switch (command) {
    case 1:
        return 0x11;
    case 2:
        return 0x12;
    case 3:
        return 0x13;
    default:
        return static_cast<std::uint8_t>(command & 0xFF);
    }
}

}  // namespace

PMXMk3FirmwareController::PMXMk3FirmwareController(
    std::shared_ptr<AbstractIOMediator> mediator,
    std::shared_ptr<abstract_template_lights> template_lights)
    : mediator_(std::move(mediator)),
      template_lights_(std::move(template_lights)),
      configuration_(std::make_shared<shared_configuration>())
{
    // Fills in the configuration bytes for the initial settings without handing a report to the
    // mediator.
    updateControlGroupConfiguration(configuration_update::silent);
}

PMXMk3FirmwareController::~PMXMk3FirmwareController() = default;

void PMXMk3FirmwareController::sendVersion(const coprocessor_start_settings& settings)
{
    // Six zeroed bytes with at most five characters of text, so the last byte is always zero:
    // "1.23" is sent as 31 2E 32 33 00 00.
    std::array<std::uint8_t, usb_version_payload_size> version{};
    const auto text = settings.usb_version_text.substr(0, usb_version_text_limit);
    std::memcpy(version.data(), text.data(), text.size());
    mediator_->sendIntercoreCommand(make_frame(command_usb_version, version));

    const std::array<std::uint8_t, 1> midi_2{static_cast<std::uint8_t>(settings.usb_midi_2 ? 1 : 0)};
    mediator_->sendIntercoreCommand(make_frame(command_usb_midi_2, midi_2));
    // From here on setControlGroupConfiguration really sends. Changes made earlier are kept in the
    // configuration bytes and go out with the first report after this point.
    initialised_ = true;
}

void PMXMk3FirmwareController::sendPersistentData(std::span<const std::uint8_t> image)
{
    // The frame always carries the whole 512-byte image.
    std::array<std::uint8_t, persistent_data_size> payload{};
    // A shorter image is padded with zeros and a longer one is cut after 512 bytes.
    std::copy_n(image.begin(), std::min(image.size(), payload.size()), payload.begin());
    mediator_->sendIntercoreCommand(make_frame(command_persistent_data, payload));
}

void PMXMk3FirmwareController::requestInputReports()
{
    // This command has no payload, so the frame is just its 8-byte header.
    mediator_->sendIntercoreCommand(make_frame(command_input_reports, {}));
}

void PMXMk3FirmwareController::setControlGroupConfiguration()
{
    if (!initialised_) {
        return;
    }
    // The lambda holds the shared configuration and not the controller, so it stays valid if the
    // controller is destroyed first. It copies the bytes when it runs, so a change made in the
    // meantime is included.
    mediator_->withHIDReportSender([configuration = configuration_](const AbstractIOMediator::hid_report_writer& write) {
        // The report id followed by the 14 configuration bytes.
        std::array<std::uint8_t, 15> report{control_group_report_id};
        {
            // Held only for the copy, so that a slow report write does not block setters waiting
            // for the mutex.
            std::lock_guard lock(configuration->mutex);
            std::copy(configuration->bytes.begin(), configuration->bytes.end(), report.begin() + 1);
        }
        write(report);
    });
}

void PMXMk3FirmwareController::setUSBHostConnected(bool connected)
{
    // Needs no check for an unchanged value, since the update compares the resulting bytes and
    // sends nothing if they are equal.
    usb_host_connected_ = connected;
    updateControlGroupConfiguration(configuration_update::send_when_changed);
}

void PMXMk3FirmwareController::setLEDBrightness(float brightness)
{
    // Scales to 0 to 127: 0.5 gives 63.5, which is truncated to 63.
    const std::array<std::uint8_t, 2> report{led_brightness_report_id, low_byte(brightness * 127.0F)};
    sendReport(report);
}

void PMXMk3FirmwareController::setDisplayBrightness(float brightness)
{
    // 13 at the darkest, so the panel never goes fully dark.
    const std::string text = std::to_string(truncate_to_u32(13.0F + brightness * 242.0F));
    const std::string path = os::board_path(backlight_node);
    auto& calls = os::sys();
    const int fd = calls.open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        spdlog::critical("cannot open sysfs node: {}", path);
        return;
    }
    // A short write counts as a failure too. It is only logged, and the descriptor is closed on
    // either path.
    if (calls.write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        spdlog::error("setDisplayBrightness: cannot write {}", path);
    }
    calls.close(fd);
}

void PMXMk3FirmwareController::setStandaloneMIDIEnabled(bool enabled)
{
    standalone_midi_ = enabled;
    updateControlGroupConfiguration(configuration_update::send_when_changed);
}

void PMXMk3FirmwareController::setKeyLedsFromRenderer(bool enabled)
{
    if (enabled == key_leds_from_renderer_) {
        return;
    }
    key_leds_from_renderer_ = enabled;
    updateControlGroupConfiguration(configuration_update::send_when_changed);
}

bool PMXMk3FirmwareController::keyLedsFromRenderer() const
{
    return key_leds_from_renderer_;
}

void PMXMk3FirmwareController::setCurrentMIDIPage(std::uint8_t page)
{
    if (page == current_midi_page_) {
        return;
    }
    current_midi_page_ = page;
    // The page count is the one stored by the last accepted template.
    sendReport(pmx_mk3_reports::make_midi_page_report(page, midi_page_count_));
}

void PMXMk3FirmwareController::setMIDITemplate(const midi_mappings::midi_template& midi_template,
                                               const pmx::midi::midi_state_model* state)
{
    // Collects everything the reports depend on in a local object, so that no member changes
    // before the template has been accepted.
    template_report_settings settings;
    settings.color_code = led_color_code_from_symbol(midi_template.color).value_or(default_led_color_code_);
    settings.velocity_curve = static_cast<std::uint8_t>(velocity_curve_);
    settings.fixed_velocity = fixed_velocity_;
    settings.keyglow_off = !keyglow_enabled_;
    settings.plugin_focus = plugin_focus_;
    // The current page survives a template change if the new template has it; page 3 with a
    // two-page template falls back to page 0.
    settings.current_page = current_midi_page_ < midi_template.pages.size() ? current_midi_page_ : 0;

    // Shared because the writer keeps the finished reports alive after this method returns.
    // Building them here, and not in the writer, lets a refused template be caught before anything
    // is sent.
    std::shared_ptr<const midi_template_reports> reports;
    try {
        reports = std::make_shared<const midi_template_reports>(
            make_midi_template_reports(midi_template, state, settings));
    } catch (const std::length_error& error) {
        // Nothing is sent and the controller keeps its state.
        spdlog::error("setMIDITemplate: template refused: {}", error.what());
        return;
    }
    // The template is accepted, so the page and page count used by setCurrentMIDIPage may now
    // follow it.
    current_midi_page_ = settings.current_page;
    midi_page_count_ = static_cast<std::uint8_t>(midi_template.pages.size() & 0xFF);
    mediator_->withHIDReportSender(
        [reports](const AbstractIOMediator::hid_report_writer& write) { send_midi_template_reports(*reports, write); });

    sendLedColorToHardware(settings.color_code);
    // Has to be stored before the update below, because effectivePreference reads the template's
    // own output preference from it.
    midi_template_ = midi_template;
    updateControlGroupConfiguration(configuration_update::send_when_changed);
}

void PMXMk3FirmwareController::setVelocityCurve(vq::odr::pmx::settings::velocity_curve curve)
{
    if (curve == velocity_curve_) {
        return;
    }
    velocity_curve_ = curve;
    applyKeyzoneMappings();
}

void PMXMk3FirmwareController::setAftertouchMode(midi_mappings::aftertouch_mode mode)
{
    // Writes the mode to all 16 items from 0x00 to 0x0F.
    sendConfigItems(0x00, 16, static_cast<std::uint8_t>(mode));
}

void PMXMk3FirmwareController::setAftertouchCurve(float curve)
{
    sendConfigItems(0x20, 2, low_byte(curve * 255.0F));
}

void PMXMk3FirmwareController::setAftertouchSensitivity(float sensitivity)
{
    sendConfigItems(0x30, 2, low_byte(sensitivity * 255.0F));
}

void PMXMk3FirmwareController::setAftertouchThreshold(float threshold)
{
    sendConfigItems(0x40, 2, low_byte(threshold * 255.0F));
}

void PMXMk3FirmwareController::setAftertouchDelay(std::chrono::milliseconds delay)
{
    // Only the low byte of the millisecond count is sent, so 255 is the longest delay that arrives
    // unchanged; 300 would arrive as 44.
    sendConfigItems(0x50, 1, static_cast<std::uint8_t>(delay.count() & 0xFF));
}

void PMXMk3FirmwareController::setFixedVelocity(bool enabled)
{
    if (enabled == fixed_velocity_) {
        return;
    }
    fixed_velocity_ = enabled;
    applyKeyzoneMappings();
}

void PMXMk3FirmwareController::setDefaultLedColor(vq::symbol color)
{
    // A symbol that is not a known colour selects the built-in default code instead of being
    // refused.
    const std::uint8_t code = led_color_code_from_symbol(color).value_or(default_led_color_code);
    if (code == default_led_color_code_) {
        return;
    }
    default_led_color_code_ = code;
    // A template with a known colour of its own hides the default, so the new code is only stored
    // for later templates.
    if (!midi_template_ || templateHasKnownColor()) {
        return;
    }
    // The colour shows in three places, the wheels and touch strip, the LED hardware and the key
    // zones, and each has to be told separately.
    sendReport(pmx_mk3_reports::make_wheels_and_touchstrip_report(*midi_template_, code));
    sendLedColorToHardware(code);
    applyKeyzoneMappings();
}

void PMXMk3FirmwareController::setKeyglowEnabled(bool enabled)
{
    if (enabled == keyglow_enabled_) {
        return;
    }
    keyglow_enabled_ = enabled;
    // The lights object is optional; without one only the keyzone report carries the change.
    if (template_lights_) {
        template_lights_->set_key_lights_enabled(enabled);
    }
    applyKeyzoneMappings();
}

void PMXMk3FirmwareController::setKeybedDirectOutput(bool enabled)
{
    keybed_direct_output_ = enabled;
    // Direct output affects only the keybed byte, so recomputing the four keyboard groups is
    // enough. The call releases the mutex before the report is requested.
    if (updateKeyboardGroupDestinations()) {
        setControlGroupConfiguration();
    }
}

void PMXMk3FirmwareController::setPluginFocus(bool focus)
{
    if (focus == plugin_focus_) {
        return;
    }
    // Taken before plugin_focus_ changes, because focus decides whether the template's preference
    // counts. With a din_priority template and the port not set to dual, gaining focus switches
    // from din_priority to usb_priority and the routing must be sent.
    const midi_output_preference before = effectivePreference();
    plugin_focus_ = focus;
    applyKeyzoneMappings();
    if (effectivePreference() != before) {
        updateControlGroupConfiguration(configuration_update::send_when_changed);
    }
}

void PMXMk3FirmwareController::setMIDIOutputPort(vq::odr::pmx::settings::midi_output_port port)
{
    if (port == midi_output_port_) {
        return;
    }
    midi_output_port_ = port;
    updateControlGroupConfiguration(configuration_update::send_when_changed);
}

void PMXMk3FirmwareController::sendPedalCalibrationCommand(vq::symbol pedal,
                                                           VQ::Kestrel2::CalibrationCommand command)
{
    mediator_->withHIDReportSender([pedal, command](const AbstractIOMediator::hid_report_writer& write) {
        // The name is looked up inside the writer, so an unknown pedal is logged when the writer
        // runs and nothing is written.
        const auto index = pedal_index_from_symbol(pedal);
        if (!index) {
            spdlog::error("sendPedalCalibrationCommand: unknown pedal {}", pedal);
            return;
        }
        pmx_mk3_reports::command_report report{};
        report[0] = pmx_mk3_reports::command_report_id;
        report[1] = calibration_sub_command(command);
        report[2] = *index;
        report[3] = pmx_mk3_reports::config_item_pedal;
        write(report);
    });
}

void PMXMk3FirmwareController::setPedalCalibration(vq::symbol pedal, std::uint16_t first, std::uint16_t second)
{
    const auto index = pedal_index_from_symbol(pedal);
    if (!index) {
        spdlog::error("setPedalCalibration: unknown pedal {}", pedal);
        return;
    }
    // Pedal index, a zero byte, then both values with the low byte first: 0x1234 is sent as 34 12.
    // With the header the frame is 14 bytes long.
    const std::array<std::uint8_t, 6> payload{*index,
                                              0,
                                              static_cast<std::uint8_t>(first & 0xFF),
                                              static_cast<std::uint8_t>(first >> 8),
                                              static_cast<std::uint8_t>(second & 0xFF),
                                              static_cast<std::uint8_t>(second >> 8)};
    // The frame is built now and moved into the lambda, which therefore depends on neither the
    // local payload nor the controller.
    mediator_->withIntercoreCommandSender(
        [frame = make_frame(command_pedal_calibration, payload)](
            const AbstractIOMediator::intercore_command_writer& write) { write(frame); });
}

void PMXMk3FirmwareController::setPedalCalibrations(std::span<const pedal_calibration> calibrations)
{
    // There are four pedal inputs; further entries calibrate nothing.
    const std::size_t count = std::min<std::size_t>(calibrations.size(), pedal_count);
    // The position in the list becomes a pedal symbol, which setPedalCalibration turns back into
    // an index. An empty list sends nothing.
    for (std::size_t i = 0; i < count; ++i) {
        setPedalCalibration(pedal_symbol(static_cast<std::uint8_t>(i)), calibrations[i].first,
                            calibrations[i].second);
    }
}

void PMXMk3FirmwareController::setLedHardwareController(std::shared_ptr<abstract_template_lights> lights)
{
    // Sends nothing to the new lights; they learn the template colour and the key light state from
    // later calls. Null is allowed, as each use checks the pointer.
    template_lights_ = std::move(lights);
}

void PMXMk3FirmwareController::applyKeyzoneMappings()
{
    // Without a template there are no zones to describe. The changed setting stays in its member
    // and is sent with the next template.
    if (!midi_template_) {
        return;
    }
    sendReport(pmx_mk3_reports::make_keyzone_report(*midi_template_, static_cast<std::uint8_t>(velocity_curve_),
                                                    fixed_velocity_, keyzone_curve_mode, templateColorCode(),
                                                    !keyglow_enabled_, plugin_focus_));
}

control_group_configuration PMXMk3FirmwareController::controlGroupConfiguration() const
{
    // Returns a copy, so the caller can read it without holding the mutex.
    std::lock_guard lock(configuration_->mutex);
    return configuration_->bytes;
}

bool PMXMk3FirmwareController::updateKeyboardGroupDestinations()
{
    std::lock_guard lock(configuration_->mutex);
    // Neither routing() nor effectivePreference() takes the mutex, so calling them under this lock
    // cannot block on it.
    return update_keyboard_group_destinations(configuration_->bytes, routing());
}

void PMXMk3FirmwareController::updateControlGroupConfiguration(configuration_update mode)
{
    bool changed = false;
    {
        // The lock ends with this block, because the writer that setControlGroupConfiguration
        // hands to the mediator takes the same mutex.
        std::lock_guard lock(configuration_->mutex);
        const control_group_configuration before = configuration_->bytes;
        update_control_group_configuration(configuration_->bytes, routing());
        changed = configuration_->bytes != before;
    }
    if (changed && mode == configuration_update::send_when_changed) {
        setControlGroupConfiguration();
    }
}

// The template's own preference wins while the plugin has no focus. Otherwise the port setting
// decides: dual stays dual, and each other port counts as usb_priority.
midi_output_preference PMXMk3FirmwareController::effectivePreference() const
{
    if (midi_template_ && !plugin_focus_ && midi_template_->midi_output_preference) {
        return *midi_template_->midi_output_preference;
    }
    return midi_output_port_ == vq::odr::pmx::settings::midi_output_port::dual ? midi_output_preference::dual
                                                                      : midi_output_preference::usb_priority;
}

control_routing PMXMk3FirmwareController::routing() const
{
    // Filled by position, so the order must match the fields of control_routing. The first four
    // are all bool, and the compiler would not notice a swap.
    return {usb_host_connected_, standalone_midi_, key_leds_from_renderer_, keybed_direct_output_,
            effectivePreference()};
}

bool PMXMk3FirmwareController::templateHasKnownColor() const
{
    return midi_template_ && led_color_code_from_symbol(midi_template_->color).has_value();
}

// The same choice of colour as in setMIDITemplate: the template's colour if it is known, otherwise
// the current default.
std::uint8_t PMXMk3FirmwareController::templateColorCode() const
{
    if (midi_template_) {
        if (const auto code = led_color_code_from_symbol(midi_template_->color)) {
            return *code;
        }
    }
    return default_led_color_code_;
}

void PMXMk3FirmwareController::sendLedColorToHardware(std::uint8_t color_code)
{
    if (template_lights_) {
        template_lights_->show_template_color(color_code);
    }
}

void PMXMk3FirmwareController::sendConfigItems(std::uint8_t first_item, std::size_t count, std::uint8_t value)
{
    // Sends one report per consecutive item within a single writer, each with the same value:
    // first_item 0x20 and count 2 write items 0x20 and 0x21.
    mediator_->withHIDReportSender([first_item, count, value](const AbstractIOMediator::hid_report_writer& write) {
        for (std::size_t i = 0; i < count; ++i) {
            write(pmx_mk3_reports::make_config_item_report(static_cast<std::uint8_t>(first_item + i),
                                                           pmx_mk3_reports::config_item_keybed, value));
        }
    });
}

// The span often points at a caller's local array or a temporary, so the bytes are copied into the
// lambda and remain valid whenever the mediator runs it.
void PMXMk3FirmwareController::sendReport(std::span<const std::uint8_t> report)
{
    mediator_->withHIDReportSender(
        [bytes = std::vector<std::uint8_t>(report.begin(), report.end())](
            const AbstractIOMediator::hid_report_writer& write) { write(bytes); });
}

}  // namespace vq::odr::renderer
