/*
 * Implements the value objects behind an encoder slot: plain text, continuous and discrete
 * numbers, notes, menus and toggles. Setters store first and then emit, mostly only on a real
 * change, so handlers read the new state. Where the shown text depends on a number, a list or a
 * switch, the constructor chains that signal to valueStringChanged, and a listener needs just this
 * one signal to keep the text current. Menu entries from the models pass through icon tables that
 * turn an image kind into a resource URL.
 */
#include "viewmodels/erp/erp_value_models.hpp"

#include "base/midi/note_names.hpp"
#include "viewmodels/utf8_text.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vq::odr::renderer {
namespace {

constexpr std::string_view image_folder = "qrc:/qt/qml/TarnCore/resources/qt/images/parameter/";

// Indexed by the numeric value of the image kind, so the order is part of the meaning: new files
// go where their enumerator's value points.
constexpr std::array<std::string_view, 16> filter_type_icons{
    "filter_type_default_1x.webp",          "filter_type_hi_pass_1x.webp",
    "filter_type_resonanthi_pass_1x.webp",  "filter_type_low_pass_1x.webp",
    "filter_type_resonant_lo_pass_1x.webp", "filter_type_band_pass_1x.webp",
    "filter_type_all_pass_1x.webp",         "filter_type_bell_1x.webp",
    "filter_type_prop_q_1x.webp",           "filter_type_bandshelf_1x.webp",
    "filter_type_analoglo_shelf_1x.webp",   "filter_type_analoghi_shelf_1x.webp",
    "filter_type_baxandalllo_shelf_1x.webp", "filter_type_baxandallhi_shelf_1x.webp",
    "filter_type_comb_1x.webp",             "filter_type_band_reject_1x.webp"};

// Indexed by kind in the same way as the filter table.
constexpr std::array<std::string_view, 21> waveform_icons{
    "waveform_default_1x.webp",   "waveform_sine_1x.webp",      "waveform_square_1x.webp",
    "waveform_square2_1x.webp",   "waveform_square3_1x.webp",   "waveform_square4_1x.webp",
    "waveform_triangle_1x.webp",  "waveform_triangle2_1x.webp", "waveform_triangle3_1x.webp",
    "waveform_triangle4_1x.webp", "waveform_saw_1x.webp",       "waveform_saw2_1x.webp",
    "waveform_saw3_1x.webp",      "waveform_saw4_1x.webp",      "waveform_noise_1x.webp",
    "waveform_pwm_1x.webp",       "waveform_wavetable_1x.webp", "waveform_wavetable2_1x.webp",
    "waveform_wavetable3_1x.webp", "waveform_wavetable4_1x.webp", "waveform_complex_1x.webp"};

// The resource of an icon kind; empty without a kind or outside the table.
template <std::size_t N, class Kind>
QString icon_url(const std::array<std::string_view, N>& files, std::string_view folder, std::optional<Kind> kind)
{
    // The cast also sends a negative kind out of range, as it becomes a huge unsigned number. For
    // the 16 filter icons, 15 is the last valid kind.
    if (!kind || static_cast<std::size_t>(*kind) >= N) {
        return {};
    }
    const std::string_view file = files[static_cast<std::size_t>(*kind)];
    // Filter kind 3, for example, gives the image folder followed by
    // "filter_type/filter_type_low_pass_1x.webp".
    return from_utf8(image_folder) + from_utf8(folder) + from_utf8(file);
}

// Returns names and icon URLs as parallel lists. An entry without an icon still adds an empty
// string, so index i means the same entry in both.
template <class Entry, std::size_t N>
std::pair<QStringList, QStringList> menu_lists(const std::vector<Entry>& entries,
                                               const std::array<std::string_view, N>& files,
                                               std::string_view folder)
{
    QStringList items;
    QStringList icons;
    for (const auto& entry : entries) {
        items.append(QString::fromStdString(entry.name));
        icons.append(icon_url(files, folder, entry.image));
    }
    return {items, icons};
}

// The 128 note names as QStrings, made once.
const std::array<QString, 128>& note_texts()
{
    // Filled on first use by the lambda; later calls return the same array, so showing a note
    // needs no new conversion from UTF-8.
    static const std::array<QString, 128> texts = [] {
        std::array<QString, 128> made;
        for (std::size_t note = 0; note < made.size(); ++note) {
            const std::string_view name = midi_support::note_name(static_cast<std::uint8_t>(note));
            made[note] = from_utf8(name);
        }
        return made;
    }();
    return texts;
}

}  // namespace

void BaseErpValueModel::setValueString(const QString& text, std::string_view accessible)
{
    // The spoken text goes first. When both texts change, valueStringChanged fires twice, and both
    // are in place by the second time.
    setAccessibleText(accessible);
    if (valueString_ != text) {
        valueString_ = text;
        emit valueStringChanged();
    }
}

void BaseErpValueModel::setAccessibleText(std::string_view accessible)
{
    if (accessibleText_ != accessible) {
        accessibleText_ = accessible;
        // Shares the signal of the shown text, so one connection covers both.
        emit valueStringChanged();
    }
}

void ValueErpValueModel::setValue(float value)
{
    // Exact on purpose: any new value is shown.
    if (value_ != value) {
        value_ = value;
        emit valueChanged();
    }
}

void ValueErpValueModel::setBipolar(bool bipolar)
{
    if (bipolar_ != bipolar) {
        bipolar_ = bipolar;
        emit bipolarChanged();
    }
}

void DiscreteErpValueModel::setValue(int value)
{
    // The value is not checked against numValues_; MenuErpValueModel checks its range when it
    // reads.
    if (value_ != value) {
        value_ = value;
        emit valueChanged();
    }
}

void DiscreteErpValueModel::setNumValues(int count)
{
    if (numValues_ != count) {
        numValues_ = count;
        emit numValuesChanged();
    }
}

void DiscreteErpValueModel::setBipolar(bool bipolar)
{
    if (bipolar_ != bipolar) {
        bipolar_ = bipolar;
        emit bipolarChanged();
    }
}

NumberDisplayDiscreteErpValueModel::NumberDisplayDiscreteErpValueModel(int offset, int numValues, QObject* parent)
    : DiscreteErpValueModel(parent), offset_(offset)
{
    setNumValues(numValues);
    // The text is computed from the value, so each change of value is also a change of text.
    connect(this, &DiscreteErpValueModel::valueChanged, this, &BaseErpValueModel::valueStringChanged);
}

QString NumberDisplayDiscreteErpValueModel::valueString() const
{
    // Widened before adding, so a sum beyond int stays correct: 2147483647 with offset 1 shows
    // 2147483648.
    return QString::number(static_cast<qint64>(value()) + offset_);
}

void NumberDisplayDiscreteErpValueModel::setOffset(int offset)
{
    if (offset_ != offset) {
        offset_ = offset;
        // The value itself stays the same, but this signal is chained to valueStringChanged and so
        // refreshes the text.
        emit valueChanged();
    }
}

NoteRangeErpValue::NoteRangeErpValue(QObject* parent) : DiscreteErpValueModel(parent)
{
    refreshNoteTexts();
}

void NoteRangeErpValue::setNote(int note, int low, int high)
{
    if (high - low != numValues()) {
        setNumValues(high - low);
    }
    // The texts depend on the note alone, so moving the range under the same note does not rebuild
    // them.
    if (note != note_) {
        note_ = note;
        refreshNoteTexts();
    }
    // Stored as the distance from `low`: note 60 with low 36 gives 24. It comes last, so a
    // valueChanged handler already finds the texts of the new note.
    setValue(note - low);
}

void NoteRangeErpValue::refreshNoteTexts()
{
    // Both name tables are indexed by MIDI note, 0 to 127; any other note clears the texts instead
    // of reading past the end.
    if (note_ >= 0 && note_ <= 127) {
        const auto index = static_cast<std::size_t>(note_);
        noteText_ = note_texts()[index];
        spokenNote_ = midi_support::accessible_note_names()[index];
    } else {
        noteText_.clear();
        spokenNote_ = {};
    }
    emit valueStringChanged();
}

MenuErpValueModel::MenuErpValueModel(QObject* parent) : DiscreteErpValueModel(parent)
{
    // New items can change the text even though the selected index stays the same.
    connect(this, &MenuErpValueModel::itemsChanged, this, [this] {
        emit numValuesChanged();
        emit valueStringChanged();
    });
    // The index selects from both lists, so text and icon are announced together.
    connect(this, &DiscreteErpValueModel::valueChanged, this, [this] {
        emit valueStringChanged();
        emit iconChanged();
    });
}

QString MenuErpValueModel::valueString() const
{
    // An index outside the list, as with an empty menu, gives an empty text.
    return value() >= 0 && value() < items_.size() ? items_[value()] : QString();
}

QString MenuErpValueModel::icon() const
{
    return value() >= 0 && value() < icons_.size() ? icons_[value()] : QString();
}

void MenuErpValueModel::setItemsAndIcons(const QStringList& items, const QStringList& icons)
{
    // Each list is compared on its own, so new icons under the same items emit only iconChanged.
    if (items_ != items) {
        items_ = items;
        emit itemsChanged();
    }
    if (icons_ != icons) {
        icons_ = icons;
        emit iconChanged();
    }
}

void MenuErpValueModel::addItem(const QString& text, const QString& icon)
{
    items_.append(text);
    emit itemsChanged();
    if (!icon.isEmpty()) {
        // Pads with empty icons so the new one lands at its item's index: with three items without
        // icons, adding a fourth with one resizes to 3 and appends at index 3.
        icons_.resize(items_.size() - 1);
        icons_.append(icon);
        emit iconChanged();
    }
}

void MenuErpValueModel::removeItem(int index)
{
    if (index >= 0 && index < items_.size()) {
        items_.removeAt(index);
    }
    if (index >= 0 && index < icons_.size()) {
        icons_.removeAt(index);
    }
}

void MenuErpValueModel::setFilterTypeItems(const std::vector<models::filtertype_menu_item>& entries)
{
    const auto [items, icons] = menu_lists(entries, filter_type_icons, "filter_type/");
    setItemsAndIcons(items, icons);
}

void MenuErpValueModel::setWaveformItems(const std::vector<models::waveform_menu_item>& entries)
{
    const auto [items, icons] = menu_lists(entries, waveform_icons, "waveform/");
    setItemsAndIcons(items, icons);
}

ToggleErpValueModel::ToggleErpValueModel(QObject* parent) : BaseErpValueModel(parent)
{
    // The strings and the switch state can both alter the shown text, so both lead to
    // valueStringChanged.
    connect(this, &ToggleErpValueModel::onOffStringChanged, this, &BaseErpValueModel::valueStringChanged);
    connect(this, &ToggleErpValueModel::onChanged, this, &BaseErpValueModel::valueStringChanged);
}

void ToggleErpValueModel::setOn(bool on)
{
    if (on_ != on) {
        on_ = on;
        emit onChanged();
    }
}

void ToggleErpValueModel::setOnOffStrings(const QString& on, const QString& off)
{
    // Stored and announced without comparing, so equal strings signal too. Both are set before the
    // one signal, so no handler sees a mixed pair.
    onString_ = on;
    offString_ = off;
    emit onOffStringChanged();
}

void IconToggleErpValueModel::setIcon(const QString& icon)
{
    if (icon_ != icon) {
        icon_ = icon;
        emit iconChanged();
    }
}

}  // namespace vq::odr::renderer
