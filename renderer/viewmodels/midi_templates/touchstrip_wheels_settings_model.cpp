/*
 * Shows one of three pages of MIDI assignments on an encoder row whose slots are built once and
 * then only refilled or hidden. The two map setters keep a copy of the map, pick the entries they
 * need by key and call refresh(), which writes the entry belonging to page_ into the slots. A page
 * change takes the same path and then emits viewStateModelChanged, which also renews the focus
 * text on the screen model. Both child models are held through QPointer, so the code tests them
 * before later use.
 */
#include "viewmodels/midi_templates/touchstrip_wheels_settings_model.hpp"

#include "app/core/tables/template_name_tables.hpp"
#include "viewmodels/erp/erp_value_models.hpp"
#include "viewmodels/settings/settings_rows.hpp"

#include <type_traits>
#include <variant>

namespace vq::odr::renderer {
namespace {

// Positions in the encoder row. Position 3 is not used, so the range pair starts at 4.
constexpr int type_slot = 0;
constexpr int channel_slot = 1;
constexpr int number_slot = 2;
constexpr int from_slot = 4;
constexpr int to_slot = 5;
// Position of pitch bend among the alternatives of channel_assignment; refresh() compares it with
// index(), so it has to follow any reordering of that variant.
constexpr std::size_t pitch_bend_type = 1;

// The keyboard's push, left and right.
const LinkedControls text_linked_controls{LinkedControl{5, -1}, LinkedControl{5, 1}};

// The map's values are optional themselves, so a missing key and a key with an empty value both
// come back as nullopt.
std::optional<midi_mappings::continuous_mapping> entry(const TouchstripWheelsSettingsModel::assignments& map,
                                                       const char* control)
{
    const auto found = map.find(vq::symbol(control));
    return found == map.end() ? std::nullopt : found->second;
}

QString page_name(int page)
{
    switch (page) {
    case 0:
        return QStringLiteral("Touchstrip");
    case 1:
        return QStringLiteral("Pitch Wheel");
    case 2:
        return QStringLiteral("Mod Wheel");
    default:
        return {};
    }
}

}  // namespace

TouchstripWheelsSettingsModel::TouchstripWheelsSettingsModel(QObject* parent)
    : AbstractPageViewModel(parent), screenModel_(new ScreenViewModel(this)), erpRow_(new ErpRowModel(this))
{
    screenModel_->setTextLinkedControls(text_linked_controls);
    // The starting page emits no change signal, so its name is set here directly.
    screenModel_->setFocusedItemText(page_name(page_));
    connect(this, &TouchstripWheelsSettingsModel::viewStateModelChanged, this, [this] {
        if (screenModel_) {
            screenModel_->setFocusedItemText(page_name(page_));
        }
    });
    buildRow();
}

void TouchstripWheelsSettingsModel::buildRow()
{
    using settings_rows::place;
    ErpRowModel& row = *erpRow_;
    auto* type = place(row, type_slot, QStringLiteral("Type"), QStringLiteral("ASSIGN"), new CollapsedMenuErpValueModel,
                       true);
    // refresh() selects the type by the variant's index, so the names have to stand in the order
    // of the variant's alternatives.
    type->setItemsAndIcons(strip_wheel_assignment_names, {});
    place(row, channel_slot, QStringLiteral("Channel"), midi_section_title,
          new NumberDisplayDiscreteErpValueModel(1, 16), true);
    place(row, number_slot, QStringLiteral("Number"), midi_section_title, new NumberDisplayDiscreteErpValueModel(128),
          false);
    place(row, from_slot, QStringLiteral("From"), range_section_title, new NumberDisplayDiscreteErpValueModel(128),
          false);
    place(row, to_slot, QStringLiteral("To"), range_section_title, new NumberDisplayDiscreteErpValueModel(128),
          false);
}

void TouchstripWheelsSettingsModel::setTouchstripAssignments(const assignments& map)
{
    if (map == touchstripMap_) {
        return;
    }
    touchstripMap_ = map;
    // A key that is gone from the new map clears the cached entry, and refresh() then hides the
    // row.
    touchstrip_ = entry(touchstripMap_, "TouchStrip");
    refresh();
}

void TouchstripWheelsSettingsModel::setWheelAssignments(const assignments& map)
{
    if (map == wheelMap_) {
        return;
    }
    wheelMap_ = map;
    modWheel_ = entry(wheelMap_, "Modulation");
    pitchWheel_ = entry(wheelMap_, "Pitchbend");
    refresh();
}

void TouchstripWheelsSettingsModel::setCurrentPage(std::int8_t page)
{
    if (page != page_) {
        // The page is stored and the row refilled before the signal, so listeners already find the
        // new page's state.
        page_ = page;
        refresh();
        emit viewStateModelChanged();
    }
}

const std::optional<midi_mappings::continuous_mapping>& TouchstripWheelsSettingsModel::shownAssignment() const
{
    // The result is a reference, so the empty case needs an object that outlives the call.
    static const std::optional<midi_mappings::continuous_mapping> none;
    switch (page_) {
    case 0:
        return touchstrip_;
    case 1:
        return pitchWheel_;
    case 2:
        return modWheel_;
    default:
        return none;
    }
}

void TouchstripWheelsSettingsModel::refresh()
{
    if (!erpRow_) {
        return;
    }
    ErpRowModel& row = *erpRow_;
    const std::optional<midi_mappings::continuous_mapping>& shown = shownAssignment();
    if (!shown) {
        row.setAllParametersVisible(false);
        return;
    }
    // A page without an assignment hid every slot: type and channel come back.
    row.parameter(type_slot)->setVisible(true);
    row.parameter(channel_slot)->setVisible(true);
    const midi_mappings::channel_assignment& assignment = shown->assignment;
    // Every alternative must have a midi_channel, while only cc is asked for a number; if
    // constexpr keeps that access from being compiled for the others.
    std::visit(
        [&row](const auto& message) {
            using message_type = std::decay_t<decltype(message)>;
            row.setDiscreteValue(channel_slot, message.midi_channel);
            if constexpr (std::is_same_v<message_type, midi_mappings::cc>) {
                row.setDiscreteValue(number_slot, message.midi_cc_number);
            }
            row.parameter(number_slot)->setVisible(std::is_same_v<message_type, midi_mappings::cc>);
        },
        assignment);
    row.setDiscreteValue(type_slot, static_cast<int>(assignment.index()));
    const bool pitch_bend = assignment.index() == pitch_bend_type;
    // A cc on the mod wheel page shows its range. A pitch bend on the touch strip has index 1 and
    // hides it, and the pitch wheel page hides it for every type.
    const bool range_shown = !isPitchWheelPage() && !pitch_bend;
    if (range_shown) {
        // std::get throws when another alternative is held, so the range is read only when it will
        // be shown.
        const midi_mappings::range& range = std::get<midi_mappings::range>(shown->behaviour);
        row.setDiscreteValue(from_slot, range.min);
        row.setDiscreteValue(to_slot, range.max);
    }
    row.parameter(from_slot)->setVisible(range_shown);
    row.parameter(to_slot)->setVisible(range_shown);
}

}  // namespace vq::odr::renderer
