#include "hidtool/test_hid_device.hpp"

#include <array>
#include <chrono>
#include <thread>

namespace hidtool {

namespace {

using namespace std::chrono_literals;
using VQ::Kestrel2::HIDReport;

constexpr std::uint8_t kFirstInputReport = 0x01;
constexpr std::uint8_t kControlReport = 0xF0;
constexpr std::uint8_t kFirstDisplayReport = 0xF8;
constexpr std::uint8_t kFirstLEDReport = 0x80;
constexpr std::uint8_t kUnsupportedReport = 0x99;
constexpr std::uint8_t kFirstUserDataPage = 0xD0;
constexpr std::uint8_t kFactoryPage = 0xD8;
constexpr std::uint32_t kPageSize = 32;
// Device-table flag: the product stores user data.
constexpr std::uint8_t kUserDataFlag = 0x10;

struct LEDColour {
    std::uint8_t index;
    char const* name;
};

// The colours of the animation, in order (black and grey are not shown).
constexpr std::array<LEDColour, 17> kAnimatedColours{{
    {1, "red"},     {2, "orange"}, {3, "light orange"}, {4, "warm yellow"}, {5, "yellow"},   {6, "lime"},
    {7, "green"},   {8, "mint"},   {9, "cyan"},         {10, "turquoise"},  {11, "blue"},    {12, "plum"},
    {13, "violet"}, {14, "purple"}, {15, "magenta"},    {16, "fuchsia"},    {31, "white"},
}};
constexpr unsigned kStepsPerColour = 4;

}  // namespace

void TestHIDDevice::runBasicTest()
{
    if (!entry_) {
        out_ << "No basic tests for this device!" << std::endl;
        return;
    }
    out_ << "Starting basic tests..." << std::endl;
    readInputReports();
    if (layout_.find('F', kControlReport)) {
        out_ << "  +++Getting control feature report+++" << std::endl;
        HIDReport report(getReportSize(kControlReport), kControlReport);
        getAndPrintFeatureReport(report);
    }
    if (layout_.find('F', kFirstDisplayReport)) {
        out_ << "  +++Getting display feature reports+++" << std::endl;
        readFeatureReports(kFirstDisplayReport);
    }
    if (layout_.find('O', kFirstLEDReport)) {
        const unsigned levels = entry_->attributeMask;  // the LED level count
        if (levels > 0)
            rampLEDLevels(levels);
        else
            animateLEDs();
    }
    out_ << std::endl << "  +++Verifying that unsupported reports are stalled+++" << std::endl;
    HIDReport unsupported(kPageSize, kUnsupportedReport);
    if (hidDevice_.getFeatureReport(unsupported))
        out_ << "***Error: should STALL!***" << std::endl;
}

void TestHIDDevice::readInputReports()
{
    if (!layout_.find('I', kFirstInputReport))
        return;
    out_ << "  +++Getting input reports+++" << std::endl;
    for (unsigned id = kFirstInputReport; id <= 0xFF && layout_.find('I', std::uint8_t(id)); ++id) {
        HIDReport report(getReportSize(id), std::uint8_t(id));
        getAndPrintInputReport(report);
    }
}

// From `firstId` on, as long as the layout declares the feature report (ids wrap
// after 0xFF, each read once at most).
void TestHIDDevice::readFeatureReports(std::uint8_t firstId)
{
    std::uint8_t id = firstId;
    for (unsigned read = 0; read < 0x100 && layout_.find('F', id); ++read, ++id) {
        HIDReport report(getReportSize(id), id);
        getAndPrintFeatureReport(report);
    }
}

void TestHIDDevice::rampLEDLevels(unsigned levels)
{
    out_ << "  +++Setting LED levels+++" << std::endl;
    const auto pause = levels <= 63 ? 20ms : 10ms;
    for (unsigned step = 1; step <= 2 * levels; ++step) {
        const unsigned level = step <= levels ? step : 2 * levels - step;
        if (!fillOutputReports(std::uint8_t(level))) {
            out_ << "***Error setting LED levels***" << std::endl;
            return;
        }
        std::this_thread::sleep_for(pause);
    }
}

void TestHIDDevice::animateLEDs()
{
    out_ << "  +++Animating LEDs+++" << std::endl;
    for (LEDColour const& colour : kAnimatedColours) {
        out_ << " [" << colour.name << "]";
        if (colour.index % 4 == 0)
            out_ << std::endl;
        else
            out_.flush();
        for (unsigned step = 0; step < kStepsPerColour; ++step) {
            if (!fillOutputReports(std::uint8_t(colour.index * kStepsPerColour + step))) {
                out_ << std::endl << "***Error setting LEDs***" << std::endl;
                break;
            }
            std::this_thread::sleep_for(1s);
        }
    }
    std::this_thread::sleep_for(3s);
    out_ << " [black/off]" << std::endl;
    fillOutputReports(0);
}

void TestHIDDevice::runUserDataTest()
{
    // No model of this product has a user-data layout of its own: the pages
    // are dumped as the report layout declares them.
    if (!entry_ || !(entry_->attributeFlags & kUserDataFlag)) {
        out_ << "Device has no user data." << std::endl;
        return;
    }
    if (layout_.find('F', kFirstUserDataPage)) {
        out_ << "Getting user data pages..." << std::endl;
        for (std::uint8_t id = kFirstUserDataPage; id < kFactoryPage && layout_.find('F', id); ++id) {
            HIDReport page(getReportSize(id), id);
            getAndPrintFeatureReport(page);
        }
    }
    if (!layout_.find('F', kFactoryPage))
        return;
    HIDReport factory(kPageSize, kFactoryPage);
    if (!hidDevice_.getFeatureReport(factory) || factory.byteCount() != kPageSize + 1) {
        out_ << "*** FATAL ERROR: cannot read factory data. ***" << std::endl;
        return;
    }
    printFactoryData(out_, factory.data() + 1);
    out_ << std::endl;
    printFactorySerial();
}

}  // namespace hidtool
