/*
 * Builds the encoder row for scale and chord parameters and keeps its menus in step with the
 * keyboard's own engine or the host's. ScaleMode holds the menus and decides from the chord mode
 * which slots are visible and which menu sits in the chord type slot. The on-board model fills its
 * menus from constant name lists once and afterwards updates what differs from the previous data.
 * The external model refills its menus from the host's lists, and the type of settings it receives
 * determines the chord mode.
 */
#include "viewmodels/fluxplay/scale_models.hpp"

#include "app/core/tables/engine_name_tables.hpp"
#include "viewmodels/fluxplay/fluxplay_menus.hpp"

#include <spdlog/spdlog.h>

#include <array>
#include <limits>
#include <variant>

namespace vq::odr::renderer {
namespace {

MenuErpValueModel* place(ErpRowModel& row, int encoder, const char* name, const char* section,
                         MenuErpValueModel* value)
{
    ErpParameter* parameter = row.parameter(encoder);
    parameter->setName(QString::fromUtf8(name));
    parameter->setSectionName(QString::fromUtf8(section));
    if (value) {
        parameter->setValue(value, true);
    }
    parameter->setVisible(true);
    return value;
}

// Indexed by semitones above C, so 3 is E-Flat. The index is the root note menu's value.
constexpr std::array<const char*, 12> spoken_root_notes{"c", "C-Sharp", "d", "E-Flat", "e", "f",
                                                        "F-Sharp", "g", "A-Flat", "a", "B-Flat", "b"};

// The bank isn't stored as a number: it is the position of the held alternative in the scale
// variant. The bank names therefore have to follow the order of those alternatives.
int bankOf(const models::scale_model_data& data)
{
    return static_cast<int>(data.scale.index());
}

int scaleIndexOf(const models::scale_model_data& data)
{
    const std::uint32_t value = scale_variant_value(data.scale);
    // Capped so that a huge value stays a positive index; 4294967295 would otherwise turn into -1.
    return value > static_cast<std::uint32_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                                : static_cast<int>(value);
}

// The first scale of the first bank counts as chromatic. setHarmonizer uses this to choose between
// two chord fields and their name lists.
bool chromatic(const models::scale_model_data& data)
{
    return bankOf(data) == 0 && scale_variant_value(data.scale) == 0;
}

int positionIndex(const models::scale_model_data& data)
{
    return scalePositionNameIndex(data.position, data.auto_position);
}

}  // namespace

ScaleMode::ScaleMode(QObject* parent) : QObject(parent), row_(new ErpRowModel(this))
{
    ErpRowModel& row = *row_;
    rootNote_ = place(row, RootNote, "Root Note", "SCALE", new CollapsedMenuErpValueModel);
    bank_ = place(row, Bank, "Bank", "SCALE", new MenuErpValueModel);
    scaleType_ = place(row, ScaleType, "Type", "SCALE", new MenuErpValueModel);
    keyMode_ = place(row, KeyMode, "Mode", "KEY MODE", new MenuErpValueModel);
    chordModeMenu_ = place(row, ChordModeSlot, "Mode", "CHORD", new MenuErpValueModel);
    chordModeMenu_->setItemsAndIcons({QStringLiteral("Off"), QStringLiteral("Harmonizer"), QStringLiteral("Chord Set")},
                                     {});
    // Placed without a value: setChordMode puts one of the three menus created below into this
    // slot when a chord mode needs it.
    place(row, ChordType, "Type", "CHORD", nullptr);
    position_ = place(row, Position, "Position", "CHORD", new CollapsedMenuErpValueModel);
    // These three take turns in the chord type slot, so they are children of the ScaleMode and
    // have to outlive being swapped out.
    chordSet_ = new MenuErpValueModel(this);
    harmonizer_ = new MenuErpValueModel(this);
    userChord_ = new MenuErpValueModel(this);
    // Forced, so the slots get their initial visibility even though the mode may already be Off.
    setChordMode(Off, true);
}

void ScaleMode::setChordMode(ChordMode mode, bool force)
{
    if (mode == chordMode_ && !force) {
        return;
    }
    chordMode_ = mode;
    // The enum value doubles as the index of the menu item, so the order of ChordMode and of the
    // items has to stay the same.
    chordModeMenu_->setValue(mode);
    if (!row_) {
        return;
    }
    ErpParameter* chordType = row_->parameter(ChordType);
    switch (mode) {
    case Harmonizer:
        chordType->setValue(harmonizer_, false);
        break;
    case ChordSet:
        chordType->setValue(chordSet_, false);
        break;
    case UserChord:
        chordType->setValue(userChord_, false);
        break;
    // The slot keeps whatever menu it had, which doesn't show because the slot is hidden below.
    case Off:
        break;
    }
    // Off shows only the scale slots, Harmonizer the scale and chord slots together, and the other
    // two modes only the chord slots. Root note and chord mode are not touched and stay visible
    // throughout.
    const bool scaleShown = mode == Off || mode == Harmonizer;
    for (const int slot : {Bank, ScaleType, KeyMode}) {
        row_->parameter(slot)->setVisible(scaleShown);
    }
    for (const int slot : {ChordType, Position}) {
        row_->parameter(slot)->setVisible(mode != Off);
    }
}

void ScaleMode::setUserChordsEnabled(bool enabled)
{
    // Off, Harmonizer and Chord Set are fixed, so User Chord is the item at index 3 and a fourth
    // item means it is present. Testing the size keeps a repeated call from adding it twice or
    // removing one of the fixed items.
    constexpr int without_user_chord = 3;
    if ((chordModeMenu_->items().size() > without_user_chord) == enabled) {
        return;
    }
    if (enabled) {
        chordModeMenu_->addItem(QStringLiteral("User Chord"), QString());
    } else {
        chordModeMenu_->removeItem(without_user_chord);
    }
}

void ScaleMode::updateAccessibleRootNote(int index)
{
    // The index can come from a host's selection, which isn't bound to twelve entries. One outside
    // the table is logged and leaves the spoken text as it was.
    if (index < 0 || index >= static_cast<int>(spoken_root_notes.size())) {
        spdlog::error("index Out Of Range in updateAccessibleRootNote: index: {}, accessible_root_notes: {}", index,
                      spoken_root_notes.size());
        return;
    }
    rootNote_->setAccessibleText(spoken_root_notes[static_cast<std::size_t>(index)]);
}

// setScaleData only touches what differs from data_, so the menus have to match the default data_
// from the start.
OnBoardScaleEngineModel::OnBoardScaleEngineModel(QObject* parent) : ScaleEngineModel(parent)
{
    ScaleMode& mode = *scaleMode();
    setMenu(mode.rootNote(), root_note_names, static_cast<int>(data_.root_note));
    mode.updateAccessibleRootNote(static_cast<int>(data_.root_note));
    setMenu(mode.bank(), scale_bank_names, bankOf(data_));
    setMenu(mode.scaleType(), scaleNames(bankOf(data_)), scaleIndexOf(data_));
    setMenu(mode.keyMode(), key_mode_names, static_cast<int>(data_.mapping_mode));
    setMenu(mode.position(), scale_position_names, positionIndex(data_));
    setHarmonizer(data_, true);
    setMenu(mode.chordSetMenu(), chord_set_names, static_cast<int>(data_.chord_set));
}

void OnBoardScaleEngineModel::setScaleData(const models::scale_model_data& data)
{
    // The old data is kept for the comparisons below, while data_ is replaced before the first
    // signal so that slots reading it get the new state.
    const models::scale_model_data old = data_;
    data_ = data;
    if (data.enabled != old.enabled) {
        emit enabledChanged();
    }
    if (data == old) {
        return;
    }
    ScaleMode& mode = *scaleMode();
    if (data.root_note != old.root_note) {
        mode.rootNote().setValue(static_cast<int>(data.root_note));
        mode.updateAccessibleRootNote(static_cast<int>(data.root_note));
    }
    // The type names depend on the bank, so a new bank needs a new list even if the index within
    // it is unchanged. Within the same bank moving the value is enough.
    if (bankOf(data) != bankOf(old)) {
        mode.bank().setValue(bankOf(data));
        setMenu(mode.scaleType(), scaleNames(bankOf(data)), scaleIndexOf(data));
    } else if (scaleIndexOf(data) != scaleIndexOf(old)) {
        mode.scaleType().setValue(scaleIndexOf(data));
    }
    if (data.mapping_mode != old.mapping_mode) {
        mode.keyMode().setValue(static_cast<int>(data.mapping_mode));
    }
    // Both fields feed the one position menu, so a change in either can move it.
    if (data.position != old.position || data.auto_position != old.auto_position) {
        mode.position().setValue(positionIndex(data));
    }
    // Going from scale 0 to scale 1 in bank 0 leaves chromatic, so the chord names are exchanged
    // for the voicing names. Between two scales that are both not chromatic only the value is set.
    setHarmonizer(data, chromatic(data) != chromatic(old));
    if (data.chord_set != old.chord_set) {
        mode.chordSetMenu().setValue(static_cast<int>(data.chord_set));
    }
    emit scaleModeChanged();

    const auto chordMode = static_cast<std::uint32_t>(data.scale_mode);
    // The bound is checked before the cast to the enum; a value past ChordSet leaves the chord
    // mode as it is.
    if (data.scale_mode != old.scale_mode && chordMode <= ScaleMode::ChordSet) {
        mode.setChordMode(static_cast<ScaleMode::ChordMode>(chordMode));
        emit scaleModeChanged();
    }
}

void OnBoardScaleEngineModel::setHarmonizer(const models::scale_model_data& data, bool refill)
{
    MenuErpValueModel& harmonizer = scaleMode()->harmonizerMenu();
    const bool isChromatic = chromatic(data);
    // The two fields index different lists, so refill has to be true whenever the chromatic state
    // has changed, or the value would be shown against the wrong names.
    const int chord = isChromatic ? static_cast<int>(data.chromatic_chord) : static_cast<int>(data.diatonic_chord);
    if (refill) {
        setMenu(harmonizer, isChromatic ? chord_type_names : voicing_names, chord);
    } else {
        harmonizer.setValue(chord);
    }
}

void ExternalScaleEngineModel::setData(bool enabled, const models::fluxplay_scale_engine_model& settings,
                                       bool userChordsEnabled)
{
    if (enabled != enabled_) {
        enabled_ = enabled;
        emit enabledChanged();
    }
    // Handled before the settings, so the User Chord item already exists when user chord settings
    // arrive in the same call and select it.
    if (userChordsEnabled != userChordsEnabled_) {
        userChordsEnabled_ = userChordsEnabled;
        scaleMode()->setUserChordsEnabled(userChordsEnabled);
    }
    if (settings == settings_) {
        return;
    }
    // The chord mode is switched only for the first settings or a different type of them. The flag
    // is needed because the first settings may hold the same alternative as the default settings_,
    // and the index alone would then report no change.
    const bool whole = !initialised_ || settings.index() != settings_.index();
    settings_ = settings;
    std::visit([this, whole](const auto& held) { apply(held, whole); }, settings_);
    if (whole) {
        emit scaleModeChanged();
        initialised_ = true;
    }
}

void ExternalScaleEngineModel::apply(const models::fluxplay_scale_settings& settings, bool whole)
{
    ScaleMode& mode = *scaleMode();
    setMenu(mode.keyMode(), settings.key_mapping);
    applyRootNote(settings.root_note);
    setMenu(mode.bank(), settings.scale.bank);
    setMenu(mode.scaleType(), settings.scale.type);
    // Settings without a chord part stand for chord mode Off. As in the other overloads, the menus
    // are filled before the mode is switched.
    if (whole) {
        mode.setChordMode(ScaleMode::Off);
    }
}

void ExternalScaleEngineModel::apply(const models::fluxplay_harmonizer_settings& settings, bool whole)
{
    ScaleMode& mode = *scaleMode();
    setMenu(mode.keyMode(), settings.key_mapping);
    applyRootNote(settings.root_note);
    setMenu(mode.bank(), settings.scale.bank);
    setMenu(mode.scaleType(), settings.scale.type);
    setMenu(mode.harmonizerMenu(), settings.type);
    setMenu(mode.position(), settings.position);
    if (whole) {
        mode.setChordMode(ScaleMode::Harmonizer);
    }
}

// Brings no key mapping, bank or scale type, and those slots are hidden in this mode; their menus
// keep their earlier contents.
void ExternalScaleEngineModel::apply(const models::fluxplay_chord_set_settings& settings, bool whole)
{
    ScaleMode& mode = *scaleMode();
    applyRootNote(settings.root_note);
    setMenu(mode.chordSetMenu(), settings.type);
    setMenu(mode.position(), settings.position);
    if (whole) {
        mode.setChordMode(ScaleMode::ChordSet);
    }
}

void ExternalScaleEngineModel::apply(const models::fluxplay_user_chord_settings& settings, bool whole)
{
    ScaleMode& mode = *scaleMode();
    applyRootNote(settings.root_note);
    // Goes to the user chord menu, which setChordMode places in the chord type slot, so the chord
    // set and harmonizer lists stay untouched.
    setMenu(mode.userChordMenu(), settings.type);
    setMenu(mode.position(), settings.position);
    if (whole) {
        mode.setChordMode(ScaleMode::UserChord);
    }
}

void ExternalScaleEngineModel::applyRootNote(const models::item_selection_list& rootNote)
{
    setMenu(scaleMode()->rootNote(), rootNote);
    // Read back from the menu, where setMenu has already reduced the host's unsigned selection to
    // an int. The spoken name is found by position alone, so it matches the shown text if the host
    // lists the twelve notes upwards from C.
    scaleMode()->updateAccessibleRootNote(scaleMode()->rootNote().value());
}

}  // namespace vq::odr::renderer
