/*
 * Keeps the template's zones, the two global values and the selected zone, and derives the whole
 * Keyzones tab from them. setKeyzones and setSelectedZone store their input and end in
 * showSelection, which refreshes the key range, key colours, buttons and edit flags before it
 * fills the shared assignment. currentAssignmentChanged then leads to showAssignment, which copies
 * the assignment to the encoder row and the screen button. The two coordinate methods are
 * independent of that state and work from their arguments alone.
 */
#include "viewmodels/midi_templates/keyzones_settings_model.hpp"

#include "board/leds/led_colors.hpp"
#include "models/template_editing/keyzone_editing.hpp"
#include "viewmodels/erp/erp_value_models.hpp"
#include "viewmodels/settings/settings_rows.hpp"
#include "viewmodels/store_and_notify.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace vq::odr::renderer {
namespace {

// How many i from 1 to last have i mod period equal to remainder.
long long count_up_to(long long last, long long remainder, long long period)
{
    // Counting starts at 1, so for remainder 0 the first hit is the period itself, not 0. With
    // remainder 4 and period 12, last = 3 gives 0, last = 4 gives 1 and last = 16 gives (16 - 4) /
    // 12 + 1 = 2.
    const long long first = remainder == 0 ? period : remainder;
    return last < first ? 0 : (last - first) / period + 1;
}

// The product within int; exact wherever the result fits.
int clamped_product(long long factor, long long other)
{
    // Multiplying as double avoids signed overflow of the long long product, and the clamp has to
    // come before the cast because converting an out-of-range double to int is undefined.
    const double product = static_cast<double>(factor) * static_cast<double>(other);
    return static_cast<int>(std::clamp<double>(product, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

constexpr int add_button = 2;
constexpr int remove_button = 3;
constexpr int done_button = 7;

// Slots channel_slot to color_slot have to stay consecutive: showAssignment hides and shows them
// as one range, while Type and Priority on either side remain visible for a disabled zone.
constexpr int type_slot = 0;
constexpr int channel_slot = 1;
constexpr int transpose_slot = 2;
constexpr int velocity_slot = 3;
constexpr int low_key_slot = 4;
constexpr int high_key_slot = 5;
constexpr int color_slot = 6;
constexpr int priority_slot = 7;

using settings_rows::set_toggle;

// The joycoder's left and right.
const LinkedControls zone_linked_controls{LinkedControl{5, -1}, LinkedControl{5, 1}};

void set_note(ErpRowModel& row, int slot, int note, bool enabled)
{
    if (auto* value = qobject_cast<NoteRangeErpValue*>(row.parameter(slot)->value())) {
        value->setNote(note, 0, 128);
    }
    row.parameter(slot)->setEnabled(enabled);
}
// Keys that sound nothing: in a disabled zone or transposed past the notes.
const QColor silent_key_color(0x3d, 0x3d, 0x3d);

// The notes of the black and the white keys, octave by octave from note 0.
constexpr std::array<int, 5> black_notes{1, 3, 6, 8, 10};
constexpr std::array<int, 7> white_notes{0, 2, 4, 5, 7, 9, 11};

}  // namespace

// Add and Remove start disabled, and showSelection sets them once zones or a selection arrive. The
// row has to be built before showVelocityCurves, which looks up the menu in its velocity slot.
KeyzonesSettingsModel::KeyzonesSettingsModel(QObject* parent)
    : AbstractPageViewModel(parent),
      buttons_(new ButtonViewModel),
      buttonRow_(new PageButtonViewModel(buttons_, nullptr, this)),
      screenModel_(new ScreenViewModel(this)),
      zoneButton_(new SingleScreenButton(this)),
      erpRow_(new ErpRowModel(this))
{
    buttons_->setDualButtonState(0, QStringLiteral("Keyzones"), true, true, true);
    buttons_->setButtonState(add_button, QStringLiteral("Add"), true, false, false);
    buttons_->setButtonState(remove_button, QStringLiteral("Remove"), true, false, false);
    buttons_->setButtonState(done_button, QStringLiteral("Done"), true, true, false);
    buildRow();
    // The assignment built its first curve list in its own constructor, before the connection
    // below existed, so the list is fetched once by hand.
    showVelocityCurves();
    zoneButton_->setVisible(true);
    zoneButton_->setCheckable(true);
    zoneButton_->setChecked(true);
    zoneButton_->setText({});
    screenModel_->setButton(zoneButton_, false);
    screenModel_->setButtonLinkedControls(zone_linked_controls);
    connect(this, &KeyzonesSettingsModel::currentAssignmentChanged, this, &KeyzonesSettingsModel::showAssignment);
    connect(&assignment_, &KeyzoneAssignment::velocityCurveListChanged, this,
            &KeyzonesSettingsModel::showVelocityCurves);
}

void KeyzonesSettingsModel::buildRow()
{
    using settings_rows::place;
    ErpRowModel& row = *erpRow_;
    const QString midi = QStringLiteral("MIDI");
    const QString zone = QStringLiteral("KEY ZONE");
    place(row, type_slot, QStringLiteral("Type"), QStringLiteral("ASSIGN"), new ToggleErpValueModel, true)
        ->setOnOffStrings(QStringLiteral("Note"), QStringLiteral("Off"));
    place(row, channel_slot, QStringLiteral("Channel"), midi, new NumberDisplayDiscreteErpValueModel(1, 16), false);
    place(row, transpose_slot, QStringLiteral("Transpose"), midi, new NumberDisplayDiscreteErpValueModel(-128, 256),
          false)
        ->setBipolar(true);
    place(row, velocity_slot, QStringLiteral("Velocity"), midi, new CollapsedMenuErpValueModel, false);
    place(row, low_key_slot, QStringLiteral("Low Key"), zone, new NoteRangeErpValue, false);
    place(row, high_key_slot, QStringLiteral("High Key"), zone, new NoteRangeErpValue, false);
    // Entry 0 is the template's colour and the palette starts at entry 1, so 18 values cover
    // palette indexes 0 to 16.
    place(row, color_slot, QStringLiteral("Color"), zone, new DiscreteErpValueModel, false)->setNumValues(18);
    place(row, priority_slot, QStringLiteral("Priority"), QStringLiteral(" "), new ToggleErpValueModel, true)
        ->setOnOffStrings(QStringLiteral("Plugin"), QStringLiteral("Keyzone"));
}

void KeyzonesSettingsModel::showVelocityCurves()
{
    // The row is held by a QPointer, which becomes null when the object is destroyed.
    if (!erpRow_) {
        return;
    }
    if (auto* menu = qobject_cast<MenuErpValueModel*>(erpRow_->parameter(velocity_slot)->value())) {
        menu->setItemsAndIcons(assignment_.velocityCurveList(), {});
    }
}

// Runs on currentAssignmentChanged, after setData has completed and the edit flags are set, since
// it reads both.
void KeyzonesSettingsModel::showAssignment()
{
    const bool enabled = !assignment_.isDisabled();
    if (zoneButton_) {
        zoneButton_->setChecked(enabled);
        // The text carries note numbers, not names: a zone over notes 36 to 59 reads "Keyzone from
        // 36 to 59".
        zoneButton_->setText(
            QStringLiteral("Keyzone from %1 to %2").arg(assignment_.lowerKey()).arg(assignment_.upperKey()));
    }
    if (!erpRow_) {
        return;
    }
    ErpRowModel& row = *erpRow_;
    set_toggle(row, type_slot, enabled);
    set_toggle(row, priority_slot, assignment_.isPluginPriority());
    for (int slot = channel_slot; slot <= color_slot; ++slot) {
        row.parameter(slot)->setVisible(enabled);
    }
    // The slots just hidden keep their old values; they are all written again when an enabled zone
    // is shown.
    if (!enabled) {
        return;
    }
    row.setDiscreteValue(channel_slot, assignment_.channel());
    // The value is an index from the lowest transpose, -128: no transpose is 128 and an octave
    // down is 116.
    row.setDiscreteValue(transpose_slot, assignment_.transpose() + 128);
    row.setDiscreteValue(velocity_slot, assignment_.velocityMenuIndex());
    set_note(row, low_key_slot, assignment_.lowerKey(), lowerKeyEditable_);
    set_note(row, high_key_slot, assignment_.upperKey(), upperKeyEditable_);
    row.setDiscreteValue(color_slot, assignment_.colorMenuIndex());
    const QString colour = assignment_.colorText();
    row.parameter(color_slot)->setValueString(colour, colour.toStdString());
}

void KeyzonesSettingsModel::setKeyzones(const Keyzones& zones, std::uint16_t globals)
{
    // Globals of 0x030B mean colour 11 and velocity curve 3.
    const auto color = static_cast<std::uint8_t>(globals & 0xFF);
    const auto curve = static_cast<std::uint8_t>(globals >> 8);
    if (zones == zones_ && color == globalColor_ && curve == globalVelocityCurve_) {
        return;
    }
    zones_ = zones;
    globalColor_ = color;
    globalVelocityCurve_ = curve;
    showSelection();
}

// The selection starts at zone 0, so selecting 0 first does nothing here; setKeyzones is what
// brings that zone up.
void KeyzonesSettingsModel::setSelectedZone(int zone)
{
    if (zone == selectedZone_) {
        return;
    }
    selectedZone_ = zone;
    showSelection();
}

// Everything that showAssignment or a listener may read is updated before the signal at the end.
void KeyzonesSettingsModel::showSelection()
{
    // The sign is tested before the cast, since a negative index would become a huge unsigned one.
    // Without a zone both ends of the selected range are 0.
    const bool exists = selectedZone_ >= 0 && static_cast<std::size_t>(selectedZone_) < zones_.size();
    const auto zone = static_cast<std::size_t>(std::max(selectedZone_, 0));
    const int lowest = exists ? midi_mappings::played_key(midi_mappings::keyzone_lowest_key(zones_, zone)) : 0;
    setSelectedKeys(lowest, exists ? midi_mappings::played_key(zones_[zone].upper_key) : 0);
    colourKeys();
    buttons_->setButtonEnabled(add_button, zones_.size() != midi_mappings::max_keyzones);
    buttons_->setButtonEnabled(remove_button, zones_.size() > 1);
    // The first zone's lower end and the last zone's upper end are fixed, so a single zone has no
    // editable end at all.
    setLowerKeyEditable(selectedZone_ != 0);
    setUpperKeyEditable(static_cast<std::size_t>(selectedZone_) + 1 != zones_.size());
    if (exists) {
        // The fields are packed the way KeyzoneAssignment::setData takes them apart, so the two
        // shifts have to match there.
        assignment_.setData(zones_[zone], static_cast<std::uint32_t>(lowest) | std::uint32_t{globalColor_} << 8 |
                                              std::uint32_t{globalVelocityCurve_} << 16);
        // The assignment object stays the same and only its contents differ, so this signal is
        // what makes bindings read it again. It is sent on each refresh of an existing zone.
        emit currentAssignmentChanged();
    }
}

void KeyzonesSettingsModel::colourKeys()
{
    const auto colourOf = [this](int note) {
        // The first zone whose upper key reaches the note owns it, which relies on zones in
        // ascending key order. With upper keys 47 and 127, note 47 belongs to the first zone and
        // note 48 to the second.
        const auto zone = std::find_if(zones_.begin(), zones_.end(),
                                       [note](const auto& candidate) { return candidate.upper_key >= note; });
        if (zone == zones_.end()) {
            return ColorList::colorForIndex(globalColor_);
        }
        // Note 120 transposed by 12 would be 132, beyond the last note 127, so its key is drawn as
        // silent.
        if (zone->disable || note + zone->semitones_transpose >= 128) {
            return silent_key_color;
        }
        return ColorList::colorForIndex(led_color_code_from_symbol(zone->color).value_or(globalColor_));
    };
    // Ten full octaves hold 50 black and 70 white keys, and notes 120 to 127 add 3 and 5. Black
    // key 7 is entry 2 of octave 1, note 6 + 12 = 18; the last white key, 74, is entry 4 of octave
    // 10, note 7 + 120 = 127.
    for (int key = 0; key < blackKeyCount; ++key) {
        const int note = black_notes[static_cast<std::size_t>(key % 5)] + 12 * (key / 5);
        blackKeys_.setColor(blackKeys_.index(key), colourOf(note));
    }
    for (int key = 0; key < whiteKeyCount; ++key) {
        const int note = white_notes[static_cast<std::size_t>(key % 7)] + 12 * (key / 7);
        whiteKeys_.setColor(whiteKeys_.index(key), colourOf(note));
    }
}

int KeyzonesSettingsModel::getXCoordinateForKey(int keyIndex, int keyWidth, int keySpacing) const
{
    const long long half = (static_cast<long long>(keyWidth) + keySpacing) / 2;
    // E to F and B to C have no black key between them: a whole white step.
    const long long below = keyIndex - 1LL;
    // Counting only the notes below keeps E and B themselves in place and shifts what follows.
    // With width 20 and spacing 2 the half step is 11: F, note 5, has one gap below it and lies at
    // 6 * 11 = 66, three white steps; note 12 has two and lies at 14 * 11 = 154.
    const long long gaps = count_up_to(below, 4, 12) + count_up_to(below, 11, 12);
    return clamped_product(half, keyIndex + gaps);
}

int KeyzonesSettingsModel::getXCoordinateForBlackKey(int blackKeyIndex, int keyWidth, int keySpacing) const
{
    const long long step = static_cast<long long>(keyWidth) + keySpacing;
    // Each octave's first black key follows the B to C gap and its third follows the E to F gap,
    // hence remainders 0 and 2; index 0 has no gap before it. With a step of 22, index 2 lies at 3
    // * 22 = 66 and index 5 at 7 * 22 = 154.
    const long long gaps = count_up_to(blackKeyIndex, 0, 5) + count_up_to(blackKeyIndex, 2, 5);
    return clamped_product(blackKeyIndex + gaps, step);
}

// The ends are stored and announced one after the other, so a slot on the first signal still reads
// the previous last key.
void KeyzonesSettingsModel::setSelectedKeys(int first, int last)
{
    store_and_notify(this, firstSelectedKey_, first, &KeyzonesSettingsModel::firstSelectedKeyIndexChanged);
    store_and_notify(this, lastSelectedKey_, last, &KeyzonesSettingsModel::lastSelectedKeyIndexChanged);
}

void KeyzonesSettingsModel::setLowerKeyEditable(bool editable)
{
    store_and_notify(this, lowerKeyEditable_, editable, &KeyzonesSettingsModel::isLowerKeyEditableChanged);
}

void KeyzonesSettingsModel::setUpperKeyEditable(bool editable)
{
    store_and_notify(this, upperKeyEditable_, editable, &KeyzonesSettingsModel::isUpperKeyEditableChanged);
}

}  // namespace vq::odr::renderer
