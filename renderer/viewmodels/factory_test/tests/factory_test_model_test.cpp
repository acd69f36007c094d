#include "viewmodels/factory_test/factory_test_model.hpp"

#include "app/testing/waiting.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "vqcore/board_root.hpp"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>

namespace vq::odr::renderer {
namespace {

class FactoryTest : public os::testing::board_test {
protected:
    bool waitForTheRun()
    {
        return testing::process_events_until([&] { return !model.selfTestRunning(); });
    }

    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    vq::testing::log_capture log;
    FactoryTestModel model;
    QSignalSpy changed{&model, &FactoryTestModel::changed};
};

TEST_F(FactoryTest, TheColourIsOpaqueAndAlwaysAnnounced)
{
    model.setColor(255, 255, 255);
    model.setColor(255, 255, 255);
    EXPECT_EQ(changed.count(), 2);
    const QRgba64 white = model.color().rgba64();
    EXPECT_EQ(white.red(), 65535);
    EXPECT_EQ(white.green(), 65535);
    EXPECT_EQ(white.blue(), 65535);
    EXPECT_EQ(white.alpha(), 65535);
    // From QML only a change is announced.
    model.setProperty("color", QColor(255, 255, 255));
    model.setProperty("selfTestExitCode", 0);
    EXPECT_EQ(changed.count(), 2);
    model.setProperty("selfTestResult", QStringLiteral("x"));
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(FactoryTest, TheSelfTestRunsOffTheGuiThreadAndItsExitCodeChoosesTheColour)
{
    board().script_output("vq-pmx-mk3-self-tests", "keybed ok\nleds failed\n");
    board().script_exit_codes("vq-pmx-mk3-self-tests", {3, 0});
    model.runSelfTest();
    // Returns at once; a second request while it runs is refused.
    model.runSelfTest();
    EXPECT_EQ(changed.count(), 0);
    ASSERT_TRUE(waitForTheRun());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.color(), QColor(255, 0, 0));
    EXPECT_EQ(model.selfTestResult(), QStringLiteral("keybed ok\nleds failed\n"));
    EXPECT_EQ(model.selfTestExitCode(), 3);
    EXPECT_TRUE(log.contains("the self-test runs already"));
    EXPECT_EQ(board().fake_program_calls().size(), 1u);

    model.runSelfTest();
    ASSERT_TRUE(waitForTheRun());
    EXPECT_EQ(model.color(), QColor(0, 255, 0));
    EXPECT_EQ(model.selfTestExitCode(), 0);
}

TEST_F(FactoryTest, AProgramThatCannotStartChangesNothing)
{
    // A missing program: the start fails.
    std::filesystem::remove(os::board_path(FactoryTestModel::self_test_program));
    model.runSelfTest();
    EXPECT_FALSE(model.selfTestRunning());
    EXPECT_TRUE(log.contains("could not be started"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(model.color().isValid());
}

}  // namespace
}  // namespace vq::odr::renderer
