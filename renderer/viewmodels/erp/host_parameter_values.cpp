/*
 * Turns a host parameter into what one encoder displays. The parameter's kind and style are
 * reduced to a small code, the code picks a model class, and the model gets its polarity, step
 * count or menu items before its value. applyHostParameter runs that whole path, while
 * applyHostValue is its last step and also serves a bare value update. A mismatch between kind and
 * model is logged and execution goes on. No state is kept here; it lives in the ErpParameter and
 * its model.
 */
#include "viewmodels/erp/host_parameter_values.hpp"

#include "base/util/overloaded.hpp"
#include "viewmodels/erp/midi_erp_parameter_value.hpp"
#include "viewmodels/utf8_text.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <variant>

namespace vq::odr::renderer {
namespace {

constexpr const char* invalid_parameter = "Invalid parameter for parameter type";
constexpr const char* invalid_value = "Invalid parameter value for parameter type";

// The host counts in unsigned 32 bits and the models in int. Clamping keeps large numbers
// positive: 4294967295 becomes 2147483647, where a bare cast would give -1.
int as_int(std::uint32_t index)
{
    return static_cast<int>(std::min<std::uint32_t>(index, INT_MAX));
}

// The new model has no parent yet; ErpParameter::setValue becomes its parent, so the result must
// be handed over at once. Discrete has no case of its own and is served by the default.
BaseErpValueModel* create_model(int parameterStyle)
{
    switch (parameterStyle) {
    case BaseErpValueModel::Knob:
        return new KnobErpValueModel;
    case BaseErpValueModel::Value:
        return new ValueErpValueModel;
    case BaseErpValueModel::Power:
        return new PowerToggleErpValueModel;
    case BaseErpValueModel::Icon:
        return new TempoSyncPluginParameter;
    case BaseErpValueModel::Menu:
        return new MenuErpValueModel;
    default:
        return new DiscreteErpValueModel;
    }
}

// Finds the list by the presence of a menu member, so a style without one compiles and counts as
// 0.
template <class Style>
int menu_list_length(const Style& style)
{
    return std::visit(
        [](const auto& choice) -> int {
            if constexpr (requires { choice.menu; }) {
                return static_cast<int>(choice.menu.size());
            } else {
                return 0;
            }
        },
        style);
}

// -1 means the kind has no steps, and applyHostParameter then leaves the model's count alone. A
// count the host left out becomes 0.
int step_count(const models::parameter_page_parameter& parameter)
{
    return std::visit(
        util::overloaded{[](const models::toggle_parameter&) { return 2; },
                   [](const models::discrete_parameter& p) {
                       // A list outranks the host's count: 5 names with num_values 8 give 5 steps.
                       const int listed = menu_list_length(p.parameter_style);
                       return listed > 0 ? listed : as_int(p.parameter_metadata.num_values.value_or(0));
                   },
                   [](const models::discrete_bipolar_parameter& p) {
                       return as_int(p.parameter_metadata.num_values.value_or(0));
                   },
                   [](const auto&) {
                       spdlog::critical(invalid_parameter);
                       return -1;
                   }},
        parameter);
}

void fill_menu(MenuErpValueModel& menu, const models::parameter_page_parameter& parameter)
{
    const auto* discrete = std::get_if<models::discrete_parameter>(&parameter);
    // Lists are read from discrete parameters alone; for another kind the menu keeps the items it
    // had.
    if (discrete == nullptr) {
        spdlog::critical(invalid_parameter);
        return;
    }
    std::visit(util::overloaded{[&](const models::menu_parameter_style& style) {
                              QStringList items;
                              for (const auto& name : style.menu) {
                                  items.append(from_utf8(std::string_view(name)));
                              }
                              menu.setItemsAndIcons(items, {});
                          },
                          [&](const models::waveform_parameter_style& style) { menu.setWaveformItems(style.menu); },
                          [&](const models::filtertype_parameter_style& style) {
                              menu.setFilterTypeItems(style.menu);
                          },
                          [](const models::value_parameter_style&) { spdlog::critical(invalid_parameter); }},
               discrete->parameter_style);
}

// The text when the host gave one, else the fallback.
QString text_or(const std::optional<std::string>& text, const QString& fallback)
{
    return text ? from_utf8(std::string_view(*text)) : fallback;
}

// The number is passed on unscaled and the text is the host's own, so neither is derived from the
// other. Both continuous kinds have the same two fields, which lets one generic lambda write them.
void apply_to_value_model(ValueErpValueModel& model, const models::parameter_value& value)
{
    const auto write = [&](const auto& v) {
        model.setValue(v.value);
        model.setValueString(from_utf8(std::string_view(v.display_value)), {});
    };
    if (const auto* continuous = std::get_if<models::continuous_parameter_value>(&value)) {
        write(*continuous);
    } else if (const auto* bipolar = std::get_if<models::continuous_bipolar_parameter_value>(&value)) {
        write(*bipolar);
    } else {
        spdlog::critical(invalid_value);
    }
}

// Toggles arrive here too: one whose style is first in its variant gets code 1 from hostStyleCode
// and is drawn as a stepped value with 2 steps, off at 0 and on at 1.
void apply_to_discrete_model(DiscreteErpValueModel& model, const models::parameter_value& value)
{
    std::visit(
        util::overloaded{[&](const models::toggle_parameter_value& v) {
                       model.setValue(v.value ? 1 : 0);
                       model.setValueString(text_or(v.display_value, v.value ? QStringLiteral("On")
                                                                             : QStringLiteral("Off")),
                                            {});
                   },
                   [&](const models::discrete_parameter_value& v) {
                       model.setValue(as_int(v.index));
                       model.setValueString(text_or(v.display_value, QString::number(v.index)), {});
                   },
                   // Centred on the middle step; below it the text is negative.
                   [&](const models::discrete_bipolar_parameter_value& v) {
                       model.setValue(as_int(v.index));
                       // The step count must already be set, as the middle is half of it, rounded
                       // down. With 5 steps the middle is 2, so index 0 shows -2 and index 4 shows
                       // 2. The index is unsigned, so the 64-bit signed type is what lets the
                       // result go below zero.
                       const qint64 shown = static_cast<qint64>(v.index) - model.numValues() / 2;
                       model.setValueString(text_or(v.display_value, QString::number(shown)), {});
                   },
                   [](const auto&) { spdlog::critical(invalid_value); }},
        value);
}

// Just the state is written. The shown text follows from it through the model's own on and off
// strings, so a text sent by the host is not used.
void apply_to_toggle_model(ToggleErpValueModel& model, const models::parameter_value& value)
{
    if (const auto* toggle = std::get_if<models::toggle_parameter_value>(&value)) {
        model.setOn(toggle->value);
    } else {
        spdlog::critical(invalid_parameter);
    }
}

// The index alone is enough, since a menu looks up its text and icon by value. An index past the
// items therefore shows an empty text.
void apply_to_menu_model(DiscreteErpValueModel& model, const models::parameter_value& value)
{
    if (const auto* discrete = std::get_if<models::discrete_parameter_value>(&value)) {
        model.setValue(as_int(discrete->index));
    } else {
        spdlog::critical(invalid_parameter);
    }
}

// Wraps the kind's own value type in the common variant, so a full parameter and a bare update can
// share applyHostValue.
models::parameter_value value_of(const models::parameter_page_parameter& parameter)
{
    return std::visit([](const auto& p) { return models::parameter_value(p.parameter_value); }, parameter);
}

}  // namespace

// The codes come from the position of a style in its variant, so reordering the alternatives in
// the model headers changes them without a compile error. The offsets keep the groups apart where
// they are drawn differently.
int hostStyleCode(const models::parameter_page_parameter& parameter)
{
    return std::visit(
        util::overloaded{[](const models::continuous_parameter& p) { return static_cast<int>(p.parameter_style.index()); },
                   [](const models::continuous_bipolar_parameter& p) {
                       return static_cast<int>(p.parameter_style.index());
                   },
                   [](const models::toggle_parameter& p) { return static_cast<int>(p.parameter_style.index()) + 1; },
                   [](const models::discrete_parameter& p) {
                       const auto style = static_cast<int>(p.parameter_style.index());
                       // The first style is the plain stepped value and shares code 1 with the
                       // others of its sort; positions 1, 2 and 3 become 4, 5 and 6.
                       return style == 0 ? 1 : style + 3;
                   },
                   [](const models::discrete_bipolar_parameter&) { return 1; }},
        parameter);
}

int hostParameterStyle(const models::parameter_page_parameter& parameter)
{
    const int code = hostStyleCode(parameter);
    const bool continuous = std::holds_alternative<models::continuous_parameter>(parameter) ||
                            std::holds_alternative<models::continuous_bipolar_parameter>(parameter);
    // The kind has to be settled before the code is read, because code 1 is a value bar for
    // continuous kinds but a stepped value for the rest.
    if (continuous) {
        return code == 0 ? BaseErpValueModel::Knob : BaseErpValueModel::Value;
    }
    switch (code) {
    case 2:
        return BaseErpValueModel::Power;
    case 3:
        return BaseErpValueModel::Icon;
    case 4:
    case 5:
    case 6:
        return BaseErpValueModel::Menu;
    default:
        return BaseErpValueModel::Discrete;
    }
}

bool isBipolarHostParameter(const models::parameter_page_parameter& parameter)
{
    return std::holds_alternative<models::continuous_bipolar_parameter>(parameter) ||
           std::holds_alternative<models::discrete_bipolar_parameter>(parameter);
}

void applyHostParameter(ErpParameter& erp, const models::parameter_page_parameter& parameter)
{
    const int style = hostParameterStyle(parameter);
    // The held value can be null once its model has been deleted from outside, so that is tested
    // before its style. Passing true gives up the replaced model for deletion.
    if (erp.value() == nullptr || erp.value()->parameterStyle() != style) {
        erp.setValue(create_model(style), true);
    }
    BaseErpValueModel& model = *erp.value();
    if (auto* value = qobject_cast<ValueErpValueModel*>(&model)) {
        value->setBipolar(isBipolarHostParameter(parameter));
    }
    auto* discrete = qobject_cast<DiscreteErpValueModel*>(&model);
    // Menus derive from the discrete model, so the cast succeeds for them as well. The style test
    // keeps the host's step count away from them, as a menu counts its items.
    if (style == BaseErpValueModel::Discrete && discrete != nullptr) {
        discrete->setBipolar(isBipolarHostParameter(parameter));
        if (const int steps = step_count(parameter); steps >= 0) {
            discrete->setNumValues(steps);
        }
    }
    if (auto* menu = qobject_cast<MenuErpValueModel*>(&model); style == BaseErpValueModel::Menu && menu != nullptr) {
        fill_menu(*menu, parameter);
    }
    // Has to come last: a centred text is worked out from the step count, and a menu finds its
    // text among the new items.
    applyHostValue(model, value_of(parameter));
}

// The style picks the branch and the cast then confirms the class, so a model whose style and
// class disagree falls through to the log at the end instead of being written through a wrong
// type.
void applyHostValue(BaseErpValueModel& model, const models::parameter_value& value)
{
    switch (model.parameterStyle()) {
    case BaseErpValueModel::Value:
    case BaseErpValueModel::Knob:
        if (auto* continuous = qobject_cast<ValueErpValueModel*>(&model)) {
            apply_to_value_model(*continuous, value);
            return;
        }
        break;
    case BaseErpValueModel::Discrete:
        if (auto* discrete = qobject_cast<DiscreteErpValueModel*>(&model)) {
            apply_to_discrete_model(*discrete, value);
            return;
        }
        break;
    case BaseErpValueModel::Toggle:
    case BaseErpValueModel::Power:
    case BaseErpValueModel::Icon:
        if (auto* toggle = qobject_cast<ToggleErpValueModel*>(&model)) {
            apply_to_toggle_model(*toggle, value);
            return;
        }
        break;
    // Menus land here, and so does any other style not listed above. A discrete slider passes the
    // cast and takes the index, while a plain text model fails it and is logged.
    default:
        if (auto* menu = qobject_cast<DiscreteErpValueModel*>(&model)) {
            apply_to_menu_model(*menu, value);
            return;
        }
        break;
    }
    spdlog::critical(invalid_parameter);
}

}  // namespace vq::odr::renderer
