#include "models/template_editing/keyzone_editing.hpp"

#include "board/leds/led_colors.hpp"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace vq::odr::midi_mappings {
namespace {

namespace palette = vq::stm32mp1::pmx_mk3;

// Used when neither the zone nor the caller names a palette colour.
constexpr std::uint8_t blue = 11;
constexpr int palette_colors = 16;

// `key` kept between `lowest` and `highest`; in a list that breaks the zone
// order (lowest above highest) the upper bound wins.
std::uint8_t key_between(int key, int lowest, int highest)
{
    return static_cast<std::uint8_t>(std::clamp(std::min(std::max(key, lowest), highest), 0, 255));
}

std::uint8_t palette_color(int position)
{
    return palette::led_color_code_from_index(static_cast<std::uint8_t>(position % palette_colors + 1))
        .value_or(blue);
}

// Counted from the palette index of the zone's colour, else of the hint.
std::uint8_t new_zone_color(const keyzones& zones, std::optional<std::uint8_t> palette_index, std::uint8_t hint)
{
    if (!palette_index) {
        palette_index = palette::led_color_index_from_code(hint);
    }
    return palette_index ? keyzone_next_free_color(zones, *palette_index) : blue;
}

std::optional<std::size_t> zone_ending_at(const keyzones& zones, int key)
{
    const auto found =
        std::find_if(zones.begin(), zones.end(), [key](const auto& zone) { return zone.upper_key == key; });
    if (found == zones.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::distance(zones.begin(), found));
}

// Walks from `from` in steps of `step` (+1 up, -1 down) over the keys where a
// zone ends to the first key where none does, which lies inside a zone that
// can give up a key; then moves the upper keys of the zones passed one key
// along the walk, which frees the key at `from`. False, changing nothing,
// when the walk leaves the keyboard first.
bool make_room(keyzones& zones, int from, int step)
{
    // Each key passed is the end of another zone.
    boost::container::static_vector<std::size_t, max_keyzones> passed;
    for (int key = from; key >= 0 && key <= highest_keyzone_note; key += step) {
        const auto zone = zone_ending_at(zones, key);
        if (!zone) {
            for (const std::size_t shifted : passed) {
                zones[shifted].upper_key = static_cast<std::uint8_t>(zones[shifted].upper_key + step);
            }
            return true;
        }
        passed.push_back(*zone);
    }
    return false;
}

midi_template_keyzone copy_with(const midi_template_keyzone& zone, int upper_key, std::uint8_t color_code)
{
    midi_template_keyzone copy = zone;
    copy.upper_key = static_cast<std::uint8_t>(upper_key);
    copy.color = vq::odr::renderer::color_index_to_symbol(color_code);
    return copy;
}

}  // namespace

std::uint8_t keyzone_lowest_key(const keyzones& zones, std::size_t index)
{
    if (index == 0 || index >= zones.size()) {
        return 0;
    }
    return static_cast<std::uint8_t>(zones[index - 1].upper_key + 1);
}

void keyzone_set_lower_key(keyzones& zones, std::size_t index, std::uint8_t key)
{
    if (index == 0 || index >= zones.size()) {
        return;
    }
    // The previous zone keeps at least its own lowest key.
    const int lowest = index == 1 ? 1 : zones[index - 2].upper_key + 2;
    const std::uint8_t new_lowest = key_between(key, lowest, zones[index].upper_key);
    zones[index - 1].upper_key = static_cast<std::uint8_t>(new_lowest - 1);
}

void keyzone_set_upper_key(keyzones& zones, std::size_t index, std::uint8_t key)
{
    if (zones.empty() || index >= zones.size() - 1) {
        return;
    }
    const int lowest = index == 0 ? 0 : zones[index - 1].upper_key + 1;
    zones[index].upper_key = key_between(key, lowest, zones[index + 1].upper_key - 1);
}

std::optional<std::size_t> keyzone_remove(keyzones& zones, std::size_t index)
{
    if (index >= zones.size()) {
        return std::nullopt;
    }
    const std::uint8_t upper_key = zones[index].upper_key;
    zones.erase(zones.begin() + static_cast<std::ptrdiff_t>(index));
    if (index > 0) {
        zones[index - 1].upper_key = upper_key;
        return index - 1;
    }
    return zones.empty() ? std::nullopt : std::optional<std::size_t>(0);
}

std::optional<std::size_t> keyzone_split(keyzones& zones, std::size_t index, std::uint8_t color_hint)
{
    if (zones.empty()) {
        zones.emplace_back();
        return 0;
    }
    if (zones.size() == zones.capacity()) {
        throw std::length_error("keyzone_split: a template holds at most 16 key zones");
    }
    index = std::min(index, zones.size() - 1);
    const midi_template_keyzone zone = zones[index];
    // The keys the zone plays; an upper key past them stays with the upper part.
    const int upper = played_key(zone.upper_key);
    const int lowest = keyzone_lowest_key(zones, index);
    const auto at = [&](std::size_t position) { return zones.begin() + static_cast<std::ptrdiff_t>(position); };

    if (index > 0 && upper < lowest) {
        return std::nullopt;
    }
    if (lowest < upper) {
        const std::uint8_t color = new_zone_color(zones, palette::led_color_index_from_symbol(zone.color), color_hint);
        zones[index].upper_key = static_cast<std::uint8_t>(lowest + (upper - lowest) / 2);
        zones.insert(at(index + 1), copy_with(zone, zone.upper_key, color));
        return index + 1;
    }
    const std::uint8_t color = new_zone_color(zones, std::nullopt, color_hint);
    if (upper < highest_keyzone_note && make_room(zones, upper + 1, 1)) {
        zones.insert(at(index + 1), copy_with(zone, upper + 1, color));
        return index + 1;
    }
    if (upper > 0 && make_room(zones, upper - 1, -1)) {
        zones.insert(at(index), copy_with(zone, upper - 1, color));
        return index;
    }
    return std::nullopt;
}

std::uint8_t keyzone_next_free_color(const keyzones& zones, std::uint8_t start)
{
    for (int position = start + 3; position < start + 3 + palette_colors; ++position) {
        const std::uint8_t code = palette_color(position);
        const vq::symbol& color = vq::odr::renderer::color_index_to_symbol(code);
        if (std::none_of(zones.begin(), zones.end(), [&color](const auto& zone) { return zone.color == color; })) {
            return code;
        }
    }
    return palette_color(start + 3);
}

}  // namespace vq::odr::midi_mappings
