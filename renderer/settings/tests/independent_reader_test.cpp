/*
 * Writes the four settings files with the production packers and checks them in two ways. First
 * the loaders read them back and the values are compared; then each file is turned into one line
 * of canonical text, by dump() here and by a Python script run through a pipe, and the two lines
 * must be equal. The sample data is chosen for its edges: empty slots, negative numbers, the ends
 * of integer ranges and bytes that are not valid UTF-8.
 */
#include "settings/pedal_calibration.hpp"
#include "settings/play_assist_files.hpp"
#include "settings/settings_files.hpp"
#include "settings/tests/settings_file_fixture.hpp"
#include "settings/user_settings_file.hpp"

#include "models/midi_mappings/midi_template.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

// The settings files as their writers make them, read back by our loaders and
// by Python's msgpack (Debian's python3-msgpack) as an independent reader:
// both readers see the same keys, types and values.
namespace {

using namespace vq::odr::renderer;
using namespace vq::odr::renderer::testing;
using namespace vq::odr::midi_mappings;
using vq::odr::pmx::settings::settings_model_data;

// Debian's interpreter, the one python3-msgpack is installed for.
constexpr const char* python = "/usr/bin/python3";

// Returns what the command prints on standard output. The exit status is dropped, so a caller can
// notice a failure only by the text, which is empty when the pipe could not be opened.
std::string run(const std::string& command)
{
    std::string output;
    // The deleter runs pclose, which waits for the command to end; unique_ptr doesn't call it for
    // a null pipe.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) {
        return output;
    }
    char buffer[4096];
    // fread gives 0 at the end of the output or on an error, and either ends the loop. Appending
    // by count keeps zero bytes.
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe.get())) {
        output.append(buffer, count);
    }
    return output;
}

bool python_msgpack_present()
{
    // A missing interpreter or module prints nothing on standard output, so the comparison with
    // "1\n" is false and no exit status is needed.
    return run(fmt::format("{} -c 'import msgpack; print(1)' 2>/dev/null", python)) == "1\n";
}

// The path stands between single quotes in a shell command, so it must not contain one itself.
// With strict set, the script insists on UTF-8 in strings.
std::string python_dump(const std::string& path, bool strict = false)
{
    return run(fmt::format("{} {} {} '{}'", python, VQ_MSGPACK_DUMP, strict ? "--strict" : "--lenient", path));
}

// The same canonical form from msgpack-c's reading.
std::string dump(const msgpack::object& value)
{
    const auto hex = [](const char* data, std::size_t size) {
        std::string text;
        for (std::size_t i = 0; i < size; ++i) {
            // The cast keeps bytes from 0x80 up from being taken as negative where char is signed.
            // Two digits per byte keep the text unambiguous: 0x0A becomes "0a", not "a".
            text += fmt::format("{:02x}", static_cast<unsigned char>(data[i]));
        }
        return text;
    };
    // The prefixes keep str and bin apart even when their bytes are equal. Maps stay in file
    // order, so both readers must also meet the keys in the same order. As an example, a map with
    // "min" as 5 gives {s:6d696e:5}.
    switch (value.type) {
    case msgpack::type::NIL:
        return "nil";
    case msgpack::type::BOOLEAN:
        return value.via.boolean ? "true" : "false";
    case msgpack::type::POSITIVE_INTEGER:
        return std::to_string(value.via.u64);
    case msgpack::type::NEGATIVE_INTEGER:
        return std::to_string(value.via.i64);
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
        // msgpack-c widens both float sizes to double, and 17 significant digits are enough to
        // tell any two doubles apart. The text doesn't show which of the two widths the file used.
        return fmt::format("{:.17g}", value.via.f64);
    case msgpack::type::STR:
        return "s:" + hex(value.via.str.ptr, value.via.str.size);
    case msgpack::type::BIN:
        return "b:" + hex(value.via.bin.ptr, value.via.bin.size);
    case msgpack::type::ARRAY: {
        std::string text = "[";
        for (std::uint32_t i = 0; i < value.via.array.size; ++i) {
            text += (i > 0 ? "," : "") + dump(value.via.array.ptr[i]);
        }
        return text + "]";
    }
    case msgpack::type::MAP: {
        std::string text = "{";
        for (std::uint32_t i = 0; i < value.via.map.size; ++i) {
            text += (i > 0 ? "," : "") + dump(value.via.map.ptr[i].key) + ":" + dump(value.via.map.ptr[i].val);
        }
        return text + "}";
    }
    // Extension types end up here; none of the settings needs one.
    default:
        return "?";
    }
}

std::string our_dump(const std::string& path)
{
    // The reader wants a bare file name, so the folder part is cut off. The file must exist, as
    // the result is dereferenced directly.
    const auto bytes = read_registry_file(std::filesystem::path(path).filename().string());
    // The unpacked value is a temporary that lives to the end of this statement, long enough for
    // dump to walk through it. The line break matches the one that ends the script's output.
    return dump(settings_files::unpack_first_value(*bytes).get()) + "\n";
}

// A template with every kind of mapping, empty slots, the ends of the
// pitch-bend range, a negative increment step and image data of all byte
// values.
midi_template every_kind()
{
    midi_template t;
    t.template_name = "Every kind";
    midi_template_page page;
    page.knobs[0] = midi_template_knob{{cc{1, 74}, absolute{10, 100}}, "Cutoff", true, knob_display_mode::gm_volume_db};
    page.knobs[1] = midi_template_knob{{program_change{15}, relative{-3}}, "", false, knob_display_mode::bipolar_int};
    // Slot 2 is left out on purpose, which puts an empty slot between filled ones as well as after
    // them.
    page.knobs[3] = midi_template_knob{{cc{0, 1}, relative_offset{2}}, "Offset", false, knob_display_mode::bipolar_percent_50};
    // The buttons are optional as a whole, so they must be created before a slot can be set.
    page.buttons.emplace();
    (*page.buttons)[0] = midi_template_button{{cc{2, 64}, toggle{0, 127}}, vq::symbol("Red"), "Hold", true};
    (*page.buttons)[1] = midi_template_button{{program_change{3}, gate{1, 2}}, vq::symbol("Lime"), "", false};
    (*page.buttons)[2] = midi_template_button{{note_on{4, 60, 127}, trigger{99}}, vq::symbol("White"), "Note", false};
    (*page.buttons)[7] = midi_template_button{{cc{5, 20}, increment{3, 120, -5, true}}, vq::symbol("Blue"), "Step", true};
    t.pages.push_back(page);
    // A second page without buttons, so the file holds both forms of that optional part.
    t.pages.emplace_back();
    t.wheel_assignments[vq::symbol("Pitchbend")] = continuous_mapping{pitch_bend{0}, range{-8192, 8191}};
    // The key is present with an empty value, which a reader must keep apart from a missing key.
    t.wheel_assignments[vq::symbol("Modulation")] = std::nullopt;
    t.touchstrip_assignments[vq::symbol("TouchStrip")] = continuous_mapping{program_change{9}, range{0, 127}};
    // The two keyboard entries carry -128 and 127, the ends of a signed byte, and only the first
    // names a velocity curve.
    t.keyboard_assignments.push_back({47, 1, vq::symbol("Cyan"), -128, vq::odr::pmx::settings::velocity_curve::hard3,
                                      false, keyzone_priority::keyzone});
    t.keyboard_assignments.push_back({127, 15, vq::symbol(""), 127, std::nullopt, true, keyzone_priority::plugin});
    t.pedal_assignments[vq::symbol("PedalSustain")] =
        pedal_switch_configuration{{true}, {cc{0, 64}, toggle{}}, {program_change{1}, increment{0, 10, -1, false}}};
    // This range runs over all signed 16-bit values, wider than the pitch-bend range above.
    t.pedal_assignments[vq::symbol("PedalExpression")] =
        pedal_continuous_configuration{{false, true}, {cc{0, 11}, range{-32768, 32767}}};
    t.pedal_assignments[vq::symbol("PedalAssign1")] = std::nullopt;
    t.color = vq::symbol("Violet");
    // The counter is an int because an unsigned char would wrap to 0 and never reach 256.
    for (int byte = 0; byte < 256; ++byte) {
        t.image_data.push_back(static_cast<char>(byte));
    }
    t.hide_template_name = true;
    t.midi_output_preference = midi_output_preference::din_priority;
    return t;
}

class IndependentReader : public ::testing::Test {
protected:
    void SetUp() override { remove_registry_files(); }
};

TEST_F(IndependentReader, ReadsTheFilesAsOurLoadersDo)
{
    settings_model_data settings = vq::odr::pmx::settings::make_default_settings_model_data();
    settings.midi_templates.push_back(every_kind());
    settings.active_midi_template = "Every kind";
    // A negative duration must keep its sign through the file.
    settings.aftertouch_configuration.delay = std::chrono::milliseconds(-3);
    settings_files::write_file(settings_files::user_data_path(), [&](auto& packer) {
        vq::odr::pmx::settings::pack_settings_model_data(packer, settings);
    });
    // These values sit on the borders between msgpack's integer sizes: 127 is the last that fits
    // in one byte, 128 to 255 take a one-byte payload, and 256 to 65535 a two-byte payload.
    const std::vector<pedal_calibration_entry> pedals{{0, 65535}, {127, 128}, {255, 256}, {1, 2}};
    settings_files::write_file(settings_files::pedal_calibration_path(),
                               [&](auto& packer) { pack_pedal_calibrations(packer, pedals); });
    vq::odr::models::fluxplay_engine_model_data engines;
    engines.scale_model.scale = minor_scale{14};
    // Again the outer ends of a byte, signed here and unsigned in the next line, to catch a reader
    // that mixes up the two.
    engines.arpeggiator_model.shortcuts[2].offset = -128;
    engines.arpeggiator_model.shortcuts[2].sequence_number = 255;
    settings_files::write_file(settings_files::play_assist_data_path(),
                               [&](auto& packer) { pack_play_assist_data(packer, engines); });
    settings_files::write_file(settings_files::global_play_assist_path(), [](auto& packer) {
        pack_global_play_assist_focus(packer, vq::odr::models::play_assist_focus::onboard);
    });

    settings_model_data read;
    factory_device_settings device;
    load_user_settings(read, device);
    EXPECT_EQ(read, settings);
    EXPECT_EQ(load_pedal_calibrations(4), pedals);
    vq::odr::models::fluxplay_engine_model_data engines_read;
    load_play_assist_data(engines_read);
    // The loaded data must have group 4, so the expected data is adjusted after it was packed.
    engines.midi_configuration.input_note_group = 4;
    EXPECT_EQ(engines_read, engines);

    // The skip leaves the test at once, so it stands after the loader checks, which need no
    // Python.
    if (!python_msgpack_present()) {
        GTEST_SKIP() << "python3-msgpack is not installed";
    }
    for (const std::string& path : {settings_files::user_data_path(), settings_files::pedal_calibration_path(),
                                    settings_files::play_assist_data_path(),
                                    settings_files::global_play_assist_path()}) {
        SCOPED_TRACE(path);
        // A script that fails without output can't pass by accident, as our_dump ends in a line
        // break at least.
        EXPECT_EQ(python_dump(path), our_dump(path));
    }
    // The image data is written as str whatever its bytes: a reader that
    // insists on UTF-8 refuses the file, the others read it.
    EXPECT_EQ(python_dump(settings_files::user_data_path(), true), "refused: UnicodeDecodeError\n");
    // This file's only strings are the plain ASCII keys, so the strict reader accepts it and gives
    // the same text.
    EXPECT_EQ(python_dump(settings_files::pedal_calibration_path(), true),
              our_dump(settings_files::pedal_calibration_path()));
}

}  // namespace
