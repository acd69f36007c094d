/*
 * Drives a real DeviceDisplayModel with all its view models and checks what can be seen from
 * outside: how often a page change is announced, which row and dialog the global view state shows,
 * and in what order the models are destroyed. Most tests set a page or emit a page model's signal
 * by hand and then compare pointers. As the connections are direct, results can be checked right
 * after each call without running an event loop.
 */
#include "qml/screen/device_display_model.hpp"

#include <QSignalSpy>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;

// Each test gets a fresh model, which matters because the factory test page cannot be left again.
class DisplayModel : public ::testing::Test {
protected:
    GlobalViewStateViewModel& state() { return *model->globalViewState(); }

    // An optional, so that a test can destroy the model midway with reset(); built in place
    // because the model cannot be copied. "K61" and "serial" are read back by tests below.
    std::optional<DeviceDisplayModel> model{std::in_place,
                                            std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "serial")};
};

TEST_F(DisplayModel, EverySetEmitsUntilTheFactoryTestPageWhichStaysForGood)
{
    QSignalSpy changed(&*model, &DeviceDisplayModel::activePageChanged);
    EXPECT_EQ(model->activePage(), Pages::undefined);
    // Reads through the meta-object, the way QML does.
    EXPECT_EQ(model->property("activePage").toInt(), 0);

    model->setActivePage(Pages::settings);
    model->setActivePage(Pages::settings);
    // Both calls count although the second changes nothing.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(model->property("activePage").toInt(), Pages::settings);

    model->setActivePage(40);  // outside the pages: stored and announced
    EXPECT_EQ(model->activePage(), 40);
    EXPECT_EQ(changed.count(), 3);

    model->setActivePage(DeviceDisplayModel::factoryTestPage);
    model->setActivePage(Pages::mixer);
    model->setActivePage(DeviceDisplayModel::factoryTestPage);
    // Of the last three calls only the first emits: 3 + 1 = 4. The one for the mixer and the
    // repeated one are ignored.
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(model->activePage(), 0xFFFFFF);
}

TEST_F(DisplayModel, TheGlobalStateShowsTheActivePagesRowAndDialogAndNothingForAPageWithoutModel)
{
    // Taken while the page is still undefined: what the global view state shows of its own accord,
    // and returns to when a page supplies nothing.
    Dialog* ownDialog = state().dialog();
    ButtonViewModel* ownRow = state().buttonViewModel();
    model->setActivePage(Pages::notification);
    EXPECT_EQ(state().dialog(), model->notifications()->dialog());

    model->setActivePage(Pages::parameter);
    EXPECT_EQ(state().buttonViewModel(), model->parameterPageModel()->pageButtons()->defaultState());
    // The parameter page supplies no dialog here, so the notification page's dialog gives way to
    // the state's own.
    EXPECT_EQ(state().dialog(), ownDialog);

    // The same page again: the global state has nothing to announce.
    QSignalSpy rowChanged(&state(), &GlobalViewStateViewModel::buttonViewModelChanged);
    QSignalSpy dialogChanged(&state(), &GlobalViewStateViewModel::dialogChanged);
    // followActivePage runs again and hands over the same row and dialog, which must not be
    // announced as changes.
    model->setActivePage(Pages::parameter);
    EXPECT_EQ(rowChanged.count(), 0);
    EXPECT_EQ(dialogChanged.count(), 0);

    // Four numbers without a model; 13 lies just past text_input, which is 12. The factory test
    // page has to come last, since the parameter page could not be shown again after it.
    for (const int page : {int(Pages::welcome), int(Pages::undefined), 13, int(Pages::factorytest)}) {
        // Each round starts from a page with a row, so that finding ownRow afterwards shows that
        // the switch removed it.
        model->setActivePage(Pages::parameter);
        model->setActivePage(page);
        EXPECT_EQ(state().buttonViewModel(), ownRow) << page;
        EXPECT_EQ(state().dialog(), ownDialog) << page;
    }
}

TEST_F(DisplayModel, OnlyTheActivePagesModelMovesTheGlobalState)
{
    model->setActivePage(Pages::parameter);
    ButtonViewModel* pageRow = state().buttonViewModel();
    // Clears the row and dialog without the display model noticing, so that a later match can only
    // come from a new pull.
    state().setPageButtonViewModel(nullptr);
    state().setPageDialog(nullptr);

    // The browser is not shown. Were it still connected, the update would read the page shown and
    // bring pageRow back.
    emit model->browserModel()->buttonRowModelChanged();
    EXPECT_NE(state().buttonViewModel(), pageRow);
    emit model->parameterPageModel()->buttonRowModelChanged();
    EXPECT_EQ(state().buttonViewModel(), pageRow);

    model->setActivePage(Pages::notification);
    state().setPageDialog(nullptr);
    // The parameter page has been left. A connection kept from it would pull the notification
    // page's dialog, which the next check rules out.
    emit model->parameterPageModel()->dialogChanged();
    EXPECT_NE(state().dialog(), model->notifications()->dialog());
    emit model->notifications()->dialogChanged();
    EXPECT_EQ(state().dialog(), model->notifications()->dialog());

    // Left for a page without a model: no page's announcement reaches it.
    model->setActivePage(Pages::welcome);
    emit model->notifications()->dialogChanged();
    emit model->parameterPageModel()->buttonRowModelChanged();
    EXPECT_NE(state().dialog(), model->notifications()->dialog());
    EXPECT_NE(state().buttonViewModel(), pageRow);
}

TEST_F(DisplayModel, TheMixersChannelsMutedBySoloFlashOnlyOnItsPage)
{
    MixerModel& mixer = *model->mixerModel();
    mixer.setChannelType(0, MixerChannel::Audio);
    mixer.setChannelMuteBySolo(0, true, true);
    // The constructor starts the mixer as not shown, so the channel does not flash even though no
    // page has been set.
    EXPECT_FALSE(mixer.flashing());
    model->setActivePage(Pages::mixer);
    EXPECT_TRUE(mixer.flashing());
    model->setActivePage(Pages::browser);
    EXPECT_FALSE(mixer.flashing());
}

TEST_F(DisplayModel, OwnsDistinctViewModelsWithoutParentAndDestroysThemInReverseOrder)
{
    // Listed in the order of the members of Private; a model added there belongs in the same place
    // here. The device information is left out because it is shared rather than owned alone.
    const std::vector<std::pair<std::string, QObject*>> models{
        {"pluginChain", model->pluginChain()},
        {"mixer", model->mixerModel()},
        {"browser", model->browserModel()},
        {"parameter", model->parameterPageModel()},
        {"midi", model->midiModel()},
        {"settings", model->settings()},
        {"notifications", model->notifications()},
        {"globalViewState", model->globalViewState()},
        {"factorytest", model->factorytest()},
        {"instance", model->instanceClientState()},
        {"fluxplay", model->fluxplayModel()},
        {"tempo", model->tempoConfigModel()},
        {"textInput", model->textInput()},
        {"keyboard", model->keyboard()},
        {"midiTemplateBrowser", model->midiTemplateBrowser()},
        {"midiTemplateEditor", model->midiTemplateEditor()},
    };
    std::set<QObject*> distinct;
    std::vector<std::string> destroyed;
    for (const auto& [name, object] : models) {
        ASSERT_NE(object, nullptr) << name;
        // The models are members of Private; a QObject parent would try to delete them as well.
        EXPECT_EQ(object->parent(), nullptr) << name;
        distinct.insert(object);
        // The name is copied into the handler; destroyed is emitted while the object is being torn
        // down, so the list records the order of destruction.
        QObject::connect(object, &QObject::destroyed, [&destroyed, name = name] { destroyed.push_back(name); });
    }
    // A set drops duplicates, so equal sizes prove that no two accessors return the same object.
    EXPECT_EQ(distinct.size(), models.size());
    EXPECT_EQ(model->deviceInformation()->hardwareSerial(), "serial");

    model.reset();
    std::vector<std::string> reverse;
    // Only the names are used from here on, since the pointers in models no longer point to live
    // objects.
    for (auto it = models.rbegin(); it != models.rend(); ++it) {
        reverse.push_back(it->first);
    }
    EXPECT_EQ(destroyed, reverse);
}

TEST_F(DisplayModel, TheChainPagesFollowTheChainsItOwns)
{
    PluginChainModel* chain = model->pluginChain();
    QSignalSpy name(model->mixerModel(), &MixerModel::selectedTrackPluginNameChanged);
    // Two plug-ins, with 1 as the second argument: the mixer then reports the second name, "Comp".
    chain->setDawPluginChain({{"EQ", 0, 0, 0, 2, 0}, {"Comp", 0, 0, 0, 2, 0}}, 1, true, 0);
    EXPECT_GE(name.count(), 1);
    EXPECT_EQ(model->mixerModel()->selectedTrackPluginName(), "Comp");
    // Comparing with a row of the same chain object shows that the parameter pages were built on
    // this chain and not on another.
    EXPECT_EQ(model->parameterPageModel()->pageButtons()->defaultState(), chain->hostChainRow());
    // The settings received the fixture's device information through the constructor, hence "K61".
    EXPECT_EQ(model->settings()->generalSettingsModel()->currentHardwareParam()->valueString(), "K61");
}

}  // namespace
}  // namespace vq::odr::renderer
