/*
 * Turns one key zone and its template-wide fallbacks into the numbers and texts an encoder row can
 * show. setData takes in a whole zone, and the getters then choose between the zone's own value
 * and the fallback. The velocity list and both menu index getters share one layout, with the
 * fallback at entry 0 and own values from entry 1, so they have to change together.
 */
#include "viewmodels/midi_templates/keyzone_assignment.hpp"

#include "base/midi/note_names.hpp"
#include "board/leds/led_colors.hpp"
#include "viewmodels/lists/color_list.hpp"
#include "viewmodels/store_and_notify.hpp"
#include "viewmodels/utf8_text.hpp"

#include <array>

namespace vq::odr::renderer {
namespace {

// A key past the keybed's notes names its last.
QString note_text(std::uint8_t note)
{
    const std::string_view name = vq::midi_support::note_name(midi_mappings::played_key(note));
    return from_utf8(name);
}

// Empty past the eight curves.
QString curve_name(std::uint8_t curve)
{
    static const std::array<QString, 8> names{QStringLiteral("Soft 3"), QStringLiteral("Soft 2"),
                                              QStringLiteral("Soft 1"), QStringLiteral("Linear"),
                                              QStringLiteral("Hard 1"), QStringLiteral("Hard 2"),
                                              QStringLiteral("Hard 3"), QStringLiteral("Fixed")};
    return curve < names.size() ? names[curve] : QString();
}

QString global(const QString& name)
{
    return name + QStringLiteral(" (Global)");
}

}  // namespace

KeyzoneAssignment::KeyzoneAssignment(QObject* parent) : QObject(parent)
{
    buildVelocityCurveList();
}

// The first call builds the seven selectable curves, and later calls only drop the old global
// entry, so the list keeps eight entries. Curve c stays at entry c + 1, as velocityMenuIndex
// expects: an own curve of 3, "Linear", is entry 4.
void KeyzoneAssignment::buildVelocityCurveList()
{
    if (velocityCurves_.isEmpty()) {
        for (std::uint8_t curve = 0; curve < 8; ++curve) {
            velocityCurves_.append(curve_name(curve));
        }
        // "Fixed" is no curve of a key zone.
        velocityCurves_.removeLast();
    } else {
        velocityCurves_.removeFirst();
    }
    velocityCurves_.prepend(global(curve_name(globalVelocityCurve_)));
    emit velocityCurveListChanged();
}

int KeyzoneAssignment::velocityMenuIndex() const
{
    return ownVelocityCurve_ ? *ownVelocityCurve_ + 1 : 0;
}

int KeyzoneAssignment::colorMenuIndex() const
{
    if (!ownColor_) {
        return 0;
    }
    // A colour code without a palette index falls back to entry 0, although colorText still looks
    // up the name by the zone's own code.
    const auto index = vq::stm32mp1::pmx_mk3::led_color_index_from_code(*ownColor_);
    return index ? *index + 1 : 0;
}

QString KeyzoneAssignment::colorText() const
{
    return ownColor_ ? ColorList::colorNameForIndex(*ownColor_) : global(ColorList::colorNameForIndex(globalColor_));
}

void KeyzoneAssignment::setData(const midi_mappings::midi_template_keyzone& zone, std::uint32_t packed)
{
    // Lowest key 36, colour 11 and curve 3 arrive as 36 + 11 * 256 + 3 * 65536 = 199460.
    const auto lowestKey = static_cast<std::uint8_t>(packed & 0xFF);
    const auto templateColor = static_cast<std::uint8_t>(packed >> 8 & 0xFF);
    const auto templateCurve = static_cast<std::uint8_t>(packed >> 16 & 0xFF);
    channel_ = midi_mappings::played_channel(zone);
    ownColor_ = led_color_code_from_symbol(zone.color);
    setDisabled(zone.disable);
    // The number is stored before the text, so a slot on lowerKeyChanged already reads the
    // matching lowerKey(). Transpose, curve and priority are still the previous zone's at that
    // moment.
    lowerKeyNote_ = lowestKey;
    setLowerKeyString(note_text(lowestKey));
    upperKeyNote_ = midi_mappings::played_key(zone.upper_key);
    setUpperKeyString(note_text(midi_mappings::played_key(zone.upper_key)));
    transpose_ = zone.semitones_transpose;
    ownVelocityCurve_ = zone.velocity_curve ? std::optional(static_cast<std::uint8_t>(*zone.velocity_curve))
                                            : std::nullopt;
    globalColor_ = templateColor;
    // The curve has to be stored before the rebuild, which reads it for the global entry.
    if (templateCurve != globalVelocityCurve_) {
        globalVelocityCurve_ = templateCurve;
        buildVelocityCurveList();
    }
    priority_ = static_cast<std::uint8_t>(zone.priority);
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
