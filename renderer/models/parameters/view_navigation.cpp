/*
 * Answers where a view address lies in a layout and moves or clamps it. A vts1 address is simply a
 * page number, while a vts2 address is turned into a position counted over all slots of its list,
 * where paging is plain arithmetic, and then back into section and slot. The list is
 * performance_mode or the sections of one group; moves of grouped addresses can cross into other
 * groups, but encoder lookups stay inside one list. Most functions check validity first, and the
 * dereferences and indexing after that depend on it. No state is kept between calls, and internal
 * pointers refer into the caller's layout.
 */
#include "models/parameters/view_navigation.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>

namespace vq::odr::models {

namespace {

constexpr std::size_t page_size = view_address_page_size;
// The largest section, slot, group or page index that an address can hold, 255. Layouts may be
// larger, so results are compared with it before they are narrowed.
constexpr std::size_t max_index = std::numeric_limits<std::uint8_t>::max();

// Empty slots count too, since they keep their position on a page.
std::size_t slot_count(const layout_sections& list)
{
    return std::accumulate(list.begin(), list.end(), std::size_t{0},
                           [](std::size_t sum, const layout_section& section) { return sum + section.parameters.size(); });
}

std::size_t page_count(const layout_sections& list)
{
    // Rounds up, so a partly filled last page counts: 11 slots give (11 + 7) / 8 = 2 pages, and no
    // slots give 0.
    return (slot_count(list) + page_size - 1) / page_size;
}

// The sections of group `group`, or performance_mode without one; null when
// there is no such group.
const layout_sections* list_of(const vts2_layout& layout, std::optional<std::size_t> group)
{
    if (!group) {
        return &layout.performance_mode;
    }
    // The pointer refers into `layout` and is usable only as long as that lives unchanged.
    return *group < layout.groups.size() ? &layout.groups[*group].sections : nullptr;
}

const layout_sections* list_of(const parameter_page_host_owned_viewstate& layout, const vts2_view_address& address)
{
    return layout.vts2_layout ? list_of(*layout.vts2_layout, address.group_index) : nullptr;
}

// Slots of the sections before `section`, plus `slot`.
std::size_t position_of(const layout_sections& list, std::size_t section, std::size_t slot)
{
    // `section` must not be greater than the number of sections, as the loop does not check it.
    // With five slots in section 0, slot 3 of section 1 is position 8.
    for (std::size_t before = 0; before < section; ++before) {
        slot += list[before].parameters.size();
    }
    return slot;
}

// The section and slot at `position` of the list, or nothing past its end.
std::optional<layout_position> at_position(const layout_sections& list, std::size_t position)
{
    for (std::size_t section = 0; section < list.size(); ++section) {
        const std::size_t size = list[section].parameters.size();
        // A section without slots can never match here, so it is passed over.
        if (position < size) {
            return layout_position{section, position};
        }
        // Cannot wrap below zero, because `position` is at least `size` here. Position 8 after a
        // section of five slots becomes 3, slot 3 of the next one.
        position -= size;
    }
    return std::nullopt;
}

// The address of `position` in a list, when its indexes fit an address.
std::optional<vts2_view_address> address_at(const layout_sections& list, std::optional<std::size_t> group,
                                            std::size_t position)
{
    const auto found = at_position(list, position);
    // This check must come before the casts below: section 256 would otherwise become section 0, a
    // valid but wrong address.
    if (!found || found->section > max_index || found->slot > max_index || (group && *group > max_index)) {
        return std::nullopt;
    }
    return vts2_view_address{group ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*group)) : std::nullopt,
                             static_cast<std::uint8_t>(found->section), static_cast<std::uint8_t>(found->slot)};
}

// A valid address's list and the position in it from which its encoders count.
struct anchor {
    // Not owned; points into the layout given to anchor_of.
    const layout_sections* list;
    std::size_t section;
    std::size_t position;
};

std::optional<anchor> anchor_of(const parameter_page_host_owned_viewstate& layout, const view_address& address)
{
    // The code below dereferences the layout and the list without further checks, which only a
    // valid address allows.
    if (!view_address_is_valid(layout, address)) {
        return std::nullopt;
    }
    if (const auto* page = std::get_if<vts1_view_address>(&address)) {
        // A vts1 address names no slot, so its encoders count from the start of the page.
        return anchor{&(*layout.vts1_layout)[*page], 0, 0};
    }
    const auto& vts2 = std::get<vts2_view_address>(address);
    const layout_sections* list = list_of(layout, vts2);
    return anchor{list, vts2.section_index, position_of(*list, vts2.section_index, vts2.parameter_index)};
}

// Where index `target` of a list (counted in units that `size` gives a list)
// lies: in the list itself, or, for a grouped address, in the following or
// previous groups' lists. Returns the group and the index inside its list.
struct located {
    std::optional<std::size_t> group;
    // Counted in slots or in pages, depending on the `size` passed to locate.
    std::size_t index;
};

// `target` is relative to the start of the list of `group`, so a negative value lies in earlier
// groups and one past the list's size in later ones. `group` must exist, because its list is
// dereferenced at once. With groups of 10, 0 and 5 slots, target 10 from group 0 gives group 2,
// index 0.
template <typename Size>
std::optional<located> locate(const vts2_layout& layout, std::optional<std::size_t> group, std::int64_t target,
                              Size size)
{
    // Signed, because `target` may be below zero and a comparison with an unsigned size would
    // convert it to a huge number.
    const auto size_of = [&](std::size_t g) { return static_cast<std::int64_t>(size(layout.groups[g].sections)); };
    const auto own = static_cast<std::int64_t>(size(*list_of(layout, group)));
    if (target >= 0 && target < own) {
        return located{group, static_cast<std::size_t>(target)};
    }
    // performance_mode has no neighbours, so leaving it at either end is a failure.
    if (!group) {
        return std::nullopt;
    }
    std::size_t g = *group;
    if (target >= own) {
        // Makes `target` relative to the start of the following group. Each group passed in the
        // loop is subtracted in the same way, and one of size 0 changes nothing.
        target -= own;
        for (++g; g < layout.groups.size(); ++g) {
            if (target < size_of(g)) {
                return located{g, static_cast<std::size_t>(target)};
            }
            target -= size_of(g);
        }
        return std::nullopt;
    }
    while (g > 0) {
        --g;
        // Makes the negative `target` relative to the start of group `g`. From group 2, -1 stays
        // -1 after an empty group 1 and becomes 9 after a group 0 of ten slots, its last slot. The
        // first sum that is not negative is also below that group's size.
        target += size_of(g);
        if (target >= 0) {
            return located{g, static_cast<std::size_t>(target)};
        }
    }
    return std::nullopt;
}

// Works out the target as a slot or page index, lets locate find the group that holds it, and
// turns the result back into an address. An invalid start is refused, not clamped first.
std::optional<view_address> increment_vts2(const parameter_page_host_owned_viewstate& layout,
                                           const vts2_view_address& address, int steps, view_address_unit unit)
{
    if (!view_address_is_valid(layout, address)) {
        return std::nullopt;
    }
    const vts2_layout& vts2 = *layout.vts2_layout;
    const std::optional<std::size_t> group = address.group_index;
    const auto position =
        static_cast<std::int64_t>(position_of(*list_of(vts2, group), address.section_index, address.parameter_index));
    std::optional<located> target;
    if (unit == view_address_unit::slot) {
        target = locate(vts2, group, position + steps, slot_count);
    } else {
        const std::int64_t page_size_signed = page_size;
        const bool inside_page = position % page_size_signed != 0;
        // Going back from inside a page, the first step only reaches that page's first slot, hence
        // the added 1. From position 9, one step back gives 1 - 1 + 1 = 1, the start of the same
        // page; from position 8 it gives page 0.
        const std::int64_t page = position / page_size_signed + steps + (steps < 0 && inside_page ? 1 : 0);
        target = locate(vts2, group, page, page_count);
        if (target) {
            // Turns the page index into the index of its first slot. That slot exists, because
            // page_count does not count pages without slots.
            target->index *= page_size;
        }
    }
    if (!target) {
        return std::nullopt;
    }
    // May still be empty, when the place exists but one of its indexes is above 255.
    return address_at(*list_of(vts2, target->group), target->group, target->index);
}

// The first slot of the list's page that holds `position`.
view_address first_slot_of_page(const layout_sections& list, std::optional<std::size_t> group, std::size_t position)
{
    // The integer division rounds down to the start of the page: position 10 gives 10 / 8 * 8 = 8.
    // The default address stands in when the result does not fit an address.
    return address_at(list, group, position / page_size * page_size).value_or(vts2_view_address{});
}

// The group of a clamped address: the last one for an index past them
// (none when there are no groups).
std::optional<std::size_t> clamped_group(const vts2_layout& layout, std::optional<std::uint8_t> group)
{
    if (!group) {
        return std::nullopt;
    }
    if (*group < layout.groups.size()) {
        return std::size_t{*group};
    }
    // Without this check, size() - 1 would wrap around to a huge index.
    if (layout.groups.empty()) {
        return std::nullopt;
    }
    return layout.groups.size() - 1;
}

// Expects an address already known to be invalid. It goes to the page holding the last slot of the
// nearest part that exists: the addressed section if there is one, else the whole list. Where that
// part has no slots, the result is the default address, which need not be valid itself.
view_address clamp_vts2(const parameter_page_host_owned_viewstate& layout, const vts2_view_address& address)
{
    if (!layout.vts2_layout) {
        return vts2_view_address{};
    }
    const vts2_layout& vts2 = *layout.vts2_layout;
    // Has to be remembered, because `group` below is already replaced. The section and slot were
    // meant for another group and must not be applied to the last one.
    const bool group_out_of_range = address.group_index && *address.group_index >= vts2.groups.size();
    const std::optional<std::size_t> group = clamped_group(vts2, address.group_index);
    // The list exists in each case, as clamped_group returns an existing group or none. If the
    // layout has no groups at all, a grouped address ends up in performance_mode.
    const layout_sections& list = *list_of(vts2, group);
    const std::size_t slots = slot_count(list);
    // Also protects `slots - 1` below from wrapping around.
    if (slots == 0) {
        return vts2_view_address{};
    }
    if (group_out_of_range || address.section_index >= list.size()) {
        return first_slot_of_page(list, group, slots - 1);
    }
    // The group and the section exist here, so it is the slot index that was too large.
    const std::size_t section_slots = list[address.section_index].parameters.size();
    if (section_slots == 0) {
        return vts2_view_address{};
    }
    // The page may begin in an earlier section. With sections of 3, 0 and 2 slots, the last slot
    // is position 4, and its page starts at slot 0 of the first section.
    return first_slot_of_page(list, group, position_of(list, address.section_index, section_slots - 1));
}

}  // namespace

bool view_address_has_group(const view_address& address)
{
    const auto* vts2 = std::get_if<vts2_view_address>(&address);
    return vts2 != nullptr && vts2->group_index.has_value();
}

bool view_address_is_valid(const parameter_page_host_owned_viewstate& layout, const view_address& address)
{
    if (const auto* page = std::get_if<vts1_view_address>(&address)) {
        return layout.vts1_layout && *page < layout.vts1_layout->size();
    }
    const auto& vts2 = std::get<vts2_view_address>(address);
    const layout_sections* list = list_of(layout, vts2);
    // The order matters: the list must exist before its size is read, and the section index must
    // be in range before the section is accessed. An empty slot is still a valid place.
    return list != nullptr && vts2.section_index < list->size() &&
           vts2.parameter_index < (*list)[vts2.section_index].parameters.size();
}

// Depends only on which list the address selects. The section and slot may be out of range, and a
// missing list counts as 0 pages.
std::size_t view_address_page_count(const parameter_page_host_owned_viewstate& layout, const view_address& address)
{
    if (std::holds_alternative<vts1_view_address>(address)) {
        return layout.vts1_layout ? layout.vts1_layout->size() : 0;
    }
    const layout_sections* list = list_of(layout, std::get<vts2_view_address>(address));
    return list != nullptr ? page_count(*list) : 0;
}

std::optional<std::size_t> view_address_page_index(const parameter_page_host_owned_viewstate& layout,
                                                   const view_address& address)
{
    if (!view_address_is_valid(layout, address)) {
        return std::nullopt;
    }
    if (const auto* page = std::get_if<vts1_view_address>(&address)) {
        return *page;
    }
    // anchor_of cannot be empty here, since it applies the same validity check as above.
    return anchor_of(layout, address)->position / page_size;
}

bool view_address_has_previous(const parameter_page_host_owned_viewstate& layout, const view_address& address)
{
    if (!view_address_is_valid(layout, address)) {
        return false;
    }
    if (const auto* page = std::get_if<vts1_view_address>(&address)) {
        return *page > 0;
    }
    const auto& vts2 = std::get<vts2_view_address>(address);
    if (vts2.section_index != 0 || vts2.parameter_index != 0) {
        return true;
    }
    // At the first slot, just an earlier group can precede. An address without a group counts as 0
    // and so has no previous place.
    return vts2.group_index.value_or(0) > 0;
}

// Counts in pages, not slots: on the last page of a list, only a following group gives a next
// place.
bool view_address_has_next(const parameter_page_host_owned_viewstate& layout, const view_address& address)
{
    if (!view_address_is_valid(layout, address)) {
        return false;
    }
    const std::size_t pages = view_address_page_count(layout, address);
    if (*view_address_page_index(layout, address) + 1 < pages) {
        return true;
    }
    const auto* vts2 = std::get_if<vts2_view_address>(&address);
    // Adding 1u widens the 8-bit index, so 255 becomes 256 and not 0.
    return vts2 != nullptr && vts2->group_index && *vts2->group_index + 1u < layout.vts2_layout->groups.size();
}

// A valid address is returned as it is, without moving to the start of its page.
view_address view_address_clamp(const parameter_page_host_owned_viewstate& layout, const view_address& address)
{
    if (view_address_is_valid(layout, address)) {
        return address;
    }
    if (std::holds_alternative<vts1_view_address>(address)) {
        if (!layout.vts1_layout) {
            return address;
        }
        const std::size_t pages = layout.vts1_layout->size();
        // With no pages the result is 0, which also avoids `pages - 1` wrapping around. With 300
        // pages it stops at 255, the highest page an address can name.
        return static_cast<vts1_view_address>(pages == 0 ? 0 : std::min(pages - 1, max_index));
    }
    return clamp_vts2(layout, std::get<vts2_view_address>(address));
}

std::optional<layout_position> view_address_slot(const parameter_page_host_owned_viewstate& layout,
                                                 const view_address& address, std::size_t encoder)
{
    const auto start = anchor_of(layout, address);
    if (!start) {
        return std::nullopt;
    }
    // The count goes on into the following sections of the same list, but not into another group
    // or page layout.
    return at_position(*start->list, start->position + encoder);
}

std::optional<layout_parameter> view_address_parameter(const parameter_page_host_owned_viewstate& layout,
                                                       const view_address& address, std::size_t encoder)
{
    const auto start = anchor_of(layout, address);
    if (!start) {
        return std::nullopt;
    }
    const auto found = at_position(*start->list, start->position + encoder);
    if (!found) {
        return std::nullopt;
    }
    // The result can be empty for a second reason: the position exists, but its slot holds no
    // parameter.
    return (*start->list)[found->section].parameters[found->slot];
}

layout_sections view_address_sections(const parameter_page_host_owned_viewstate& layout, const view_address& address)
{
    const auto start = anchor_of(layout, address);
    if (!start) {
        return {};
    }
    const auto first = start->list->begin() + static_cast<std::ptrdiff_t>(start->section);
    // Returns copies, from the addressed section to the end of the list. For vts1 the start is
    // section 0, so the whole page is copied.
    return layout_sections(first, start->list->end());
}

std::optional<view_address> view_address_increment(const parameter_page_host_owned_viewstate& layout,
                                                   const view_address& address, int steps, view_address_unit unit)
{
    std::optional<view_address> moved;
    if (const auto* page = std::get_if<vts1_view_address>(&address)) {
        // `unit` is not used for vts1, where a step is a page in either case. The 64-bit sum
        // cannot overflow for any `steps`.
        const std::int64_t target = std::int64_t{*page} + steps;
        // The layout must be tested before its size is read. The last condition refuses pages that
        // exist but lie above 255.
        if (layout.vts1_layout && target >= 0 && target < static_cast<std::int64_t>(layout.vts1_layout->size()) &&
            target <= static_cast<std::int64_t>(max_index)) {
            moved = static_cast<vts1_view_address>(target);
        }
    } else {
        moved = increment_vts2(layout, std::get<vts2_view_address>(address), steps, unit);
    }
    if (!moved) {
        // Each refused move passes through here, for both address forms, and logs one line with
        // the signed step count. The tests compare this text word for word.
        spdlog::info("Cannot increment view address by {} : out of range", steps);
    }
    return moved;
}

}  // namespace vq::odr::models
