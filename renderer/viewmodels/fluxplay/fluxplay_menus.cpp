/*
 * Turns option lists into a menu's items and selected index; the host's list is converted first
 * and then takes the same path as the constant ones.
 */
#include "viewmodels/fluxplay/fluxplay_menus.hpp"

#include "viewmodels/utf8_text.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

namespace vq::odr::renderer {

void setMenu(MenuErpValueModel& menu, const QStringList& items, int value)
{
    menu.setItemsAndIcons(items, {});
    menu.setValue(value);
}

void setMenu(MenuErpValueModel& menu, const models::item_selection_list& list)
{
    QStringList items;
    items.reserve(static_cast<qsizetype>(list.items.size()));
    for (const auto& item : list.items) {
        items.append(from_utf8(std::string_view(item.data(), item.size())));
    }
    // A selection of 3000000000 becomes 2147483647, where a bare cast to int would make it
    // negative.
    constexpr auto largest = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
    setMenu(menu, items, static_cast<int>(std::min(list.selection, largest)));
}

}  // namespace vq::odr::renderer
