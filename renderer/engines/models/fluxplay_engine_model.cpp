/*
 * Selects the arpeggiator's current setting set with a fallback for a bad index, and keeps
 * duplicates out of the observer list.
 */
#include "engines/models/fluxplay_engine_model.hpp"

#include <utility>

namespace vq::odr::models {

arpeggiator_shortcut_data& arpeggiator_model_data::current_shortcut_settings()
{
    return shortcuts[current_shortcut < shortcut_count ? current_shortcut : 0];
}

const arpeggiator_shortcut_data& arpeggiator_model_data::current_shortcut_settings() const
{
    return shortcuts[current_shortcut < shortcut_count ? current_shortcut : 0];
}

void fluxplay_engine_model::add_observer(std::shared_ptr<observer> observer)
{
    // Looked up before adding, so a duplicate is ignored even when the list is full.
    if (!observers_.contains(observer.get())) {
        observers_.add(std::move(observer));
    }
}

}  // namespace vq::odr::models
