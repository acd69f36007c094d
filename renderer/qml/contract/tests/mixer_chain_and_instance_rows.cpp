/*
 * Builds the table of expected Qt meta-object facts for the mixer and its channels, the plug-in
 * chain, the parameter page, its groups and the instance state. MixerModel exposes eight fixed
 * channel pointers, and what changes on a channel is announced by MixerChannel's own signals
 * rather than by the mixer. Both MixerModel and VTSParameterPageModel also expose a constant
 * ErpRowModel, described in encoder_row_and_value_classes. As well as uncreatable, the rows here
 * use creatable and unnamed_uncreatable for registration. Each entry keeps the class's static
 * meta-object address next to the written expectation, and no mixer or plug-in state is touched.
 */
#include "qml/contract/tests/contract_rows.hpp"

#include "viewmodels/instance/instance_client_state_model.hpp"
#include "viewmodels/mixer/mixer_channel.hpp"
#include "viewmodels/mixer/mixer_model.hpp"
#include "viewmodels/parameter_page/vts_group_model.hpp"
#include "viewmodels/parameter_page/vts_parameter_page_model.hpp"
#include "viewmodels/plugin_chain/plugin_chain_model.hpp"

// The mixer, the plug-in chain, the parameter page and the instance state.
namespace vq::odr::renderer::contract {

// Builds and returns a new vector on each call, holding no state in between. The access words vary
// more here than in the other tables: besides read and constant there are member and setter, each
// also naming a notify signal, and the _final forms are separate values. They are unqualified only
// because of the local using enum declaration, so a new word must be an enumerator of access. On
// MixerChannel only arm is marked setter, and on InstanceClientStateModel only keyswitchHandled is
// setter_final; the other properties of those two rows are member and read_final respectively.
std::vector<contract_class> mixer_chain_and_instance_classes()
{
    using enum access;
    // Properties and signals are linked by name, not by position: meterLeft and meterRight share
    // metersChanged while each peak has its own signal, and the last two signals of
    // InstanceClientStateModel stand in the opposite order to its last two properties. The name
    // need not resemble the property either, as isEmpty uses pluginDataEmptyChanged. MixerModel
    // types mixerFocus as int beside a MixerFocus enum in which Parameters is 2, whereas
    // MixerChannel's type uses the qualified enum type MixerChannel::Type. The channel pointers
    // include const in their type text. VTSGroupModel lists four signals and no properties, and
    // updateIconForButton is a signal with a size_t argument.
    return {
        {.meta = &MixerModel::staticMetaObject,
         .name = "MixerModel",
         .base = "AbstractPageViewModel",
         .info = uncreatable("MixerModel"),
         .properties =
             {
                 {"channel0", "const MixerChannel*", constant},
                 {"channel1", "const MixerChannel*", constant},
                 {"channel2", "const MixerChannel*", constant},
                 {"channel3", "const MixerChannel*", constant},
                 {"channel4", "const MixerChannel*", constant},
                 {"channel5", "const MixerChannel*", constant},
                 {"channel6", "const MixerChannel*", constant},
                 {"channel7", "const MixerChannel*", constant},
                 {"mixerFocus", "int", read, "mixerFocusChanged"},
                 {"trackControlMode", "int", read, "trackControlModeChanged"},
                 {"anyMuteBySoloActive", "bool", read, "anyMuteBySoloActiveChanged"},
                 {"flashState", "bool", read_final, "flashStateChanged"},
                 {"parameterRowModel", "ErpRowModel*", constant},
                 {"selectedTrackPluginName", "QString", read, "selectedTrackPluginNameChanged"},
                 {"selectedTrackName", "QString", read, "selectedTrackNameChanged"},
                 {"selectedTrackColor", "QString", read, "selectedTrackColorChanged"},
                 {"selectedPluginPresetName", "QString", member, "selectedPluginPresetNameChanged"},
                 {"pageStyle", "int", read, "pageStyleChanged"},
                 {"dawTempo", "QString", member, "dawTempoChanged"},
             },
         .emits =
             {
                 "mixerFocusChanged()",
                 "trackControlModeChanged()",
                 "anyMuteBySoloActiveChanged()",
                 "flashStateChanged()",
                 "selectedTrackNameChanged()",
                 "selectedTrackColorChanged()",
                 "pluginChainChanged()",
                 "selectedTrackPluginNameChanged()",
                 "pageStyleChanged()",
                 "selectedPluginPresetNameChanged()",
                 "dawTempoChanged()",
             },
         .enums =
             {
                 {"MixerFocus", QMetaType::fromType<MixerModel::MixerFocus>(),
                  {{"Volume", 0}, {"Pan", 1}, {"Parameters", 2}}},
                 {"TrackControlMode", QMetaType::fromType<MixerModel::TrackControlMode>(), {{"Mute", 0}, {"Solo", 1}}},
                 {"PageStyle", QMetaType::fromType<MixerModel::PageStyle>(),
                  {{"DefaultStyle", 0}, {"AbletonStyle", 1}, {"BitwigStyle", 2}, {"CubaseStyle", 3},
                   {"DigitalPerformerStyle", 4}, {"DigitalPerformerLiteStyle", 5}, {"LogicProStyle", 6}}},
             },
        },
        {.meta = &MixerChannel::staticMetaObject,
         .name = "MixerChannel",
         .base = "QObject",
         .info = uncreatable("MixerChannel"),
         .properties =
             {
                 {"meterLeft", "float", member, "metersChanged"},
                 {"meterRight", "float", member, "metersChanged"},
                 {"peakLeft", "float", member, "peakLeftChanged"},
                 {"peakRight", "float", member, "peakRightChanged"},
                 {"pan", "float", member, "panChanged"},
                 {"volume", "float", member, "volumeChanged"},
                 {"arm", "bool", setter, "armChanged"},
                 {"mute", "bool", member, "muteChanged"},
                 {"muteBySolo", "bool", member, "muteBySoloChanged"},
                 {"solo", "bool", member, "soloChanged"},
                 {"selected", "bool", member, "selectedChanged"},
                 {"name", "QString", member, "nameChanged"},
                 {"type", "MixerChannel::Type", member, "typeChanged"},
                 {"volumeLabel", "QString", member, "volumeLabelChanged"},
                 {"panLabel", "QString", member, "panLabelChanged"},
                 {"color", "QString", member, "colorChanged"},
             },
         .emits =
             {
                 "metersChanged()",
                 "peakLeftChanged()",
                 "peakRightChanged()",
                 "panChanged()",
                 "volumeChanged()",
                 "armChanged()",
                 "muteChanged()",
                 "muteBySoloChanged()",
                 "soloChanged()",
                 "selectedChanged()",
                 "nameChanged()",
                 "typeChanged()",
                 "volumeLabelChanged()",
                 "panLabelChanged()",
                 "colorChanged()",
             },
         .enums =
             {
                 {"Type", QMetaType::fromType<MixerChannel::Type>(),
                  {{"Generic", 0}, {"Audio", 1}, {"Midi", 2}, {"Group", 3}, {"ReturnBus", 4}, {"Master", 5},
                   {"Empty", 6}}},
             },
        },
        {.meta = &PluginChainModel::staticMetaObject,
         .name = "PluginChainModel",
         .base = "QObject",
         .info = creatable("PluginChainModel"),
         .properties =
             {
                 {"dawChainActive", "bool", read_final, "vtsPluginChainChanged"},
             },
         .emits =
             {
                 "vtsPluginChainChanged() const",
                 "selectedDawPluginChanged() const",
                 "updateIconForButton(size_t index)",
             },
        },
        {.meta = &VTSParameterPageModel::staticMetaObject,
         .name = "VTSParameterPageModel",
         .base = "AbstractPageViewModel",
         .info = uncreatable("VTSParameterPageModel"),
         .properties =
             {
                 {"name", "QString", read_final, "nameChanged"},
                 {"background", "QUrl", read_final, "backgroundChanged"},
                 {"pluginColor", "QColor", read, "pluginColorChanged"},
                 {"vtsControlColor", "QColor", read, "vtsControlColorChanged"},
                 {"isEmpty", "bool", read_final, "pluginDataEmptyChanged"},
                 {"hasBackgroundImage", "bool", read_final, "backgroundChanged"},
                 {"parameters", "ErpRowModel*", constant_final},
                 {"editMode", "bool", read_final, "editModeChanged"},
             },
         .emits =
             {
                 "nameChanged()",
                 "backgroundChanged()",
                 "pluginColorChanged()",
                 "vtsControlColorChanged()",
                 "layoutTypeChanged()",
                 "editModeChanged()",
                 "pluginDataEmptyChanged()",
             },
        },
        {.meta = &VTSGroupModel::staticMetaObject,
         .name = "VTSGroupModel",
         .base = "QObject",
         .info = unnamed_uncreatable(),
         .emits =
             {
                 "groupNamesChanged()",
                 "selectedGroupIndexChanged()",
                 "visibleGroupIndexChanged()",
                 "groupNavigationChanged()",
             },
        },
        {.meta = &InstanceClientStateModel::staticMetaObject,
         .name = "InstanceClientStateModel",
         .base = "QObject",
         .info = uncreatable("InstanceClientStateModel"),
         .properties =
             {
                 {"trackNumber", "int", read_final, "trackNumberChanged"},
                 {"trackName", "QString", read_final, "trackNameChanged"},
                 {"presetName", "QString", read_final, "presetNameChanged"},
                 {"statusMessage", "QString", read_final, "statusMessageChanged"},
                 {"bpm", "QString", read_final, "bpmChanged"},
                 {"keyswitch", "QString", read_final, "keyswitchChanged"},
                 {"browserAvailable", "bool", read_final, "browserAvailableChanged"},
                 {"keyswitchHandled", "bool", setter_final, "keyswitchHandledChanged"},
             },
         .emits =
             {
                 "trackNumberChanged()",
                 "trackNameChanged()",
                 "presetNameChanged()",
                 "statusMessageChanged()",
                 "bpmChanged()",
                 "keyswitchChanged()",
                 "keyswitchHandledChanged()",
                 "browserAvailableChanged()",
             },
        },
    };
}

}  // namespace vq::odr::renderer::contract
