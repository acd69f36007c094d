#include "qml/screen/device_display_model.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace vq::odr::renderer {
namespace {

TEST(DeviceDisplayModelPage, EverySetEmitsUntilTheFactoryTestPageWhichStays)
{
    DeviceDisplayModel model(std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "serial"));
    QSignalSpy changed(&model, &DeviceDisplayModel::activePageChanged);
    EXPECT_EQ(model.activePage(), 0);
    EXPECT_EQ(model.property("activePage").toInt(), 0);

    model.setActivePage(5);
    model.setActivePage(5);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(model.property("activePage").toInt(), 5);

    model.setActivePage(DeviceDisplayModel::factoryTestPage);
    model.setActivePage(1);
    model.setActivePage(DeviceDisplayModel::factoryTestPage);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(model.activePage(), DeviceDisplayModel::factoryTestPage);
}

TEST(DeviceDisplayModelPage, OwnsTheGlobalViewStateForQml)
{
    DeviceDisplayModel model(std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "serial"));
    ASSERT_NE(model.globalViewState(), nullptr);
    EXPECT_EQ(model.globalViewState()->parent(), &model);
    EXPECT_EQ(model.property("globalViewState").value<GlobalViewStateViewModel*>(), model.globalViewState());
}

TEST(DeviceDisplayModelPage, OwnsTheInstanceStateForQml)
{
    DeviceDisplayModel model(std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "serial"));
    ASSERT_NE(model.instanceClientState(), nullptr);
    EXPECT_EQ(model.instanceClientState()->parent(), &model);
    EXPECT_EQ(model.property("instanceClientState").value<InstanceClientStateModel*>(), model.instanceClientState());
}

TEST(DeviceDisplayModelPage, OwnsTheMixerPageForQml)
{
    DeviceDisplayModel model(std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "serial"));
    ASSERT_NE(model.mixerModel(), nullptr);
    EXPECT_EQ(model.mixerModel()->parent(), &model);
    EXPECT_EQ(model.property("mixerModel").value<MixerModel*>(), model.mixerModel());
}

TEST(DeviceDisplayModelPage, TheMixerNamesThePluginSelectedInTheChainsItOwns)
{
    DeviceDisplayModel model(std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "serial"));
    PluginChainModel* chain = model.pluginChain();
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->parent(), &model);
    EXPECT_EQ(model.property("pluginChain").value<PluginChainModel*>(), chain);

    QSignalSpy name(model.mixerModel(), &MixerModel::selectedTrackPluginNameChanged);
    chain->setDawPluginChain({{"EQ", 0, 0, 0, 2, 0}, {"Comp", 0, 0, 0, 2, 0}}, 1, true, 0);
    EXPECT_GE(name.count(), 1);
    EXPECT_EQ(model.mixerModel()->selectedTrackPluginName(), "Comp");
}

TEST(DeviceDisplayModelPage, OwnsTheParameterPageShowingTheChainsRows)
{
    DeviceDisplayModel model(std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "serial"));
    VTSParameterPageModel* page = model.parameterPageModel();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parent(), &model);
    EXPECT_EQ(model.property("parameterPageModel").value<VTSParameterPageModel*>(), page);
    EXPECT_EQ(page->pageButtons()->defaultState(), model.pluginChain()->hostChainRow());
}

TEST(DeviceDisplayModelPage, OwnsTheBrowserPageForQml)
{
    DeviceDisplayModel model(std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "serial"));
    ASSERT_NE(model.browserModel(), nullptr);
    EXPECT_EQ(model.browserModel()->parent(), &model);
    EXPECT_EQ(model.property("browserModel").value<BrowserModel*>(), model.browserModel());
}

TEST(DeviceDisplayModelPage, OwnsTheStandaloneMidiPageForQml)
{
    DeviceDisplayModel model(std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "serial"));
    ASSERT_NE(model.midiModel(), nullptr);
    EXPECT_EQ(model.midiModel()->parent(), &model);
    EXPECT_EQ(model.property("midiModel").value<StandaloneMIDIViewModel*>(), model.midiModel());
}

TEST(DeviceDisplayModelPage, OwnsTheSettingsPageForQml)
{
    DeviceDisplayModel model(std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "serial"));
    ASSERT_NE(model.settings(), nullptr);
    EXPECT_EQ(model.settings()->parent(), &model);
    EXPECT_EQ(model.property("settings").value<SettingsModel*>(), model.settings());
    EXPECT_EQ(model.settings()->generalSettingsModel()->currentHardwareParam()->valueString(), "K61");
}

TEST(DeviceDisplayModelPage, OwnsTheFluxplayPageForQml)
{
    DeviceDisplayModel model(std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "serial"));
    ASSERT_NE(model.fluxplayModel(), nullptr);
    EXPECT_EQ(model.fluxplayModel()->parent(), &model);
    EXPECT_EQ(model.property("fluxplayModel").value<FluxplayModel*>(), model.fluxplayModel());
}

TEST(DeviceDisplayModelPage, OwnsTheTempoPageForQml)
{
    DeviceDisplayModel model(std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "serial"));
    ASSERT_NE(model.tempoConfigModel(), nullptr);
    EXPECT_EQ(model.tempoConfigModel()->parent(), &model);
    EXPECT_EQ(model.property("tempoConfigModel").value<TempoConfigModel*>(), model.tempoConfigModel());
}

TEST(DeviceDisplayModelPage, OwnsTheTextInputPageAndTheTextKeyboardForQml)
{
    DeviceDisplayModel model(std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "serial"));
    ASSERT_NE(model.textInputModel(), nullptr);
    EXPECT_EQ(model.textInputModel()->parent(), &model);
    EXPECT_EQ(model.property("textInputModel").value<TextInputViewModel*>(), model.textInputModel());
    EXPECT_EQ(model.keyboard()->parent(), nullptr);
    EXPECT_EQ(model.property("keyboard").value<JoycoderKeyboardViewModel*>(), model.keyboard());
}

TEST(DeviceDisplayModelPage, OwnsTheMidiTemplateBrowserForQml)
{
    DeviceDisplayModel model(std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "serial"));
    EXPECT_EQ(model.midiTemplateBrowser()->parent(), nullptr);
    EXPECT_EQ(model.property("midiTemplateBrowser").value<MidiTemplateBrowserModel*>(), model.midiTemplateBrowser());
}

}  // namespace
}  // namespace vq::odr::renderer
