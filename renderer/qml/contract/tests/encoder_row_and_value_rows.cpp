/*
 * Builds a table of expected Qt meta-object facts for the encoder row, its parameters and the
 * value models those parameters point to. Each entry pairs the address of a class's real
 * staticMetaObject with a hand-written account of its name, base, registration, properties,
 * signals and enums, so a caller has both sides to compare. The entries link up by type name:
 * ErpRowModel hands out ErpParameter pointers, ErpParameter hands out a BaseErpValueModel pointer,
 * and the remaining classes derive from that base directly or through one another. Nothing is
 * shared between calls, and no model object is created.
 */
#include "qml/contract/tests/contract_rows.hpp"

#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/erp/erp_value_models.hpp"
#include "viewmodels/erp/midi_erp_parameter_value.hpp"
#include "viewmodels/fluxplay/fluxplay_values.hpp"
#include "viewmodels/settings/general_settings_model.hpp"

// The encoder rows and the value models.
namespace vq::odr::renderer::contract {

// Returns a fresh vector by value on each call. The meta pointers in it stay valid after the
// return because a staticMetaObject has static storage duration. The rows are copied out of an
// initializer list, so contract_class must stay copyable, and the designated initializers need it
// to stay an aggregate whose members are declared in the order used here. A member left out of a
// row takes its default, which is how KnobErpValueModel comes to have no properties, signals or
// enums of its own. The includes must supply complete class types, since each row names a static
// member of its class.
std::vector<contract_class> encoder_row_and_value_classes()
{
    using enum access;
    // Rows list only what a class adds itself; the rest comes through .base.
    // CollapsedMenuErpValueModel adds nothing, MenuErpValueModel adds 2 properties,
    // DiscreteErpValueModel 3 and BaseErpValueModel 2, so the first ends up with 7 besides those
    // of QObject. A class without Q_OBJECT would still compile here, because &T::staticMetaObject
    // would then find its base's object; the separate .name is what tells the two apart. Some
    // signals, such as pageNameChanged, serve no listed property, while onString and offString
    // share onOffStringChanged. MidiERPParameterValue is the one row here whose .info is empty
    // rather than uncreatable.
    return {
        {.meta = &ErpRowModel::staticMetaObject,
         .name = "ErpRowModel",
         .base = "QObject",
         .info = uncreatable("ErpRowModel"),
         .properties =
             {
                 {"erp0", "ErpParameter*", constant},
                 {"erp1", "ErpParameter*", constant},
                 {"erp2", "ErpParameter*", constant},
                 {"erp3", "ErpParameter*", constant},
                 {"erp4", "ErpParameter*", constant},
                 {"erp5", "ErpParameter*", constant},
                 {"erp6", "ErpParameter*", constant},
                 {"erp7", "ErpParameter*", constant},
                 {"anyParameterVisible", "bool", read_final, "anyParameterVisibleChanged"},
                 {"currentPage", "int", read_final, "currentPageChanged"},
                 {"numPages", "int", read_final, "numPagesChanged"},
             },
         .emits =
             {
                 "currentPageChanged()",
                 "numPagesChanged()",
                 "pageNameChanged()",
                 "pageGroupNameChanged()",
                 "pageTypeChanged()",
                 "anyParameterVisibleChanged()",
             },
        },
        {.meta = &ErpParameter::staticMetaObject,
         .name = "ErpParameter",
         .base = "QObject",
         .info = uncreatable("ErpParameter"),
         .properties =
             {
                 {"visible", "bool", read_final, "visibleChanged"},
                 {"enabled", "bool", read_final, "enabledChanged"},
                 {"sectionName", "QString", read_final, "sectionNameChanged"},
                 {"name", "QString", read_final, "nameChanged"},
                 {"value", "BaseErpValueModel*", read_final, "valueChanged"},
             },
         .emits =
             {
                 "visibleChanged()",
                 "enabledChanged()",
                 "sectionNameChanged()",
                 "nameChanged()",
                 "valueChanged()",
                 "valueStringChanged()",
             },
        },
        {.meta = &BaseErpValueModel::staticMetaObject,
         .name = "BaseErpValueModel",
         .base = "QObject",
         .info = uncreatable("BaseErpValueModel"),
         .properties =
             {
                 {"parameterStyle", "int", constant},
                 {"valueString", "QString", read_final, "valueStringChanged"},
             },
         .emits =
             {
                 "valueStringChanged()",
             },
         .enums =
             {
                 {"ErpParameterStyle", QMetaType::fromType<BaseErpValueModel::ErpParameterStyle>(),
                  {{"String", 0}, {"Value", 1}, {"Knob", 2}, {"Discrete", 3}, {"DiscreteSlider", 4}, {"Toggle", 5},
                   {"Power", 6}, {"Icon", 7}, {"Menu", 8}, {"Custom", 9}}},
             },
        },
        {.meta = &ValueErpValueModel::staticMetaObject,
         .name = "ValueErpValueModel",
         .base = "BaseErpValueModel",
         .info = uncreatable("ValueErpValueModel"),
         .properties =
             {
                 {"bipolar", "bool", read, "bipolarChanged"},
                 {"value", "float", read, "valueChanged"},
             },
         .emits =
             {
                 "valueChanged()",
                 "bipolarChanged()",
             },
        },
        {.meta = &DiscreteErpValueModel::staticMetaObject,
         .name = "DiscreteErpValueModel",
         .base = "BaseErpValueModel",
         .info = uncreatable("DiscreteErpValueModel"),
         .properties =
             {
                 {"bipolar", "bool", read, "bipolarChanged"},
                 {"value", "int", read, "valueChanged"},
                 {"numValues", "int", read, "numValuesChanged"},
             },
         .emits =
             {
                 "valueChanged()",
                 "numValuesChanged()",
                 "bipolarChanged()",
             },
        },
        {.meta = &ToggleErpValueModel::staticMetaObject,
         .name = "ToggleErpValueModel",
         .base = "BaseErpValueModel",
         .info = uncreatable("ToggleErpValueModel"),
         .properties =
             {
                 {"on", "bool", read, "onChanged"},
                 {"onString", "QString", read, "onOffStringChanged"},
                 {"offString", "QString", read, "onOffStringChanged"},
             },
         .emits =
             {
                 "onChanged()",
                 "onOffStringChanged()",
             },
        },
        {.meta = &IconToggleErpValueModel::staticMetaObject,
         .name = "IconToggleErpValueModel",
         .base = "ToggleErpValueModel",
         .info = uncreatable("IconToggleErpValueModel"),
         .properties =
             {
                 {"icon", "QString", read, "iconChanged"},
             },
         .emits =
             {
                 "iconChanged()",
             },
        },
        {.meta = &MenuErpValueModel::staticMetaObject,
         .name = "MenuErpValueModel",
         .base = "DiscreteErpValueModel",
         .info = uncreatable("MenuErpValueModel"),
         .properties =
             {
                 {"items", "QStringList", read, "itemsChanged"},
                 {"icon", "QString", read, "iconChanged"},
             },
         .emits =
             {
                 "itemsChanged()",
                 "iconChanged()",
             },
        },
        {.meta = &KnobErpValueModel::staticMetaObject,
         .name = "KnobErpValueModel",
         .base = "ValueErpValueModel",
         .info = uncreatable("KnobErpValueModel"),
        },
        {.meta = &MidiERPParameterValue::staticMetaObject,
         .name = "MidiERPParameterValue",
         .base = "KnobErpValueModel",
         .info = {},
        },
        {.meta = &FluxplayFloatRangeErpValue::staticMetaObject,
         .name = "FluxplayFloatRangeErpValue",
         .base = "ValueErpValueModel",
         .info = uncreatable("FluxplayFloatRangeErpValue"),
        },
        {.meta = &NumberDisplayDiscreteErpValueModel::staticMetaObject,
         .name = "NumberDisplayDiscreteErpValueModel",
         .base = "DiscreteErpValueModel",
         .info = uncreatable("NumberDisplayDiscreteErpValueModel"),
        },
        {.meta = &PercentageDiscreteErpValueModel::staticMetaObject,
         .name = "PercentageDiscreteErpValueModel",
         .base = "NumberDisplayDiscreteErpValueModel",
         .info = uncreatable("PercentageDiscreteErpValueModel"),
        },
        {.meta = &NoteRangeErpValue::staticMetaObject,
         .name = "NoteRangeErpValue",
         .base = "DiscreteErpValueModel",
         .info = uncreatable("NoteRangeErpValue"),
        },
        {.meta = &FluxplayNoteRangeErpValue::staticMetaObject,
         .name = "FluxplayNoteRangeErpValue",
         .base = "NoteRangeErpValue",
         .info = uncreatable("FluxplayNoteRangeErpValue"),
        },
        {.meta = &CollapsedMenuErpValueModel::staticMetaObject,
         .name = "CollapsedMenuErpValueModel",
         .base = "MenuErpValueModel",
         .info = uncreatable("CollapsedMenuErpValueModel"),
        },
        {.meta = &PowerToggleErpValueModel::staticMetaObject,
         .name = "PowerToggleErpValueModel",
         .base = "ToggleErpValueModel",
         .info = uncreatable("PowerToggleErpValueModel"),
        },
        {.meta = &DeviceInfoErpValueModel::staticMetaObject,
         .name = "DeviceInfoErpValueModel",
         .base = "BaseErpValueModel",
         .info = uncreatable("DeviceInfoErpValueModel"),
        },
    };
}

}  // namespace vq::odr::renderer::contract
