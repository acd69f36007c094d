/*
 * Lays out encoder rows once and then writes a button's or knob's MIDI mapping into them. The
 * build functions put a value model in each slot a row uses. The show functions look parameters up
 * by slot, set their values, rename slots whose meaning depends on the mode and hide those without
 * a use, so a row has to be built before it is shown. For a button, the caller's shownType carries
 * the current dressing from one call to the next.
 */
#include "viewmodels/midi_templates/buttons_and_knobs_rows.hpp"

#include "app/core/tables/template_name_tables.hpp"
#include "board/leds/led_colors.hpp"
#include "viewmodels/erp/erp_value_models.hpp"
#include "viewmodels/settings/settings_rows.hpp"
#include "viewmodels/utf8_text.hpp"

#include <type_traits>
#include <variant>

namespace vq::odr::renderer::buttons_and_knobs_rows {
namespace {

using settings_rows::place;
using settings_rows::set_toggle;

// Slots of the MIDI rows. The value slots have no fixed meaning: slot 4 holds a minimum, a step,
// an off value or a single value according to the mode. The knob row places nothing in slot 5.
constexpr int type_slot = 0;
constexpr int channel_slot = 1;
constexpr int number_slot = 2;
constexpr int mode_slot = 3;
constexpr int first_value_slot = 4;
constexpr int second_value_slot = 5;
constexpr int third_value_slot = 6;
constexpr int last_slot = 7;
constexpr int colour_slot = 0;
constexpr int colour_count = 17;

const QString assign_section = QStringLiteral("ASSIGN");

// Positions of the alternatives in the assignment variant, compared with its index(). They have to
// follow the order of that variant.
constexpr std::int8_t cc_type = 0;
constexpr std::int8_t note_type = 2;

// Covers offset to offset + count - 1, so number(1, 16) runs from 1 to 16 and number(0, 128) from
// 0 to 127.
NumberDisplayDiscreteErpValueModel* number(int offset, int count)
{
    return new NumberDisplayDiscreteErpValueModel(offset, count);
}

void place_menu(ErpRowModel& row, int slot, const QString& name, const QString& section, const QStringList& items,
                bool visible)
{
    place(row, slot, name, section, new CollapsedMenuErpValueModel, visible)->setItemsAndIcons(items, {});
}

void set_menu_items(ErpRowModel& row, int slot, const QStringList& items)
{
    if (auto* menu = qobject_cast<MenuErpValueModel*>(row.parameter(slot)->value())) {
        menu->setItemsAndIcons(items, {});
    }
}

// Names the slot and sets its number's range; shows it.
void dress_number(ErpRowModel& row, int slot, const QString& name, const QString& section, int offset, int count,
                  bool bipolar)
{
    ErpParameter* parameter = row.parameter(slot);
    parameter->setName(name);
    parameter->setSectionName(section);
    if (auto* value = qobject_cast<NumberDisplayDiscreteErpValueModel*>(parameter->value())) {
        value->setNumValues(count);
        value->setOffset(offset);
        value->setBipolar(bipolar);
    }
    parameter->setVisible(true);
}

void show(ErpRowModel& row, int slot, bool visible)
{
    row.parameter(slot)->setVisible(visible);
}

std::uint8_t channel_of(const auto& assignment)
{
    return std::visit([](const auto& message) { return message.midi_channel; }, assignment);
}

}  // namespace

// Lays the row out for assignment kind 0, with a plain number and the full list of modes. The
// shownType of a fresh row therefore starts at 0; starting at 2 would skip dressing the first
// note, and its pitch would find no note value to go into.
void build_button_midi_row(ErpRowModel& row)
{
    place_menu(row, type_slot, QStringLiteral("Type"), assign_section, button_assignment_names, false);
    place(row, channel_slot, QStringLiteral("Channel"), midi_section_title, number(1, 16), false);
    place(row, number_slot, QStringLiteral("Number"), midi_section_title, number(0, 128), false);
    place_menu(row, mode_slot, QStringLiteral("Mode"), midi_section_title, button_behaviour_names, false);
    place(row, first_value_slot, off_label, value_section_title, number(0, 128), false);
    place(row, second_value_slot, QStringLiteral("Max"), range_section_title, number(0, 128), false);
    place(row, third_value_slot, on_label, value_section_title, number(0, 128), false);
    place(row, last_slot, QStringLiteral("Wrap"), range_section_title, new ToggleErpValueModel, false)
        ->setOnOffStrings(QStringLiteral("True"), QStringLiteral("False"));
}

void build_button_colour_row(ErpRowModel& row)
{
    place(row, colour_slot, QStringLiteral("Color Selection"), QStringLiteral("COLOR"), new DiscreteErpValueModel, false)
        ->setNumValues(colour_count);
}

// mid(0, 2) offers the first two assignment kinds, which leaves out notes at index 2. Only the
// type is visible before show_knob runs.
void build_knob_row(ErpRowModel& row)
{
    place_menu(row, type_slot, QStringLiteral("Type"), QString(), button_assignment_names.mid(0, 2), true);
    place(row, channel_slot, QStringLiteral("Channel"), midi_section_title, number(1, 16), false);
    place(row, number_slot, QStringLiteral("Number"), midi_section_title, number(0, 128), false);
    place_menu(row, mode_slot, QStringLiteral("Mode"), midi_section_title, knob_behaviour_names, false);
    place(row, first_value_slot, min_label, value_section_title, number(0, 128), false);
    place(row, third_value_slot, QStringLiteral("Max"), value_section_title, number(0, 128), false);
    place_menu(row, last_slot, QStringLiteral("Mode"), QStringLiteral("DISPLAY"), display_mode_names, false);
}

// The variants' index() values serve directly as menu choices, so the order of the alternatives
// has to match the order of the names.
void show_knob(ErpRowModel& row, const midi_mappings::midi_template_knob* knob)
{
    if (knob == nullptr) {
        row.setAllParametersVisible(false);
        return;
    }
    const midi_mappings::knob_mapping& mapping = knob->mapping;
    row.setDiscreteValue(type_slot, static_cast<int>(mapping.assignment.index()));
    // The stored channel is an index into a range that starts at 1, so 0 reads as 1 and 15 as 16.
    row.setDiscreteValue(channel_slot, channel_of(mapping.assignment));
    const auto* controller = std::get_if<midi_mappings::cc>(&mapping.assignment);
    if (controller != nullptr) {
        row.setDiscreteValue(number_slot, controller->midi_cc_number);
    }
    show(row, number_slot, controller != nullptr);

    row.setDiscreteValue(mode_slot, static_cast<int>(mapping.behaviour.index()));
    // Slot 4 is dressed again on each call because it changes between minimum and step. Slot 6
    // keeps its name and range and is just shown or hidden.
    if (const auto* absolute = std::get_if<midi_mappings::absolute>(&mapping.behaviour)) {
        dress_number(row, first_value_slot, min_label, value_section_title, 0, 128, false);
        row.setDiscreteValue(first_value_slot, absolute->min);
        row.setDiscreteValue(third_value_slot, absolute->max);
        show(row, third_value_slot, true);
    } else {
        // Relative steps from -32.
        const std::int8_t step = std::visit(
            [](const auto& behaviour) -> std::int8_t {
                // The visitor has to compile for every alternative, including absolute, which was
                // handled above; the 0 is not reached.
                if constexpr (std::is_same_v<std::decay_t<decltype(behaviour)>, midi_mappings::absolute>) {
                    return 0;
                } else {
                    return behaviour.step;
                }
            },
            mapping.behaviour);
        // The range is -32 to 31 and the value is an index into it, hence step + 32: -32 becomes
        // 0, 0 becomes 32 and 31 becomes 63.
        dress_number(row, first_value_slot, step_label, midi_section_title, -32, 64, true);
        row.setDiscreteValue(first_value_slot, step + 32);
        show(row, third_value_slot, false);
    }
    row.setDiscreteValue(last_slot, static_cast<int>(knob->display_mode));
    for (const int slot : {type_slot, channel_slot, mode_slot, first_value_slot, last_slot}) {
        show(row, slot, true);
    }
}

namespace {

// A new kind of assignment: the number slot becomes a note or a number,
// and a note offers only the first two modes.
void dress_for_type(ErpRowModel& midi, std::int8_t type)
{
    if (type == note_type) {
        midi.parameter(number_slot)->setName(QStringLiteral("Note"));
        // The value object itself is replaced, because show_button sets the pitch through
        // NoteRangeErpValue and a plain number model would fail its cast.
        midi.setParameterValue(number_slot, new NoteRangeErpValue);
        set_menu_items(midi, mode_slot, button_behaviour_names.mid(0, 2));
        return;
    }
    set_menu_items(midi, mode_slot, button_behaviour_names);
    // Another kind leaves the number slot as it was. show_button hides it, and a later change to a
    // controller or note dresses it afresh.
    if (type == cc_type) {
        midi.parameter(number_slot)->setName(QStringLiteral("Number"));
        midi.setParameterValue(number_slot, number(0, 128));
    }
}

// The modes share slots 4 to 7: each branch dresses the ones it uses before setting their values,
// and hides the rest.
void show_behaviour(ErpRowModel& midi, const midi_mappings::button_behaviour& behaviour)
{
    if (const auto* trigger = std::get_if<midi_mappings::trigger>(&behaviour)) {
        dress_number(midi, first_value_slot, value_label, midi_section_title, 0, 128, false);
        midi.setDiscreteValue(first_value_slot, trigger->value);
        for (const int slot : {second_value_slot, third_value_slot, last_slot}) {
            show(midi, slot, false);
        }
    } else if (const auto* increment = std::get_if<midi_mappings::increment>(&behaviour)) {
        dress_number(midi, first_value_slot, min_label, range_section_title, 0, 128, false);
        dress_number(midi, second_value_slot, QStringLiteral("Max"), range_section_title, 0, 128, false);
        dress_number(midi, third_value_slot, step_label, range_section_title, -128, 256, true);
        midi.parameter(last_slot)->setSectionName(range_section_title);
        show(midi, last_slot, true);
        midi.setDiscreteValue(first_value_slot, increment->min);
        midi.setDiscreteValue(second_value_slot, increment->max);
        // An index again, now counted from -128: a step of -1 becomes 127 and a step of 1 becomes
        // 129.
        midi.setDiscreteValue(third_value_slot, increment->step + 128);
        set_toggle(midi, last_slot, increment->wrap);
    } else {
        // Toggle and gate both carry an off and an on value, so one visitor reads them. The zero
        // pair lets the lambda compile for the alternatives handled above.
        const auto [off, on] = std::visit(
            [](const auto& mode) -> std::pair<int, int> {
                using mode_type = std::decay_t<decltype(mode)>;
                if constexpr (std::is_same_v<mode_type, midi_mappings::toggle> ||
                              std::is_same_v<mode_type, midi_mappings::gate>) {
                    return {mode.off, mode.on};
                } else {
                    return {0, 0};
                }
            },
            behaviour);
        dress_number(midi, first_value_slot, off_label, value_section_title, 0, 128, false);
        dress_number(midi, third_value_slot, on_label, value_section_title, 0, 128, false);
        midi.setDiscreteValue(first_value_slot, off);
        midi.setDiscreteValue(third_value_slot, on);
        show(midi, second_value_slot, false);
        show(midi, last_slot, false);
    }
}

void show_colour(ErpRowModel& colour, vq::symbol color)
{
    namespace palette = vq::stm32mp1::pmx_mk3;
    // An unknown colour falls back to index 0. The name below is looked up from that index rather
    // than from the colour passed in, so the value and its text agree.
    const std::uint8_t index = palette::led_color_index_from_symbol(color).value_or(0);
    colour.setDiscreteValue(colour_slot, index);
    // The colour's own name, run together as the template stores it.
    const vq::symbol& name = color_index_to_symbol(palette::led_color_code_from_index(index).value_or(0));
    const std::string_view text = name.view();
    colour.parameter(colour_slot)->setValueString(from_utf8(text), text);
    show(colour, colour_slot, true);
}

}  // namespace

void show_button(ErpRowModel& midi, ErpRowModel& colour, const midi_mappings::midi_template_button* button,
                 std::int8_t& shownType)
{
    if (button == nullptr) {
        // shownType is left alone, since hiding keeps the row's dressing in place for the next
        // button.
        midi.setAllParametersVisible(false);
        colour.setAllParametersVisible(false);
        return;
    }
    const midi_mappings::note_assignment& assignment = button->mapping.assignment;
    const auto type = static_cast<std::int8_t>(assignment.index());
    midi.setDiscreteValue(type_slot, type);
    // Dressing swaps the number slot's value object and the list of modes, so it runs just on a
    // change of kind. It comes before the mode and number are written, which would otherwise go to
    // the old list and the old object.
    if (type != shownType) {
        shownType = type;
        dress_for_type(midi, type);
    }
    // A note's list has two entries, 0 and 1, so a stored mode of 3 is displayed as 0, while the
    // other kinds keep it.
    const auto mode = static_cast<int>(button->mapping.behaviour.index());
    // A note plays only as a toggle or a gate.
    midi.setDiscreteValue(mode_slot, type == note_type && mode > 1 ? 0 : mode);
    midi.setDiscreteValue(channel_slot, channel_of(assignment));
    if (const auto* controller = std::get_if<midi_mappings::cc>(&assignment)) {
        midi.setDiscreteValue(number_slot, controller->midi_cc_number);
    } else if (const auto* note = std::get_if<midi_mappings::note_on>(&assignment)) {
        if (auto* value = qobject_cast<NoteRangeErpValue*>(midi.parameter(number_slot)->value())) {
            value->setNote(note->pitch, 0, 128);
        }
    }
    show(midi, number_slot, !std::holds_alternative<midi_mappings::program_change>(assignment));
    show_behaviour(midi, button->mapping.behaviour);
    show_colour(colour, button->color);
    for (const int slot : {type_slot, channel_slot, mode_slot}) {
        show(midi, slot, true);
    }
}

}  // namespace vq::odr::renderer::buttons_and_knobs_rows
