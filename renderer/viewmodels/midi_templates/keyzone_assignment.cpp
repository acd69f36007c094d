#include "viewmodels/midi_templates/keyzone_assignment.hpp"

#include "viewmodels/store_and_notify.hpp"

namespace vq::odr::renderer {

void KeyzoneAssignment::setDisabled(bool disabled)
{
    store_and_notify(this, disabled_, disabled, &KeyzoneAssignment::isDisabledChanged);
}

void KeyzoneAssignment::setLowerKeyString(const QString& key)
{
    store_and_notify(this, lowerKey_, key, &KeyzoneAssignment::lowerKeyChanged);
}

void KeyzoneAssignment::setUpperKeyString(const QString& key)
{
    store_and_notify(this, upperKey_, key, &KeyzoneAssignment::upperKeyChanged);
}

}  // namespace vq::odr::renderer
