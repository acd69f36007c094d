/*
 * Checks that the model shows its construction texts through the Qt property system, splits the
 * serial without dropping parts, and signals as its two setters promise.
 */
#include "viewmodels/device_info/device_info_model.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

TEST(DeviceInfoModel, ShowsItsTextsAndSplitsTheSerialKeepingEmptyParts)
{
    DeviceInfoModel model("v2.0.7", "3.1.0", "???", "Tamsor K61 MK3", "AB--CD-");
    EXPECT_EQ(model.property("softwareVersion").toString(), "v2.0.7");
    EXPECT_EQ(model.property("osVersion").toString(), "3.1.0");
    EXPECT_EQ(model.property("firmwareVersion").toString(), "???");
    EXPECT_EQ(model.property("hardwareModel").toString(), "Tamsor K61 MK3");
    EXPECT_EQ(model.property("hardwareSerial").toString(), "AB--CD-");
    // The double dash and the trailing dash each yield an empty part, so four parts come out of
    // two texts.
    EXPECT_EQ(model.hardwareSerialComponents(), (QStringList{"AB", "", "CD", ""}));
    EXPECT_TRUE(model.agentVersion().isEmpty());
    EXPECT_FALSE(model.isUSBHostConnected());
}

TEST(DeviceInfoModel, AgentVersionAlwaysNotifiesHostStateOnlyOnChange)
{
    DeviceInfoModel model("", "", "", "", "");
    QSignalSpy agent(&model, &DeviceInfoModel::agentVersionChanged);
    QSignalSpy host(&model, &DeviceInfoModel::isUSBHostConnectedChanged);

    model.setAgentVersion("1.2.3");
    model.setAgentVersion("1.2.3");
    model.setUSBHostConnected(true);
    model.setUSBHostConnected(true);
    model.setUSBHostConnected(false);

    // Two equal versions still give two signals, while the host's true, true, false gives two
    // because the repeated true is dropped.
    EXPECT_EQ(agent.count(), 2);
    EXPECT_EQ(model.agentVersion(), "1.2.3");
    EXPECT_EQ(host.count(), 2);
}

}  // namespace
}  // namespace vq::odr::renderer
