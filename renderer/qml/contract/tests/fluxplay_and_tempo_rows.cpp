/*
 * Builds the table of expected Qt meta-object facts for the Fluxplay page, the arpeggiator and
 * scale objects below it, and the tempo page. The rows follow the path a QML binding takes:
 * FluxplayModel exposes an ArpEngineModel and a ScaleEngineModel, the first leads through ArpModel
 * and the second through ScaleMode, and both paths end at an ErpRowModel, whose own row is in
 * encoder_row_and_value_classes. The on-board and external engines are described as subclasses
 * that add no properties, signals or enums. Each row holds a live staticMetaObject address next to
 * the written expectation, and building the table creates no model.
 */
#include "qml/contract/tests/contract_rows.hpp"

#include "viewmodels/fluxplay/arp_models.hpp"
#include "viewmodels/fluxplay/fluxplay_model.hpp"
#include "viewmodels/fluxplay/scale_models.hpp"
#include "viewmodels/tempo/tempo_config_model.hpp"

// The Fluxplay page, its engines and the tempo page.
namespace vq::odr::renderer::contract {

// Takes no input and builds the whole vector anew on each call, so a caller may change or merge
// its copy without affecting another. The using enum declaration is local to the function and lets
// the rows write read and constant without the access prefix. A property marked constant has no
// fourth field, because a Qt CONSTANT property has no notify signal; every property marked read
// names one, and that signal also appears under .emits in the same row. Adding a notifying
// property therefore means editing both lists, unless it reuses a signal already there.
std::vector<contract_class> fluxplay_and_tempo_classes()
{
    using enum access;
    // The engine pointers arpEngine and scaleEngine share onBoardSelectedChanged with the
    // onBoardSelected flag, so one signal makes QML read all three again. ArpEngineModel's engine
    // is constant, so a binding reaches another ArpModel through a change of arpEngine, not of
    // engine. Signals such as buttonStateChanged, holdChanged and ScaleMode's modeChanged back no
    // listed property but still belong to the row. FluxplayFocus states unscoped and one_byte,
    // while ChordMode leaves those two fields at their defaults. Spelling counts in these strings:
    // the arpeggiator subclass is written Onboard, the scale subclass OnBoard.
    return {
        {.meta = &FluxplayModel::staticMetaObject,
         .name = "FluxplayModel",
         .base = "AbstractPageViewModel",
         .info = uncreatable("FluxplayModel"),
         .properties =
             {
                 {"arpEngine", "ArpEngineModel*", read, "onBoardSelectedChanged"},
                 {"scaleEngine", "ScaleEngineModel*", read, "onBoardSelectedChanged"},
                 {"focus", "FluxplayModel::FluxplayFocus", read, "focusChanged"},
                 {"onBoardSelected", "bool", read, "onBoardSelectedChanged"},
                 {"externalAvailable", "bool", read, "externalAvailableChanged"},
                 {"externalEnabled", "bool", read, "externalEnabledChanged"},
                 {"onBoardEnabled", "bool", read, "onBoardEnabledChanged"},
             },
         .emits =
             {
                 "focusChanged()",
                 "onBoardSelectedChanged()",
                 "externalAvailableChanged()",
                 "externalEnabledChanged()",
                 "onBoardEnabledChanged()",
             },
         .enums =
             {
                 {"FluxplayFocus", QMetaType::fromType<FluxplayModel::FluxplayFocus>(),
                  {{"Arp", 0}, {"Scale", 1}}, unscoped, one_byte},
             },
        },
        {.meta = &ArpEngineModel::staticMetaObject,
         .name = "ArpEngineModel",
         .base = "QObject",
         .info = uncreatable("ArpEngineModel"),
         .properties =
             {
                 {"enabled", "bool", read, "enabledChanged"},
                 {"modeInteractive", "bool", read, "modeInteractiveChanged"},
                 {"engine", "ArpModel*", constant},
             },
         .emits =
             {
                 "enabledChanged()",
                 "modeInteractiveChanged()",
                 "buttonStateChanged()",
             },
        },
        {.meta = &OnboardArpEngineModel::staticMetaObject,
         .name = "OnboardArpEngineModel",
         .base = "ArpEngineModel",
         .info = uncreatable("OnboardArpEngineModel"),
        },
        {.meta = &ExternalArpEngineModel::staticMetaObject,
         .name = "ExternalArpEngineModel",
         .base = "ArpEngineModel",
         .info = uncreatable("ExternalArpEngineModel"),
        },
        {.meta = &ArpModel::staticMetaObject,
         .name = "ArpModel",
         .base = "QObject",
         .info = uncreatable("ArpModel"),
         .properties =
             {
                 {"noteRepeatSelected", "bool", read, "noteRepeatSelectedChanged"},
                 {"arpRowModel", "ErpRowModel*", read, "arpRowModelChanged"},
             },
         .emits =
             {
                 "holdChanged()",
                 "arpRowModelChanged()",
                 "noteRepeatSelectedChanged()",
             },
        },
        {.meta = &ScaleEngineModel::staticMetaObject,
         .name = "ScaleEngineModel",
         .base = "QObject",
         .info = uncreatable("ScaleEngineModel"),
         .properties =
             {
                 {"enabled", "bool", read, "enabledChanged"},
                 {"scaleMode", "ScaleMode*", read, "scaleModeChanged"},
             },
         .emits =
             {
                 "enabledChanged()",
                 "scaleModeChanged()",
             },
        },
        {.meta = &OnBoardScaleEngineModel::staticMetaObject,
         .name = "OnBoardScaleEngineModel",
         .base = "ScaleEngineModel",
         .info = uncreatable("OnBoardScaleEngineModel"),
        },
        {.meta = &ExternalScaleEngineModel::staticMetaObject,
         .name = "ExternalScaleEngineModel",
         .base = "ScaleEngineModel",
         .info = uncreatable("ExternalScaleEngineModel"),
        },
        {.meta = &ScaleMode::staticMetaObject,
         .name = "ScaleMode",
         .base = "QObject",
         .info = uncreatable("ScaleMode"),
         .properties =
             {
                 {"scaleRowModel", "ErpRowModel*", constant},
             },
         .emits =
             {
                 "modeChanged()",
             },
         .enums =
             {
                 {"ChordMode", QMetaType::fromType<ScaleMode::ChordMode>(),
                  {{"Off", 0}, {"Harmonizer", 1}, {"ChordSet", 2}, {"UserChord", 3}}},
             },
        },
        {.meta = &TempoConfigModel::staticMetaObject,
         .name = "TempoConfigModel",
         .base = "AbstractPageViewModel",
         .info = uncreatable("TempoConfigModel"),
         .properties =
             {
                 {"midiClockTempo", "QString", read, "midiClockTempoChanged"},
             },
         .emits =
             {
                 "midiClockTempoChanged()",
             },
        },
    };
}

}  // namespace vq::odr::renderer::contract
