#include "hidtool/display_test.hpp"
#include "hidtool/test_hid_device.hpp"

#include "kestrel2/displays/generic_hid.hpp"

namespace hidtool {

namespace {

// Display kinds of the device table that the test drives: generic HID displays.
bool isGenericHIDDisplay(std::uint8_t kind)
{
    return kind == 1 || kind == 2;
}

}  // namespace

void TestHIDDevice::runDisplayTests()
{
    if (!entry_) {
        out_ << "No display tests for this device!" << std::endl;
        return;
    }
    out_ << "Starting display tests..." << std::endl;
    if (entry_->displayType == 0) {
        out_ << "+++Device has no display+++" << std::endl;
        return;
    }
    if (!isGenericHIDDisplay(entry_->displayType)) {
        out_ << "***unsupported display type***" << std::endl;
        return;
    }
    for (unsigned index = 0; index < entry_->displayCount; ++index) {
        out_ << "  +++Testing display";
        if (entry_->displayCount > 1)
            out_ << ' ' << index;
        out_ << " (Generic HID)+++" << std::endl;
        testDisplay(std::uint8_t(index));
    }
}

void TestHIDDevice::testDisplay(std::uint8_t index)
{
    VQ::Kestrel2::Display::GenericHID display(index);
    display.setHIDDevice(&hidDevice_);
    display.connect(nullptr);
    if (entry_->bulkDisplay && !display.hasBulkDisplay()) {
        out_ << "***error: cannot connect to bulk display***" << std::endl << std::endl;
        display.disconnect();
        return;
    }
    const auto info = display.info();
    DisplayTest test(info.width(), info.height(),
                     [&display](VQ::UIA::Picture const& picture, VQ::GP::Rect const& rect) {
                         display.sendPicture(picture, rect, nullptr);
                     },
                     out_);
    test.run();
    display.disconnect();
}

}  // namespace hidtool
