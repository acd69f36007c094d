/*
 * Turns the text of a phrase into checked, time-ordered steps and plays them on a thread of their
 * own. Parsing reads each line to a finished action or gives up with that line's number, so a
 * malformed line is found before playing begins. The player's thread starts in the constructor,
 * waits for the time of each step and acts on it; the waiting loop is also what logs received
 * packets, so logging goes on during the waits. Packets and input reports go to the simulator from
 * the player's thread, while settings and screenshots are handed over and awaited through an
 * atomic flag. Of the player's own changing state only stop_ is shared between threads, under
 * mutex_; logged_ and reports_ are used by the player's thread alone.
 */
#include "app/standin/phrase_player.hpp"

#include "base/util/overloaded.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <type_traits>
#include <utility>

namespace vq::odr::renderer::standin {
namespace {

using model_data = models::fluxplay_engine_model_data;
using notification = void (models::fluxplay_engine_model::*)() const;
// Reads a value into the model; false when the text is not one.
using field_writer = std::function<bool(model_data&, std::string_view)>;

// The longest pause between two looks at the simulator. New packets do not wake the player, so
// this bounds how late one is logged; the time printed is the simulator's own and does not suffer
// from it.
constexpr std::chrono::milliseconds poll_slice{5};

// Takes the text only when all of it is one number in range: from_chars skips no blanks, accepts
// no leading plus, and stops at the first character it cannot use, which the end check turns into
// a failure. "12x" gives nothing, and so does "300" for a std::uint8_t, rather than wrapping to
// 44.
template <class Number>
std::optional<Number> number_of(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> bool_of(std::string_view text)
{
    if (text == "true" || text == "1") {
        return true;
    }
    if (text == "false" || text == "0") {
        return false;
    }
    return std::nullopt;
}

// Reads `text` as a value of Field, enumerations by index below `count`.
template <class Field>
bool read_value(Field& field, std::string_view text, std::size_t count = 0)
{
    // Whichever branch is taken, a text that cannot be read leaves the field as it was:
    // value_or(field) assigns the old value back, and the enumeration branch returns before it
    // assigns.
    if constexpr (std::is_same_v<Field, bool>) {
        const auto value = bool_of(text);
        field = value.value_or(field);
        return value.has_value();
    } else if constexpr (std::is_floating_point_v<Field>) {
        const auto value = number_of<Field>(text);
        field = value.value_or(field);
        return value.has_value();
    } else if constexpr (std::is_enum_v<Field>) {
        const auto value = number_of<std::size_t>(text);
        // The index is checked before the cast, so no value outside the enumeration's listed range
        // gets in. With a count of 12 the texts "0" to "11" are taken. An enumeration entered
        // without a count has 0 here and refuses every text.
        if (!value || *value >= count) {
            return false;
        }
        field = static_cast<Field>(*value);
        return true;
    } else {
        const auto value = number_of<Field>(text);
        field = value.value_or(field);
        return value.has_value();
    }
}

// A field of the record, reached from the whole record by `at`.
template <class At>
field_writer field(At at, std::size_t count = 0)
{
    // `at` has to return a reference into the record it is given, as read_value writes through it;
    // hence the `-> auto&` on the accessors in the table. The count matters for enumerations only.
    return [at, count](model_data& data, std::string_view text) { return read_value(at(data), text, count); };
}

// Makes a selection whose alternative is known only at run time. emplace needs its index at
// compile time, so the fold goes through every index and acts on the one equal to `bank`: bank 1
// and value 3 give alternative 1 holding its enumerator 3. Neither argument is checked here; a
// bank past the end would leave the default selection.
template <std::size_t... Bank>
scale_selection selection_of(std::size_t bank, std::uint32_t value, std::index_sequence<Bank...>)
{
    scale_selection selection;
    ((Bank == bank ? void(selection.emplace<Bank>(static_cast<std::variant_alternative_t<Bank, scale_selection>>(value)))
                   : void()),
     ...);
    return selection;
}

// One name that a `set` line can use, how its text is written into the model, and which
// notification has to follow the write. The notification must be the one of the part that the
// writer changes.
struct setting_entry {
    std::string_view name;
    field_writer write;
    notification notify;
};

std::vector<setting_entry> make_setting_table()
{
    constexpr notification scale = &models::fluxplay_engine_model::notify_scale_changed;
    constexpr notification arpeggiator = &models::fluxplay_engine_model::notify_arpeggiator_changed;
    constexpr notification configuration = &models::fluxplay_engine_model::notify_midi_configuration_changed;
    // Finds the set when the write runs, not when the line is read. A line that changes
    // current_shortcut therefore decides which set the later lines for rate, swing and the like
    // write to.
    const auto shortcut = [](model_data& data) -> models::arpeggiator_shortcut_data& {
        return data.arpeggiator_model.current_shortcut_settings();
    };
    return {
        {"scale_model.enabled", field([](model_data& d) -> auto& { return d.scale_model.enabled; }), scale},
        {"scale_model.root_note", field([](model_data& d) -> auto& { return d.scale_model.root_note; }, 12), scale},
        {"scale_model.scale",
         [](model_data& d, std::string_view text) {
             // The value is `<bank>:<index>`, split at the first colon. "0:3" is index 3 of the
             // first bank; "0:1:2" fails, because "1:2" is not a whole number.
             const auto colon = text.find(':');
             if (colon == std::string_view::npos) {
                 return false;
             }
             const auto bank = number_of<std::size_t>(text.substr(0, colon));
             const auto value = number_of<std::uint32_t>(text.substr(colon + 1));
             // Both parts are checked before selection_of, which relies on it: the bank must be an
             // alternative of the variant, and the index 0 to 14 whichever bank it is.
             if (!bank || *bank >= std::variant_size_v<scale_selection> || !value || *value > 14) {
                 return false;
             }
             d.scale_model.scale =
                 selection_of(*bank, *value, std::make_index_sequence<std::variant_size_v<scale_selection>>{});
             return true;
         },
         scale},
        {"scale_model.scale_mode", field([](model_data& d) -> auto& { return d.scale_model.scale_mode; }, 3), scale},
        {"scale_model.mapping_mode", field([](model_data& d) -> auto& { return d.scale_model.mapping_mode; }, 4),
         scale},
        {"scale_model.chromatic_chord",
         field([](model_data& d) -> auto& { return d.scale_model.chromatic_chord; }, 15), scale},
        {"scale_model.diatonic_chord", field([](model_data& d) -> auto& { return d.scale_model.diatonic_chord; }, 7),
         scale},
        {"scale_model.chord_set", field([](model_data& d) -> auto& { return d.scale_model.chord_set; }, 16), scale},
        {"scale_model.position", field([](model_data& d) -> auto& { return d.scale_model.position; }), scale},
        {"scale_model.auto_position", field([](model_data& d) -> auto& { return d.scale_model.auto_position; }),
         scale},
        {"arpeggiator_model.enabled", field([](model_data& d) -> auto& { return d.arpeggiator_model.enabled; }),
         arpeggiator},
        {"arpeggiator_model.mode", field([](model_data& d) -> auto& { return d.arpeggiator_model.mode; }, 2),
         arpeggiator},
        {"arpeggiator_model.hold", field([](model_data& d) -> auto& { return d.arpeggiator_model.hold; }),
         arpeggiator},
        {"arpeggiator_model.current_shortcut",
         [](model_data& d, std::string_view text) {
             const auto value = number_of<std::uint8_t>(text);
             // The number is used as an index into the stored sets, so one past the last is
             // refused here and the model keeps its current one.
             if (!value || *value >= models::arpeggiator_model_data::shortcut_count) {
                 return false;
             }
             d.arpeggiator_model.current_shortcut = *value;
             return true;
         },
         arpeggiator},
        {"arpeggiator_model.page", field([](model_data& d) -> auto& { return d.arpeggiator_model.page; }),
         arpeggiator},
        // The fields of the current stored set.
        {"arpeggiator_model.rate", field([=](model_data& d) -> auto& { return shortcut(d).rate; }, 22), arpeggiator},
        {"arpeggiator_model.swing", field([=](model_data& d) -> auto& { return shortcut(d).swing; }), arpeggiator},
        {"arpeggiator_model.gate", field([=](model_data& d) -> auto& { return shortcut(d).gate; }), arpeggiator},
        {"arpeggiator_model.type", field([=](model_data& d) -> auto& { return shortcut(d).type; }, 5), arpeggiator},
        {"arpeggiator_model.sequence_number",
         [=](model_data& d, std::string_view text) {
             // The sequence number is optional: the word "none" empties it, and a number from 0 to
             // 255 sets it. Other text leaves it untouched.
             if (text == "none") {
                 shortcut(d).sequence_number.reset();
                 return true;
             }
             const auto value = number_of<std::uint8_t>(text);
             if (value) {
                 shortcut(d).sequence_number = *value;
             }
             return value.has_value();
         },
         arpeggiator},
        {"arpeggiator_model.octaves", field([=](model_data& d) -> auto& { return shortcut(d).octaves; }),
         arpeggiator},
        {"arpeggiator_model.dynamic", field([=](model_data& d) -> auto& { return shortcut(d).dynamic; }),
         arpeggiator},
        {"arpeggiator_model.retrigger", field([=](model_data& d) -> auto& { return shortcut(d).retrigger; }),
         arpeggiator},
        {"arpeggiator_model.repeat", field([=](model_data& d) -> auto& { return shortcut(d).repeat; }), arpeggiator},
        {"arpeggiator_model.offset", field([=](model_data& d) -> auto& { return shortcut(d).offset; }), arpeggiator},
        {"arpeggiator_model.inversion", field([=](model_data& d) -> auto& { return shortcut(d).inversion; }),
         arpeggiator},
        {"arpeggiator_model.min_key", field([=](model_data& d) -> auto& { return shortcut(d).min_key; }),
         arpeggiator},
        {"arpeggiator_model.max_key", field([=](model_data& d) -> auto& { return shortcut(d).max_key; }),
         arpeggiator},
        {"midi_configuration.use_external_midi_clock",
         field([](model_data& d) -> auto& { return d.midi_configuration.use_external_midi_clock; }), configuration},
        {"midi_configuration.send_midi_clock",
         field([](model_data& d) -> auto& { return d.midi_configuration.send_midi_clock; }), configuration},
        {"midi_configuration.input_note_group",
         field([](model_data& d) -> auto& { return d.midi_configuration.input_note_group; }), configuration},
        {"midi_configuration.destination_group",
         field([](model_data& d) -> auto& { return d.midi_configuration.destination_group; }), configuration},
        {"midi_configuration.experimental_features_enabled",
         field([](model_data& d) -> auto& { return d.midi_configuration.experimental_features_enabled; }),
         configuration},
        {"midi_configuration.tempo", field([](model_data& d) -> auto& { return d.midi_configuration.tempo; }),
         configuration},
        {"fluxplay_focus", field([](model_data& d) -> auto& { return d.fluxplay_focus; }, 2),
         &models::fluxplay_engine_model::notify_focus_changed},
    };
}

// Reads the remaining words of the line as one packet. Digits are hexadecimal without a 0x prefix,
// and fewer than eight are taken as the low digits, so "7f" is 0000007f.
std::optional<midi::universal_packet> packet_of(std::istringstream& words)
{
    midi::universal_packet packet;
    std::size_t count = 0;
    std::string word;
    while (words >> word) {
        std::uint32_t parsed = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), parsed, 16);
        // The count is tested before the word is stored, so a word too many cannot be written past
        // the array. Nine digits are refused even if the first ones are zeros.
        if (count == packet.words.size() || word.size() > 8 || error != std::errc{} ||
            end != word.data() + word.size()) {
            return std::nullopt;
        }
        packet.words[count++] = parsed;
    }
    // The packet's own length comes from what was read into it, so it can be compared only now.
    // `40903c00` alone is refused, because a packet of message type 4 has two words.
    if (count == 0 || count != packet.word_count()) {
        return std::nullopt;
    }
    return packet;
}

// The action of a line, or why it is none.
using read_action = std::variant<phrase_action, std::string>;

read_action setting_of(std::istringstream& words)
{
    // Built when the first `set` line is read and shared by all later ones.
    static const std::vector<setting_entry> settings = make_setting_table();
    std::string name;
    std::string value;
    std::string extra;
    // The third read has to fail, so a value cannot contain blanks.
    if (!(words >> name >> value) || (words >> extra)) {
        return "a setting is `set <part>.<field> <value>`";
    }
    const auto found =
        std::find_if(settings.begin(), settings.end(), [&](const setting_entry& entry) { return entry.name == name; });
    if (found == settings.end()) {
        return "no setting " + name;
    }
    // Tries the value on a scratch record, so that a bad one is reported with its line number
    // while parsing and the real model is not touched.
    model_data probe;
    if (!found->write(probe, value)) {
        return "not a value of " + name + ": " + value;
    }
    // The writers accept or refuse by the text alone, and this text has just passed, so the result
    // is not looked at again when the step plays.
    return phrase_setting{[write = found->write, value](model_data& data) { write(data, value); }, found->notify};
}

// `press` and `release` take a button, `touch` and `release` an encoder.
read_action control_of(const std::string& keyword, std::istringstream& words)
{
    std::string name;
    std::string extra;
    if (!(words >> name) || (words >> extra)) {
        return "a control line is `" + keyword + " <" + (keyword == "touch" ? "encoder" : "button") + ">`";
    }
    // `release` goes through both lookups, buttons first, so a name known to both would mean the
    // button. `press` stops after this one and `touch` skips it.
    if (keyword != "touch") {
        if (const auto id = button_id(name)) {
            return phrase_button{*id, keyword == "press"};
        }
    }
    if (keyword != "press") {
        if (const auto encoder = encoder_named(name)) {
            // A touch becomes an ordinary button action on the encoder's touch button, so playing
            // needs no separate case for it.
            return phrase_button{encoder->touch_id, keyword == "touch"};
        }
    }
    return "no " + std::string(keyword == "press" ? "button " : keyword == "touch" ? "encoder " : "button or encoder ") +
           name;
}

read_action turn_of(std::istringstream& words)
{
    std::string name;
    std::string count;
    std::string extra;
    if (!(words >> name >> count) || (words >> extra)) {
        return "a turn is `turn <encoder> <steps>`";
    }
    const auto encoder = encoder_named(name);
    if (!encoder) {
        return "no encoder " + name;
    }
    const auto steps = number_of<std::int32_t>(count);
    // Both limits are included: -10000 and 10000 pass, 10001 does not. Zero is refused, as it
    // would turn nothing.
    if (!steps || *steps == 0 || *steps < -max_turn_steps || *steps > max_turn_steps) {
        return "the steps of a turn are a whole number from -" + std::to_string(max_turn_steps) + " to " +
               std::to_string(max_turn_steps) + " other than 0: " + count;
    }
    return phrase_turn{encoder->encoder, *steps};
}

// The rest of the line, without the blanks around it.
read_action screenshot_of(std::istringstream& words)
{
    std::string file;
    // Takes the whole rest of the line instead of one word, so a file name may have blanks inside
    // it, as in `screenshot first page.png`.
    std::getline(words >> std::ws, file);
    // The carriage return counts as a blank here, because getline leaves it at the end of a line
    // that ends in CR LF and it would otherwise become part of the file name.
    const auto end = file.find_last_not_of(" \t\r");
    if (end == std::string::npos) {
        return "a screenshot is `screenshot <file>`";
    }
    file.erase(end + 1);
    return phrase_screenshot{std::move(file)};
}

read_action action_of(std::istringstream& words)
{
    // Packet lines have no keyword; their first word is already data. The position is kept so that
    // this word can be read again as part of the packet.
    const auto rest = words.tellg();
    std::string keyword;
    words >> keyword;
    if (keyword == "set") {
        return setting_of(words);
    }
    if (keyword == "press" || keyword == "release" || keyword == "touch") {
        return control_of(keyword, words);
    }
    if (keyword == "turn") {
        return turn_of(words);
    }
    if (keyword == "screenshot") {
        return screenshot_of(words);
    }
    // Only a word that cannot be hexadecimal is reported as an unknown keyword. A word such as
    // "add" passes and is read as a packet, and so does a line with nothing after its time, which
    // then gets the packet message.
    if (keyword.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return "no keyword " + keyword + "; the time is followed by hexadecimal words or by set, press, release, "
               "touch, turn or screenshot";
    }
    // Looking for a keyword at the end of the line may have left the stream failed, and a failed
    // stream would not go back to the kept position.
    words.clear();
    words.seekg(rest);
    const auto packet = packet_of(words);
    if (!packet) {
        return "a packet is 1 to 4 hexadecimal words, as many as its type takes";
    }
    return phrase_packet{*packet};
}

}  // namespace

// Gives either all the steps or the first error, never the steps read before it.
std::variant<std::vector<phrase_step>, phrase_error> parse_phrase(std::istream& text)
{
    std::vector<phrase_step> steps;
    std::string line;
    // The number advances for skipped lines too, so an error names the line as an editor counts
    // it, starting from 1.
    for (std::size_t number = 1; std::getline(text, line); ++number) {
        std::istringstream words(line);
        std::string first;
        // Reading the first word skips leading blanks, so an indented # also starts a comment.
        if (!(words >> first) || first.front() == '#') {
            continue;
        }
        // The time is unsigned and whole: "-5", "1.5" and 4294967296 are all refused.
        const auto at = number_of<std::uint32_t>(first);
        if (!at) {
            return phrase_error{number, "the time is not a number of milliseconds"};
        }
        auto action = action_of(words);
        if (auto* reason = std::get_if<std::string>(&action)) {
            return phrase_error{number, std::move(*reason)};
        }
        steps.push_back(phrase_step{std::chrono::milliseconds(*at), std::get<phrase_action>(std::move(action))});
    }
    // Lines may stand in any order of time. The sort is stable, so lines with the same time play
    // in file order, which a `touch` and a `turn` both at 500 depend on.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const phrase_step& a, const phrase_step& b) { return a.at < b.at; });
    return steps;
}

// Playing begins before the constructor returns. thread_ is the last member declared, so start_,
// reports_, the mutex and the rest exist before play() uses them; a member added after it would
// not. The simulator and the model are held by reference and must outlive the player.
phrase_player::phrase_player(std::vector<phrase_step> steps, vq::stm32mp1::sim::coprocessor_simulator& coprocessor,
                             models::fluxplay_engine_model& model,
                             std::function<void(std::function<void()>)> run_on_event_thread,
                             screenshot_taker take_screenshot)
    : steps_(std::move(steps)),
      coprocessor_(coprocessor),
      model_(model),
      runOnEventThread_(std::move(run_on_event_thread)),
      takeScreenshot_(std::move(take_screenshot)),
      thread_([this] { play(); })
{
}

phrase_player::~phrase_player()
{
    {
        // The flag is set under the mutex so that the player cannot test it, find it false and
        // then miss the notification before it sleeps.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    stopped_.notify_all();
    // No member may go away while play() still uses it, so destruction waits for the thread to
    // leave.
    thread_.join();
}

// Logs at least once, even when the time is already past; a late step thus goes ahead without
// waiting.
bool phrase_player::log_received_until(std::chrono::steady_clock::time_point until)
{
    for (;;) {
        const auto packets = coprocessor_.midi_packets();
        const auto times = coprocessor_.midi_packet_times();
        // The packets and their times are fetched by two calls, and one may arrive in between.
        // Stopping at the shorter list leaves such a packet for the next round. logged_ carries on
        // across calls, so a packet is logged once.
        for (; logged_ < packets.size() && logged_ < times.size(); ++logged_) {
            const auto& words = packets[logged_].words;
            spdlog::info("phrase_player: received at {:.3f} ms: {:08x} {:08x} {:08x} {:08x}",
                         std::chrono::duration<double, std::milli>(times[logged_] - start_).count(), words[0],
                         words[1], words[2], words[3]);
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= until) {
            return true;
        }
        std::unique_lock lock(mutex_);
        // The wait is cut to the poll slice, so even time_point::max() as the end gives waits of 5
        // ms. The lock is held only around this wait, not while logging.
        if (stopped_.wait_for(lock, std::min<std::chrono::steady_clock::duration>(until - now, poll_slice),
                              [this] { return stop_; })) {
            return false;
        }
    }
}

void phrase_player::send_reports(const std::vector<phrase_input_reports::report>& reports,
                                 std::chrono::milliseconds at)
{
    for (const phrase_input_reports::report& report : reports) {
        if (!coprocessor_.send_hid_report(report)) {
            spdlog::error("phrase_player: the renderer took no input report at {} ms", at.count());
            // The reports build on one another, so after a refused one the rest of this step is
            // dropped. The phrase itself goes on.
            return;
        }
    }
}

// Polls instead of blocking on the flag, so packets are still logged and a stop is still noticed
// while another thread does the work. If the flag is never set, only a stop ends the wait.
bool phrase_player::log_received_until_set(const std::atomic<bool>& done)
{
    while (!done) {
        if (!log_received_until(std::chrono::steady_clock::now() + poll_slice)) {
            return false;
        }
    }
    return true;
}

bool phrase_player::take_screenshot(const phrase_screenshot& screenshot)
{
    // The flag outlives a player stopped before the screenshot is taken.
    const auto taken = std::make_shared<std::atomic<bool>>(false);
    takeScreenshot_(screenshot.file, [taken] { *taken = true; });
    return log_received_until_set(*taken);
}

bool phrase_player::write_setting(const phrase_setting& setting)
{
    // The job and its flag outlive a player stopped before it runs; the model outlives both.
    const auto written = std::make_shared<std::atomic<bool>>(false);
    // The job takes its own copy of the setting, because steps_ is gone if the player is destroyed
    // before the job runs. The flag is set after the notification returns, so the next step starts
    // with the change already announced.
    runOnEventThread_([&model = model_, setting, written] {
        setting.write(model.data());
        (model.*setting.notify)();
        *written = true;
    });
    return log_received_until_set(*written);
}

void phrase_player::play()
{
    for (const phrase_step& step : steps_) {
        // Times count from the start, not from the previous step, so delays do not add up. If a
        // setting due at 100 ms is done at 130, a step at 120 follows at once, and one at 200
        // still plays at 200.
        if (!log_received_until(start_ + step.at)) {
            return;
        }
        // False once stopped.
        const bool go_on = std::visit(
            vq::util::overloaded{
                [&](const phrase_packet& packet) {
                    std::vector<std::byte> stream;
                    for (std::size_t word = 0; word < packet.packet.word_count(); ++word) {
                        for (int byte = 0; byte < 4; ++byte) {
                            // Sends each word with its lowest byte first: 20903c7f goes out as 7f
                            // 3c 90 20.
                            stream.push_back(static_cast<std::byte>(packet.packet.words[word] >> (8 * byte)));
                        }
                    }
                    if (!coprocessor_.send_midi(stream)) {
                        spdlog::error("phrase_player: the renderer took no MIDI at {} ms", step.at.count());
                    }
                    return true;
                },
                [this](const phrase_setting& setting) { return write_setting(setting); },
                [&](const phrase_button& button) {
                    // The same reports_ serves the whole phrase, so a button held by one line
                    // stays held in the reports of later lines until it is released.
                    send_reports({reports_.button(button)}, step.at);
                    return true;
                },
                [&](const phrase_turn& turn) {
                    send_reports(reports_.turn(turn), step.at);
                    return true;
                },
                [this](const phrase_screenshot& screenshot) { return take_screenshot(screenshot); },
            },
            step.action);
        if (!go_on) {
            return;
        }
    }
    // After the last step the thread keeps logging what arrives. This end time is never reached,
    // so only the destructor ends it.
    log_received_until(std::chrono::steady_clock::time_point::max());
}

}  // namespace vq::odr::renderer::standin
