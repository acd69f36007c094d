#include "display/observers/plugin_chain_observer.hpp"
#include "display/observers/testing/recording_display_controller.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace vq::odr::renderer {
namespace {

class PluginChainObserver : public ::testing::Test {
protected:
    PluginChainObserver() { model.set_observer(observer); }

    void set_chain(std::initializer_list<const char*> names, std::int32_t current)
    {
        model.data().plugins.clear();
        for (const char* name : names) {
            models::plugin_chain_entry entry;
            entry.name = name;
            entry.can_remove = true;
            model.data().plugins.push_back(entry);
        }
        model.data().current_plugin_index = current;
    }

    testing::qt_application app;
    std::shared_ptr<testing::recording_display_controller> controller =
        std::make_shared<testing::recording_display_controller>();
    PluginChainModel& chain = *controller->model.pluginChain();
    std::shared_ptr<DeviceDisplayPluginChainModelObserver> observer =
        std::make_shared<DeviceDisplayPluginChainModelObserver>(controller);
    models::plugin_chain_model model;
};

TEST_F(PluginChainObserver, EachNotificationIsOneJob)
{
    set_chain({"Synth", "Delay"}, 1);
    model.notify_model_changed();
    EXPECT_EQ(controller->updates, 1);
    EXPECT_EQ(chain.currentPluginButton()->text(), "Delay");
    EXPECT_TRUE(chain.removeButton()->enabled());

    model.data().current_plugin_index = 5;
    model.notify_current_plugin_index_changed();
    EXPECT_EQ(controller->updates, 2);
    EXPECT_EQ(chain.currentPluginButton()->text(), "No Instrument Loaded");
    EXPECT_FALSE(chain.removeButton()->enabled());
}

}  // namespace
}  // namespace vq::odr::renderer
