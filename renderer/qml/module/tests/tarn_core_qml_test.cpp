/*
 * Binds small QML items to real view models, changes the models from C++ and reads the items'
 * properties back. A test passes its models to create() as initial properties, checks the starting
 * values where they matter, calls setters and expects the bindings to have followed. No event loop
 * runs in between, so a setter has to emit its change signals before it returns. Other tests check
 * that QML can neither write these properties nor create the types, and the last part covers
 * models shown through delegates, including how a long sound list reuses its cached results.
 */
#include "viewmodels/browser/browser_model.hpp"
#include "viewmodels/browser/sound_model.hpp"
#include "viewmodels/fluxplay/fluxplay_model.hpp"
#include "viewmodels/keyboard/joycoder_keyboard_view_model.hpp"
#include "viewmodels/instance/instance_client_state_model.hpp"
#include "viewmodels/mixer/mixer_model.hpp"
#include "viewmodels/midi/standalone_midi_view_model.hpp"
#include "viewmodels/midi_templates/midi_template_browser_model.hpp"
#include "viewmodels/pages/dialog.hpp"
#include "viewmodels/parameter_page/vts_parameter_page_model.hpp"
#include "viewmodels/pages/global_view_state_view_model.hpp"
#include "viewmodels/settings/settings_model.hpp"
#include "viewmodels/tempo/tempo_config_model.hpp"
#include "viewmodels/text_input/text_input_view_model.hpp"
#include "qml/module/tarn_core.hpp"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

// Holds what a test needs to run QML. Objects from create() are locals of the test, so they are
// destroyed before the engine, and the engine before the application.
class TarnCoreQml : public ::testing::Test {
protected:
    TarnCoreQml()
    {
        // Has to precede the first import by this engine, which happens in create() at the
        // earliest.
        registerTarnCoreTypes();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    // Returns the root object, owned by the caller, or null with the reason in error. Both ways
    // out overwrite error, so it describes the latest call only, and a test that expects failure
    // can search it right after.
    std::unique_ptr<QObject> create(const QByteArray& qml, const QVariantMap& properties = {})
    {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/tarn_core_test/Test.qml")));
        if (!component.isReady()) {
            error = component.errorString().toStdString();
            return nullptr;
        }
        // The initial properties are set as part of creation, which is what satisfies the required
        // properties of the sources below; a required property left out makes creation fail. The
        // object outlives the component, which is local to this function.
        std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
        error = component.errorString().toStdString();
        return object;
    }

    // Declared before app because the application goes on using argc and argv until it is
    // destroyed.
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QGuiApplication app{argc, argv};
    QQmlEngine engine;
    std::string error;
};

// Names count from zero on the model side: button0 is the first button, erp2 the third encoder and
// button6 the seventh button. writeShift turns the exception of a refused write into a text, and
// returns an empty text if the write went through.
constexpr const char* bindings = R"(
import QtQuick
import TarnCore 1.0

Item {
    required property GlobalViewStateViewModel state
    readonly property bool firstDown: state.buttonViewModel.button0.down
    readonly property bool thirdTouched: state.erpTouchStateViewModel.erp2Touched
    readonly property string seventhText: state.buttonViewModel ? state.buttonViewModel.button6.text : ""

    function writeShift() {
        try {
            state.shiftPressed = true
            return ""
        } catch (error) {
            return error.message
        }
    }
}
)";

// The property is read as false before the press and again after the release, so a binding
// evaluated once and then stuck would fail.
TEST_F(TarnCoreQml, BindingsFollowTheHeldButtonAndTheTouchedEncoder)
{
    GlobalViewStateViewModel state;
    const auto object = create(bindings, {{"state", QVariant::fromValue(&state)}});
    ASSERT_NE(object, nullptr) << error;
    EXPECT_FALSE(object->property("firstDown").toBool());

    state.buttonViewModel()->setButtonVisible(0, true);
    // The states are bit masks: 0x01 sets bit 0, which is button0, and 0x04 below sets bit 2,
    // which is erp2Touched.
    state.setButtonStates(0x01);
    state.setErpTouchState(0x04);

    EXPECT_TRUE(object->property("firstDown").toBool());
    EXPECT_TRUE(object->property("thirdTouched").toBool());
    state.setButtonStates(0x00);
    EXPECT_FALSE(object->property("firstDown").toBool());
}

// Follows one label through changes of the row behind it. The binding reads state.buttonViewModel,
// so it must be evaluated again when another row takes over, not only when a text changes.
TEST_F(TarnCoreQml, BindingsFollowTheRowTheGlobalViewStateShows)
{
    GlobalViewStateViewModel state;
    const auto object = create(bindings, {{"state", QVariant::fromValue(&state)}});
    ASSERT_NE(object, nullptr) << error;
    // Parent of both rows and of the pair made from them; being on the stack, it deletes them at
    // the end of the test.
    QObject page;
    auto* normal = new ButtonViewModel(&page);
    auto* shifted = new ButtonViewModel(&page);
    normal->setButtonText(6, "Page");
    shifted->setButtonText(6, "Shifted");
    state.setPageButtonViewModel(new PageButtonViewModel(normal, shifted, &page));
    EXPECT_EQ(object->property("seventhText").toString(), "Page");
    state.setShiftPressed(true);
    EXPECT_EQ(object->property("seventhText").toString(), "Shifted");

    // A showing dialog's row comes before every other.
    Dialog dialog;
    // Shift is still held here, so "Cancel" shows that the dialog's row also beats the shifted
    // one. The test never sets that text; it comes with the dialog.
    state.setPageDialog(&dialog);
    dialog.setShowing(true);
    EXPECT_EQ(object->property("seventhText").toString(), "Cancel");
    // Undone one after the other: with the dialog hidden and shift released, the normal row must
    // return.
    dialog.setShowing(false);
    state.setShiftPressed(false);
    EXPECT_EQ(object->property("seventhText").toString(), "Page");
    // The dialog and the page were declared after state and are destroyed before it, so state must
    // let go of both pointers first.
    state.setPageDialog(nullptr);
    state.setPageButtonViewModel(nullptr);
}

// Three models in one item: the plugin's page, the chain and the MIDI template page.
// firstParameter goes through two nested objects, page.parameters and its erp0.
constexpr const char* plugin_pages = R"(
import QtQuick
import TarnCore 1.0

Item {
    required property VTSParameterPageModel page
    required property PluginChainModel chain
    required property StandaloneMIDIViewModel midi
    readonly property string pluginName: page.name
    readonly property bool editing: page.editMode
    readonly property string firstParameter: page.parameters.erp0.name
    readonly property bool dawChain: chain.dawChainActive
    readonly property string templateName: midi.name
}
)";

TEST_F(TarnCoreQml, BindingsFollowThePluginPages)
{
    // Declared before the page that receives its address, so it outlives that page.
    PluginChainModel chain;
    VTSParameterPageModel page(&chain);
    StandaloneMIDIViewModel midi;
    const auto object = create(plugin_pages, {{"page", QVariant::fromValue(&page)},
                                              {"chain", QVariant::fromValue(&chain)},
                                              {"midi", QVariant::fromValue(&midi)}});
    ASSERT_NE(object, nullptr) << error;

    // The parameter's id 1 ties two parts of the record together. The plugin data gives it the
    // value 0.5 and the text "50", the layout names it "Cutoff" in the group "Filter", and the
    // first encoder must show the layout's name.
    PluginPageRecord record;
    record.plugin_data.name = "Synth";
    record.plugin_data.parameters.emplace(parameter_id(1), models::continuous_parameter{{0.5F, "50"}, {}});
    models::vts2_layout layout;
    layout.groups = {{"Filter", {{"Cut", {models::layout_parameter{1, "Cutoff"}}}}}};
    record.host_owned_viewstate.vts2_layout = layout;
    record.device_owned_viewstate.view_address = models::vts2_view_address{0, 0, 0};
    page.setModel(record);
    // Set on the chain directly and not through the record, as is the template name on its own
    // model.
    chain.setDawChainActive(true);
    midi.setName("Keys");

    EXPECT_EQ(object->property("pluginName").toString(), "Synth");
    EXPECT_TRUE(object->property("editing").toBool());
    EXPECT_EQ(object->property("firstParameter").toString(), "Cutoff");
    EXPECT_TRUE(object->property("dawChain").toBool());
    EXPECT_EQ(object->property("templateName").toString(), "Keys");
}

// Covers a write attempted from QML on a property that C++ can change through its setter.
TEST_F(TarnCoreQml, PropertiesAreReadOnlyToQml)
{
    GlobalViewStateViewModel state;
    const auto object = create(bindings, {{"state", QVariant::fromValue(&state)}});
    ASSERT_NE(object, nullptr) << error;
    QVariant message;
    // An untyped QML function returns a QVariant, so the return argument must be one as well; this
    // holds for the other calls of this kind below.
    QMetaObject::invokeMethod(object.get(), "writeShift", Q_RETURN_ARG(QVariant, message));
    EXPECT_TRUE(message.toString().contains("read-only")) << message.toString().toStdString();
    // The message alone would not prove that the model kept its value.
    EXPECT_FALSE(state.shiftPressed());
}

// The tempo properties arrive as finished text with two decimals and the unit, so QML only joins
// them: 120 becomes "120.00 BPM".
constexpr const char* status_line = R"(
import QtQuick
import TarnCore 1.0

Item {
    required property InstanceClientStateModel instance
    required property MixerModel mixer
    readonly property string line: instance.trackName + " " + instance.bpm
    readonly property string strip: mixer.channel0.name + " " + mixer.selectedTrackName + " " + mixer.dawTempo
}
)";

// The first filter may have no value yet when the item is created, hence the test before
// valueString is read. Reading through null would raise an error in the binding.
constexpr const char* browser_page = R"(
import QtQuick
import TarnCore 1.0

Item {
    required property BrowserModel browser
    readonly property string brand: browser.filterBar.erp0.value ? browser.filterBar.erp0.value.valueString : ""
    readonly property int sounds: browser.sounds.numberOfSounds
    readonly property bool prehear: browser.prehearEnabled
    readonly property bool resetFilters: browser.resetFiltersEnabled
    readonly property int menu: browser.activeMenu
}
)";

TEST_F(TarnCoreQml, BindingsFollowTheBrowserPage)
{
    BrowserModel browser;
    const auto object = create(browser_page, {{"browser", QVariant::fromValue(&browser)}});
    ASSERT_NE(object, nullptr) << error;

    models::device_browser_data data;
    // One brand, "Acme", with 0 beside it; the first encoder of the filter bar must then show that
    // name.
    data.filters.brands = {{{"Acme"}}, 0};
    // Three default items are enough, since only their number is read.
    data.sounds.items.resize(3);
    browser.setData(data);
    // Filled by position: the first and the last flag are true, and the two properties read below
    // must both be true.
    browser.setSettings({true, false, false, true});
    // Zero is the value of BrowserModel::Brands, which the last check relies on.
    browser.setActiveMenu(0);

    EXPECT_EQ(object->property("brand").toString(), "Acme");
    EXPECT_EQ(object->property("sounds").toInt(), 3);
    EXPECT_TRUE(object->property("prehear").toBool());
    EXPECT_TRUE(object->property("resetFilters").toBool());
    EXPECT_EQ(object->property("menu").toInt(), BrowserModel::Brands);
}

// The two models know nothing of each other here: "Keys" and 120 go to the instance, "Drums" and
// 90.5 to the mixer, and each tempo must appear only in its own text.
TEST_F(TarnCoreQml, BindingsFollowTheInstanceStateAndTheMixer)
{
    InstanceClientStateModel instance;
    MixerModel mixer(nullptr);
    const auto object =
        create(status_line, {{"instance", QVariant::fromValue(&instance)}, {"mixer", QVariant::fromValue(&mixer)}});
    ASSERT_NE(object, nullptr) << error;

    pmx::instance::host_owned_instance_client_state_data state;
    state.current_track_name = "Keys";
    state.tempo = 120.0F;
    instance.setState(state);
    mixer.setChannelName(0, "Drums");
    // Selecting channel 0 makes its name the selected track's name too, which is why "Drums"
    // appears twice in the expected strip.
    mixer.setChannelSelected(0, true);
    mixer.setDawTempo(90.5F);

    EXPECT_EQ(object->property("line").toString(), "Keys 120.00 BPM");
    EXPECT_EQ(object->property("strip").toString(), "Drums Drums 90.50 BPM");
}

// Each name must be known to the module and refuse with the reason it was registered with. A
// misspelt or unregistered name also yields no object, so the check of the message is what tells
// the two apart.
TEST_F(TarnCoreQml, NoTypeCanBeCreatedFromQml)
{
    for (const char* type :
         {"AbstractScreenButton", "SingleScreenButton", "DualScreenButton", "ButtonViewModel", "BaseErpValueModel",
          "ValueErpValueModel", "KnobErpValueModel", "DiscreteErpValueModel", "NumberDisplayDiscreteErpValueModel",
          "PercentageDiscreteErpValueModel", "NoteRangeErpValue", "MenuErpValueModel", "CollapsedMenuErpValueModel",
          "ToggleErpValueModel", "PowerToggleErpValueModel", "IconToggleErpValueModel", "ErpParameter",
          "ErpRowModel", "ErpTouchStateViewModel", "DialogModel", "GlobalViewStateViewModel", "ColorList", "MixerChannel",
          "MixerModel", "InstanceClientStateModel", "Brand", "Bank", "Tag", "SoundResult", "TagModel",
          "SoundModel", "Product", "ProductModel", "BrandModel", "BankModel",
          "BrowserModel", "VTSParameterPageModel", "StandaloneMIDIViewModel"}) {
        const auto object = create(QByteArray("import TarnCore 1.0\n") + type + " {}\n");
        EXPECT_EQ(object, nullptr) << type;
        EXPECT_NE(error.find("created from c++"), std::string::npos) << type << ": " << error;
    }
}

// The group model is used inside the parameter page, but QML code cannot name it. The error must
// say that the type is unknown, not that it cannot be created.
TEST_F(TarnCoreQml, TheGroupModelOfTheParameterPageHasNoQmlName)
{
    const auto object = create("import TarnCore 1.0\nVTSGroupModel {}\n");
    EXPECT_EQ(object, nullptr);
    EXPECT_NE(error.find("VTSGroupModel is not a type"), std::string::npos) << error;
}

// Each text joins several values so that one comparison covers them. For the engines these are the
// chosen side, whether note repeat is selected, and the root note: "on board true C" before any
// data is set.
constexpr const char* pages = R"(
import QtQuick
import TarnCore 1.0

Item {
    required property SettingsModel settings
    required property FluxplayModel fluxplay
    required property TempoConfigModel tempo
    readonly property string tab: settings.tab + " " + settings.usageDataModel.dataTrackingParam.value.valueString
    readonly property string engines: (fluxplay.onBoardSelected ? "on board " : "external ")
                                      + fluxplay.arpEngine.engine.noteRepeatSelected + " "
                                      + fluxplay.scaleEngine.scaleMode.scaleRowModel.erp0.value.valueString
    readonly property string bpm: tempo.midiClockTempo
}
)";

TEST_F(TarnCoreQml, BindingsFollowTheSettingsFluxplayAndTempoPages)
{
    SettingsModel settings(std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "serial"), QString());
    FluxplayModel fluxplay;
    TempoConfigModel tempo;
    const auto object = create(pages, {{"settings", QVariant::fromValue(&settings)},
                                       {"fluxplay", QVariant::fromValue(&fluxplay)},
                                       {"tempo", QVariant::fromValue(&tempo)}});
    ASSERT_NE(object, nullptr) << error;
    // The starting values are fixed as well: tab 0, tracking off, the on-board engine with note
    // repeat and root note C, and a tempo of zero.
    EXPECT_EQ(object->property("tab").toString(), "0 No");
    EXPECT_EQ(object->property("engines").toString(), "on board true C");
    EXPECT_EQ(object->property("bpm").toString(), "0.00");

    settings.setViewState(4);
    pmx::settings::settings_model_data data;
    data.usage_data_tracking_enabled = true;
    settings.setModelData(data);
    models::fluxplay_engine_model_data engines;
    // Choosing the arpeggiator turns noteRepeatSelected to false, and root note e becomes the text
    // "E", hence "on board false E".
    engines.arpeggiator_model.mode = models::arpeggiator_mode::arpeggiator;
    engines.scale_model.root_note = models::root_note::e;
    engines.midi_configuration.tempo = 97.5F;
    fluxplay.setModelData(engines);
    // The tempo model is not fed by the Fluxplay model and needs its own call with the same data;
    // 97.5 becomes "97.50", here without a unit.
    tempo.setMidiClockTempo(engines);
    EXPECT_EQ(object->property("tab").toString(), "4 Yes");
    EXPECT_EQ(object->property("engines").toString(), "on board false E");
    EXPECT_EQ(object->property("bpm").toString(), "97.50");

    // Moving the focus to the external engine must switch the nested bindings as well. No engine
    // data is set again, yet "false E" gives way to true and an empty root note, so the values now
    // come from the external side. The expected text keeps the blank in front of the empty note.
    models::global_play_assist_data source;
    source.active_focus = models::play_assist_focus::external;
    fluxplay.setExternalAvailable(source);
    EXPECT_EQ(object->property("engines").toString(), "external true ");
}

// The counterpart of the earlier creation test for the types of these three pages.
TEST_F(TarnCoreQml, NoPageOfTheSettingsFluxplayOrTempoCanBeCreatedFromQml)
{
    for (const char* type :
         {"ArpModel", "ArpEngineModel", "OnboardArpEngineModel", "ExternalArpEngineModel",
          "FluxplayFloatRangeErpValue", "FluxplayNoteRangeErpValue", "ScaleMode", "ScaleEngineModel",
          "OnBoardScaleEngineModel", "ExternalScaleEngineModel", "FluxplayModel", "TempoConfigModel",
          "SettingsModel", "KeybedSettingsModel", "HardwareSettingsModel", "GeneralSettingsModel",
          "DeviceInfoErpValueModel", "LicenseModel", "AccessMidiTemplateModel", "UsageDataModel"}) {
        const auto object = create(QByteArray("import TarnCore 1.0\n") + type + " {}\n");
        EXPECT_EQ(object, nullptr) << type;
        EXPECT_NE(error.find("created from c++"), std::string::npos) << type << ": " << error;
    }
}

// The delegate reads the roles character and focus of the keyboard model. focusedCells joins every
// focused cell with commas, so comparing it with one letter also proves that no second cell has
// kept the focus.
constexpr const char* text_entry = R"(
import QtQuick
import TarnCore 1.0

Item {
    required property JoycoderKeyboardViewModel keyboard
    required property TextInputViewModel textInput
    readonly property string typed: textInput.context + ": " + textInput.input + " " + textInput.saveButtonActive
    readonly property int cells: cellRepeater.count

    Repeater {
        id: cellRepeater
        model: keyboard
        delegate: Item {
            readonly property string text: model.character
            readonly property bool focused: model.focus
        }
    }

    function focusedCells() {
        var texts = []
        for (var i = 0; i < cellRepeater.count; ++i) {
            if (cellRepeater.itemAt(i).focused)
                texts.push(cellRepeater.itemAt(i).text)
        }
        return texts.join(",")
    }
}
)";

TEST_F(TarnCoreQml, DelegatesFollowTheTextKeyboardAndTheTextInput)
{
    JoycoderKeyboardViewModel keyboard;
    TextInputViewModel textInput;
    const auto object = create(text_entry, {{"keyboard", QVariant::fromValue(&keyboard)},
                                            {"textInput", QVariant::fromValue(&textInput)}});
    ASSERT_NE(object, nullptr) << error;
    EXPECT_EQ(object->property("cells").toInt(), 0);

    // Asks the QML function afresh at each call, so the result reflects the delegates as they
    // stand now.
    const auto focused = [&object] {
        QVariant texts;
        QMetaObject::invokeMethod(object.get(), "focusedCells", Q_RETURN_ARG(QVariant, texts));
        return texts.toString();
    };
    // Six keys make six delegates and the focus starts on the first. Counting from zero, index 4
    // used below is the small b: A, B, C, a, b.
    keyboard.setKeys({U'A', U'B', U'C', U'a', U'b', U'c'}, 3);
    EXPECT_EQ(object->property("cells").toInt(), 6);
    EXPECT_EQ(focused(), "A");
    keyboard.setFocus(4);
    EXPECT_EQ(focused(), "b");

    textInput.setContext("Name");
    textInput.setInput("Lead");
    textInput.setSaveState(3, true);
    EXPECT_EQ(object->property("typed").toString(), "Name: Lead true");
}

// MidiTemplateBrowser is the QML name of the class MidiTemplateBrowserModel. The delegate receives
// the row's object through the role midiTemplate and appends a star when it is selected.
constexpr const char* template_list = R"(
import QtQuick
import TarnCore 1.0

Item {
    required property MidiTemplateBrowser browser
    readonly property string highlighted: browser.midiTemplates.selectedTemplateName
    readonly property int active: browser.midiTemplates.activeIndex
    readonly property bool exporting: browser.exportMode

    Repeater {
        id: rows
        model: browser.midiTemplates
        delegate: Item {
            required property MidiTemplateItem midiTemplate
            readonly property string text: midiTemplate.name + (midiTemplate.selected ? "*" : "")
        }
    }

    function names() {
        var texts = []
        for (var i = 0; i < rows.count; ++i)
            texts.push(rows.itemAt(i).text)
        return texts.join(",")
    }
}
)";

TEST_F(TarnCoreQml, DelegatesFollowTheTemplateList)
{
    MidiTemplateBrowserModel browser;
    const auto object = create(template_list, {{"browser", QVariant::fromValue(&browser)}});
    ASSERT_NE(object, nullptr) << error;
    const auto names = [&object] {
        QVariant texts;
        QMetaObject::invokeMethod(object.get(), "names", Q_RETURN_ARG(QVariant, texts));
        return texts.toString();
    };
    // Without rows the joined text is empty, so the names seen later come from the list set below.
    EXPECT_EQ(names(), "");

    pmx::settings::settings_model_data settings;
    for (const char* name : {"Default", "Bass", "Lead"}) {
        settings.midi_templates.emplace_back().template_name = name;
    }
    // The active template is given by its name, and the model turns it into a row: "Lead" is
    // third, so the index is 2.
    settings.active_midi_template = "Lead";
    browser.setTemplateList(settings);
    EXPECT_EQ(names(), "Default,Bass,Lead");
    EXPECT_EQ(object->property("active").toInt(), 2);

    midi_templates_view_state_model state;
    // The selected and the marked index both point at row 1, so the star and the highlighted name
    // fall on "Bass".
    state.selected_template = 1;
    state.export_mode = true;
    state.marked_templates = {1};
    browser.setViewState(state);
    EXPECT_EQ(names(), "Default,Bass*,Lead");
    EXPECT_EQ(object->property("highlighted").toString(), "Bass");
    EXPECT_TRUE(object->property("exporting").toBool());

    // Replacing the list must not lose the view state: the renamed row still has its star although
    // setViewState is not called again.
    settings.midi_templates[1].template_name = "Pad";
    browser.setTemplateList(settings);
    EXPECT_EQ(names(), "Default,Pad*,Lead");
}

// Rows of 10 in a height of 400 show 40 at a time, and cacheBuffer 0 keeps the list from building
// delegates beyond the visible part. layOut makes forceLayout callable from C++; textAt gives an
// empty text for a row without a delegate.
constexpr const char* sound_list = R"(
import QtQuick
ListView {
    property QtObject sounds
    width: 100
    height: 400
    cacheBuffer: 0
    model: sounds
    delegate: Text {
        required property QtObject sound
        height: 10
        text: sound.name
    }
    function layOut() { forceLayout() }
    function textAt(row) { const item = itemAtIndex(row); return item ? item.text : "" }
}
)";

// A list of sounds as the browser page shows it: results only for the rows
// shown, the cache grown past its 32 results only while every result is held
// by a delegate, and the results of delegates scrolled away used again.
TEST_F(TarnCoreQml, AListOfSoundsHoldsTheResultsItShowsAndTheCacheRecyclesThoseLetGo)
{
    SoundModel sounds;
    // A thousand rows are far more than the cache should ever hold, and each name carries its row
    // number so that a wrongly reused result shows.
    std::vector<models::device_sound_item> items(1000);
    for (std::size_t row = 0; row < items.size(); ++row) {
        items[row].name = "Sound " + std::to_string(row);
    }
    sounds.setSounds(items, std::nullopt);
    const auto view = create(sound_list, {{"sounds", QVariant::fromValue(&sounds)}});
    ASSERT_NE(view, nullptr) << error;
    // Row 500 starts at 5000, as rows are 10 high. The layout is forced because the list sits in
    // no window that would update it. Released delegates wait for deferred deletion, which must be
    // delivered by hand without an event loop; until then they would go on holding their results.
    const auto scroll_to = [&](int row) {
        view->setProperty("contentY", row * 10);
        QMetaObject::invokeMethod(view.get(), "layOut");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto text_at = [&](int row) {
        QVariant text;
        QMetaObject::invokeMethod(view.get(), "textAt", Q_RETURN_ARG(QVariant, text), Q_ARG(QVariant, row));
        return text.toString();
    };
    // Forty rows and the edge of the next shown, every result held.
    scroll_to(0);
    // Rows 0 to 39 fill the height and row 40 begins exactly at its lower edge, which makes 41.
    // All are held, so nothing could be reused and the capacity had to grow from 32 to the same
    // number.
    EXPECT_EQ(sounds.cache().count(), 41);
    EXPECT_EQ(sounds.cache().capacity(), 41);
    // The list builds the rows it scrolls to before it lets go of those it
    // leaves: for a moment both pages are held.
    scroll_to(500);
    scroll_to(800);
    const int settled = sounds.cache().capacity();
    // Two pages of 41 are 82; the bound of 84 leaves room for one more edge row on each page.
    EXPECT_LE(settled, 84);
    // The jumps go back and forth and no target overlaps the page before it, so the whole page is
    // replaced each time. An unchanged capacity then means that released results were reused, and
    // the text check that they were filled with the new row's name. Row 950 ends at 9900 and stays
    // within the 10000 of the content.
    for (int row : {100, 950, 300, 700}) {
        scroll_to(row);
        EXPECT_EQ(text_at(row), QString::fromStdString("Sound " + std::to_string(row)));
        EXPECT_EQ(sounds.cache().capacity(), settled) << row;
    }
}

// Uses the names known to QML, so the template browser is listed without the ending of its class
// name.
TEST_F(TarnCoreQml, NoTextEntryOrTemplatePageCanBeCreatedFromQml)
{
    for (const char* type : {"TextInputViewModel", "JoycoderKeyboardViewModel", "MidiTemplateItem",
                             "MidiTemplateListModel", "MidiTemplateBrowser", "MidiTemplateGeneralSettingsModel",
                             "TouchstripWheelsSettingsModel", "PedalsSettingsModel", "MidiTemplateEditorModel",
                             "ButtonsAndKnobsSettingsModel", "ButtonsAndKnobsSelector", "KeyzonesSettingsModel",
                             "KeyzoneAssignment"}) {
        const auto object = create(QByteArray("import TarnCore 1.0\n") + type + " {}\n");
        EXPECT_EQ(object, nullptr) << type;
        EXPECT_NE(error.find("created from c++"), std::string::npos) << type << ": " << error;
    }
}

}  // namespace
}  // namespace vq::odr::renderer
