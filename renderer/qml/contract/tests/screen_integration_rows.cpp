/*
 * Builds a table of expectations in which each row pairs a class's live Qt meta-object with
 * hand-written literals for its name, base class, class info, properties, signals, methods and
 * enums. The function only assembles data and checks nothing itself, so a mismatch can show only
 * where a caller compares the literals with the meta-object. The literals are not derived from the
 * classes, which is what lets them disagree: a change to a property, signal or enum key of a
 * listed class has to be repeated here by hand. No state is shared, and the order of calls does
 * not matter.
 */
#include "qml/contract/tests/contract_rows.hpp"

#include "board/selftest/self_tester.hpp"
#include "device/agent/tarn_agent_communicator.hpp"
#include "display/assets/async_asset_provider.hpp"
#include "display/assets/image_future.hpp"
#include "display/cropper/qml_string_cropper.hpp"
#include "display/observers/rate_limited_observer.hpp"
#include "qml/accessible/display_accessible_mediator.hpp"
#include "qml/accessible/screen_manager.hpp"
#include "qml/items/dial.hpp"
#include "qml/items/horizontal_discrete_indicator.hpp"
#include "qml/items/horizontal_indicator.hpp"
#include "qml/items/power_button.hpp"
#include "qml/items/visual_slider.hpp"
#include "qml/screen/device_display_model.hpp"
#include "qml/screen/display_renderer.hpp"
#include "qml/screen/pages.hpp"
#include "qml/screen/renderer_interface.hpp"
#include "qml/text_style/text_style.hpp"
#include "qml/module/tarn_core_plugin.hpp"

// The classes that tie the screen together: the root interface, the pages,
// the renderer, the screen reader, the text style, the items, the display
// bridge, the agent link, the self tester and the module's plugin.
namespace vq::odr::renderer::contract {

// Builds a new vector on every call. The rows hold the addresses of staticMetaObject members,
// which have static storage duration, so these pointers stay valid after the function returns and
// need no owner. The using enum declaration lets the rows write constant, read, member or setter
// without a qualifier; a local name equal to one of these would clash with it. Fields are given by
// designated initializers, which C++20 accepts only in the order of their declaration, so a new
// field in a row must keep that order. A row leaves out the lists it has no entries for, and these
// are then default-initialized.
std::vector<contract_class> screen_integration_classes()
{
    using enum access;
    // Each constant property stands without a change signal, and each other one names a signal
    // that its class's emits list repeats, so renaming a signal means editing both places. Two
    // properties may share one: VisualSlider's position names valueChanged and has no
    // positionChanged. Emits can also hold signals that no property names, such as Dial's
    // startAngleChanged(). The QML name in info may differ from the C++ one, as QMLStringCropper
    // goes with StringCropper. In Pages::Type 28 keys cover 14 values, so midi_parameter and
    // MIDIParameter are both 4, and after 12 the values jump to 16777215; a new page needs both
    // spellings.
    return {
        {.meta = &RendererInterface::staticMetaObject,
         .name = "RendererInterface",
         .base = "QObject",
         .info = uncreatable("RendererInterface"),
         .properties =
             {
                 {"app", "DisplayRenderer*", constant},
                 {"pluginChain", "PluginChainModel*", constant},
                 {"mixerModel", "MixerModel*", constant},
                 {"browserModel", "BrowserModel*", constant},
                 {"parameterPageModel", "VTSParameterPageModel*", constant},
                 {"settings", "SettingsModel*", constant},
                 {"notifications", "GlobalNotificationModel*", constant},
                 {"globalViewState", "GlobalViewStateViewModel*", constant},
                 {"midiModel", "StandaloneMIDIViewModel*", constant},
                 {"activePage", "Pages::Type", member, "activePageChanged"},
                 {"deviceInfo", "DeviceInfoModel*", constant},
                 {"factorytest", "FactoryTestModel*", constant},
                 {"instanceClientState", "InstanceClientStateModel*", constant},
                 {"fluxplayModel", "FluxplayModel*", constant},
                 {"tempoConfigModel", "TempoConfigModel*", constant},
                 {"textInput", "TextInputViewModel*", constant},
                 {"keyboard", "JoycoderKeyboardViewModel*", constant},
                 {"midiTemplateBrowser", "MidiTemplateBrowserModel*", constant},
                 {"midiTemplateEditor", "MidiTemplateEditorModel*", constant},
             },
         .emits =
             {
                 "activePageChanged()",
             },
        },
        {.meta = &Pages::staticMetaObject,
         .name = "Pages",
         .base = "QObject",
         // QML reads the snake_case keys through the attached constants.
         .info = {{"QML.Element", "Pages"},
                  {"QML.Creatable", "false"},
                  {"QML.UncreatableReason", "created from c++"},
                  {"QML.Attached", "PageKeys"}},
         .enums =
             {
                 // Every snake_case key first, then its CamelCase twin.
                 {"Type", QMetaType::fromType<Pages::Type>(),
                  {
                   {"undefined", 0},
                   {"mixer", 1},
                   {"browser", 2},
                   {"parameter", 3},
                   {"midi_parameter", 4},
                   {"settings", 5},
                   {"midi_template_browser", 6},
                   {"midi_template_editor", 7},
                   {"notification", 8},
                   {"welcome", 9},
                   {"fluxplay", 10},
                   {"tempo_config", 11},
                   {"text_input", 12},
                   {"factorytest", 16777215},
                   {"Undefined", 0},
                   {"Mixer", 1},
                   {"Browser", 2},
                   {"Parameter", 3},
                   {"MIDIParameter", 4},
                   {"Settings", 5},
                   {"MidiTemplateBrowser", 6},
                   {"MidiTemplateEditor", 7},
                   {"Notification", 8},
                   {"Welcome", 9},
                   {"Fluxplay", 10},
                   {"TempoConfig", 11},
                   {"TextInput", 12},
                   {"FactoryTest", 16777215},
                  }},
             },
        },
        {.meta = &DeviceDisplayModel::staticMetaObject,
         .name = "DeviceDisplayModel",
         .base = "QObject",
         .info = {},
         .properties =
             {
                 {"activePage", "int", read, "activePageChanged"},
             },
         .emits =
             {
                 "activePageChanged()",
             },
        },
        {.meta = &DisplayRenderer::staticMetaObject,
         .name = "DisplayRenderer",
         .base = "QObject",
         .info = {},
         .methods =
             {
                 "slot void reloadQml()",
                 "slot void quit()",
             },
        },
        {.meta = &ScreenManager::staticMetaObject,
         .name = "ScreenManager",
         .base = "QObject",
         .info = {},
         .emits =
             {
                 "pendingUpdateChanged()",
                 "displayPartsChanged()",
             },
        },
        {.meta = &DisplayAccessibleMediator::staticMetaObject,
         .name = "DisplayAccessibleMediator",
         .base = "QObject",
         .info = {},
         .emits =
             {
                 "eventTimerStarted()",
             },
        },
        {.meta = &TextStyle::staticMetaObject,
         .name = "TextStyle",
         .base = "QObject",
         .info = creatable("TextStyle"),
         .properties =
             {
                 {"capitalization", "int", member, "capitalizationChanged"},
                 {"family", "QString", member, "familyChanged"},
                 {"size", "int", member, "sizeChanged"},
                 {"styleName", "QString", member, "styleNameChanged"},
             },
         .emits =
             {
                 "capitalizationChanged()",
                 "familyChanged()",
                 "sizeChanged()",
                 "styleNameChanged()",
             },
        },
        {.meta = &Dial::staticMetaObject,
         .name = "Dial",
         .base = "QQuickItem",
         .info = creatable("Dial"),
         .properties =
             {
                 {"color", "QColor", setter, "colorChanged"},
                 {"backgroundColor", "QColor", setter, "backgroundColorChanged"},
                 {"position", "double", setter, "positionChanged"},
                 {"thickness", "double", setter, "thicknessChanged"},
                 {"bipolar", "bool", setter, "bipolarChanged"},
             },
         .emits =
             {
                 "backgroundColorChanged()",
                 "colorChanged()",
                 "maxAngleChanged()",
                 "positionChanged()",
                 "startAngleChanged()",
                 "thicknessChanged()",
                 "bipolarChanged()",
             },
        },
        {.meta = &HorizontalDiscreteIndicator::staticMetaObject,
         .name = "HorizontalDiscreteIndicator",
         .base = "QQuickItem",
         .info = creatable("HorizontalDiscreteIndicator"),
         .properties =
             {
                 {"color", "QColor", setter, "colorChanged"},
                 {"backgroundColor", "QColor", setter, "backgroundColorChanged"},
                 {"index", "int", setter, "indexChanged"},
                 {"numValues", "int", setter, "numValuesChanged"},
                 {"overdraw", "bool", setter, "overdrawChanged"},
             },
         .emits =
             {
                 "backgroundColorChanged()",
                 "colorChanged()",
                 "overdrawChanged()",
                 "indexChanged()",
                 "numValuesChanged()",
             },
        },
        {.meta = &HorizontalIndicator::staticMetaObject,
         .name = "HorizontalIndicator",
         .base = "QQuickItem",
         .info = creatable("HorizontalIndicator"),
         .properties =
             {
                 {"color", "QColor", setter, "colorChanged"},
                 {"backgroundColor", "QColor", setter, "backgroundColorChanged"},
                 {"value", "double", setter, "valueChanged"},
                 {"overdraw", "bool", setter, "overdrawChanged"},
             },
         .emits =
             {
                 "backgroundColorChanged()",
                 "colorChanged()",
                 "overdrawChanged()",
                 "valueChanged()",
             },
        },
        {.meta = &PowerButton::staticMetaObject,
         .name = "PowerButton",
         .base = "QQuickItem",
         .info = creatable("PowerButton"),
         .properties =
             {
                 {"onColor", "QColor", setter, "onColorChanged"},
                 {"offColor", "QColor", setter, "offColorChanged"},
                 {"on", "bool", setter, "onChanged"},
                 {"thickness", "double", setter, "thicknessChanged"},
             },
         .emits =
             {
                 "offColorChanged()",
                 "onColorChanged()",
                 "onChanged()",
                 "thicknessChanged()",
             },
        },
        {.meta = &VisualSlider::staticMetaObject,
         .name = "VisualSlider",
         .base = "QQuickItem",
         .info = creatable("VisualSlider"),
         .properties =
             {
                 {"min", "double", setter_final, "minChanged"},
                 {"max", "double", setter_final, "maxChanged"},
                 {"value", "double", setter_final, "valueChanged"},
                 {"position", "double", read_final, "valueChanged"},
             },
         .emits =
             {
                 "minChanged()",
                 "maxChanged()",
                 "valueChanged()",
             },
        },
        {.meta = &AbstractRateLimitedDeviceDisplayObserver::staticMetaObject,
         .name = "AbstractRateLimitedDeviceDisplayObserver",
         .base = "QObject",
         .info = {},
         .emits =
             {
                 "eventTimerStarted()",
             },
        },
        {.meta = &QImageFuture::staticMetaObject,
         .name = "QImageFuture",
         .base = "QObject",
         .info = {},
         .emits =
             {
                 "cancelled()",
                 "finished()",
             },
        },
        {.meta = &AsyncAssetProvider::staticMetaObject,
         .name = "AsyncAssetProvider",
         .base = "QQuickImageProvider",
         .info = {},
        },
        {.meta = &QMLStringCropper::staticMetaObject,
         .name = "QMLStringCropper",
         .base = "QObject",
         .info = singleton("StringCropper"),
         .methods =
             {
                 "invokable qsizetype maxStringLengthWithoutCropping(QFont, int width)",
                 "invokable QString cropString(QString, QFont, int width)",
             },
        },
        {.meta = &TarnAgentCommunicator::staticMetaObject,
         .name = "TarnAgentCommunicator",
         .base = "QObject",
         .info = {},
        },
        {.meta = &SelfTester::staticMetaObject,
         .name = "SelfTester",
         .base = "QObject",
         .info = {},
        },
        {.meta = &::TarnCorePlugin::staticMetaObject,
         .name = "TarnCorePlugin",
         .base = "QQmlEngineExtensionPlugin",
         .info = {},
        },
    };
}

}  // namespace vq::odr::renderer::contract
