#pragma once

#include "models/fluxplay_engines/fluxplay_values.hpp"
#include "viewmodels/erp/erp_value_models.hpp"

#include <QStringList>

// Filling the Fluxplay page's menus: from the device's constant option lists
// or from a host's list with its selection. A value past the items shows an
// empty text. GUI thread.
namespace vq::odr::renderer {

void setMenu(MenuErpValueModel& menu, const QStringList& items, int value);
// The host's texts (UTF-8) become the items; a selection past the largest
// int is capped.
void setMenu(MenuErpValueModel& menu, const models::item_selection_list& list);

}  // namespace vq::odr::renderer
