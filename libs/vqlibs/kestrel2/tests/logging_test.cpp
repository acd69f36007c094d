#include "kestrel2/logging.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

namespace VQ::Kestrel2 {
namespace {

class TraceLogging : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedCategories = Logging::allowedCategories;
        Logging::allowedCategories.clear();
        Logging::setDestinationStream(&m_out);
    }
    void TearDown() override
    {
        Logging::setDestinationStream(&std::cerr);
        Logging::setReportLevel(Logging::error);
        Logging::allowedCategories = m_savedCategories;
    }

    std::ostringstream m_out;

private:
    boost::container::flat_set<std::string, std::less<>> m_savedCategories;
};

TEST_F(TraceLogging, TheInitialLevelWritesErrorsOnly)
{
    KESTREL2_TRACE(Logging::error, "%s: libusb_open failed (%d)\n\n", "USBDevice", -4);
    KESTREL2_TRACE(Logging::info, "%s: chatty\n", "USBDevice");
    Logging::initAllowedCategories();
    KESTREL2_TRACE_CATEGORY(Logging::info, "USBDevice", "%s: still chatty\n", "USBDevice");
    EXPECT_EQ(m_out.str(), "USBDevice: libusb_open failed (-4)\n\n");
}

TEST_F(TraceLogging, GatedMessagesNeedTheirCategory)
{
    Logging::setReportLevel(Logging::info);
    Logging::initAllowedCategories();
    KESTREL2_TRACE_CATEGORY(Logging::info, "USBDevice", "%s: open\n", "USBDevice");
    KESTREL2_TRACE_CATEGORY(Logging::info, "Button.Event", "%s: pressed\n", "Button.Event");
    Logging::allowedCategories.insert("Button.Event");
    KESTREL2_TRACE_CATEGORY(Logging::info, "Button.Event", "%s: released\n", "Button.Event");
    KESTREL2_TRACE_CATEGORY(Logging::info, "USBDev", "%s: prefix only\n", "USBDev");
    EXPECT_EQ(m_out.str(), "USBDevice: open\nButton.Event: released\n");
}

TEST_F(TraceLogging, SilentAndLevelsAboveItWriteNothing)
{
    Logging::setReportLevel(static_cast<Logging::Level>(7));
    EXPECT_EQ(Logging::detail::__reportLevelAsUInt, static_cast<unsigned>(Logging::silent));
    KESTREL2_TRACE(Logging::fault, "%s: fault\n", "Debug");
    Logging::detail::__trace__msg(Logging::fault, "%s: direct\n", "Debug");
    EXPECT_EQ(m_out.str(), "");
}

TEST_F(TraceLogging, LongMessagesAreCutTo1023Characters)
{
    const std::string message(2000, 'm');
    KESTREL2_TRACE(Logging::error, "%s", message.c_str());
    EXPECT_EQ(m_out.str(), message.substr(0, 1023));
}

TEST_F(TraceLogging, ANullDestinationDropsEverything)
{
    Logging::setDestinationStream(nullptr);
    KESTREL2_TRACE(Logging::error, "%s: lost\n", "HIDDevice");
    EXPECT_EQ(m_out.str(), "");
}

TEST_F(TraceLogging, BuiltInCategoriesAreKeptOnce)
{
    Logging::allowedCategories.insert("IPC");
    Logging::initAllowedCategories();
    Logging::initAllowedCategories();
    EXPECT_EQ(Logging::allowedCategories.size(), 10U);
    EXPECT_TRUE(std::is_sorted(Logging::allowedCategories.begin(), Logging::allowedCategories.end()));
    EXPECT_TRUE(Logging::isCategoryAllowed("VQUCDevice"));
}

TEST_F(TraceLogging, SuppressedMessagesAreNotFormatted)
{
    int evaluated = 0;
    const auto argument = [&] {
        ++evaluated;
        return "x";
    };
    KESTREL2_TRACE(Logging::info, "%s\n", argument());
    KESTREL2_TRACE_CATEGORY(Logging::error, "Nobody", "%s\n", argument());
    EXPECT_EQ(evaluated, 0);
}

}  // namespace
}  // namespace VQ::Kestrel2
