#include "viewmodels/midi_templates/keyzone_assignment.hpp"

#include "base/midi/note_names.hpp"
#include "viewmodels/store_and_notify.hpp"

namespace vq::odr::renderer {
namespace {

QString note_text(std::uint8_t note)
{
    const std::string_view name = vq::midi_support::note_name(note);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

void KeyzoneAssignment::setAssignment(const midi_mappings::midi_template_keyzone& zone, std::uint8_t lowestKey)
{
    setDisabled(zone.disable);
    setLowerKeyString(note_text(lowestKey));
    setUpperKeyString(note_text(zone.upper_key));
}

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
