#pragma once

#include "kestrel2/display/lcd_display.hpp"
#include "kestrel2/displays/generic_hid.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace VQ::Kestrel2 {

class ControllerDevice;
class Message;

// The display interface of a model device whose displays are fed with HID
// output reports: one GenericHID per display.
class HIDDisplayImplementation : public Interfaces::LCDDisplay {
public:
    // The displays use `owner` as their HID device.
    HIDDisplayImplementation(ControllerDevice& owner, unsigned displayCount, std::uint32_t defaultWidth,
                             std::uint32_t defaultHeight, std::uint32_t dataFormat);
    ~HIDDisplayImplementation() override;

    std::uint32_t getNumDisplays() override { return std::uint32_t(displays_.size()); }
    std::uint32_t getDataFormat() override { return dataFormat_; }
    // Byte 9 of the feature report / 100.
    float getContrast(std::uint32_t display) override;
    bool setContrast(std::uint32_t display, float value) override;
    std::uint32_t getBacklight(std::uint32_t display) override;
    bool setBacklight(std::uint32_t display, std::uint32_t value) override;
    bool isInverted(std::uint32_t display) override;
    bool setInverted(std::uint32_t display, bool value) override;
    // Nothing for displays of the custom format, which has no encoding.
    bool writePicture(std::uint32_t display, UIA::Picture const& picture, std::uint32_t channel,
                      GP::Rect const* rect) override;
    bool writeRawData(std::uint8_t const* data, std::uint32_t length) override;

    virtual void connectDisplays();
    // `disconnect` of every display (bulk connections and buffers).
    void disconnectDisplays();
    // A 'dsD' message: the data go to the display; the message is always
    // answered with 'true'.
    virtual bool handleDisplayMessage(Message& message);

    Display::GenericHID* display(std::uint32_t index) const
    {
        return index < displays_.size() ? displays_[index].get() : nullptr;
    }

protected:
    bool ownerConnected() const;

    ControllerDevice& owner_;
    std::vector<std::unique_ptr<Display::GenericHID>> displays_;
    std::uint32_t defaultWidth_;
    std::uint32_t defaultHeight_;
    std::uint32_t backlight_ = 0;
    std::uint32_t dataFormat_;
};

// The display interface of a model device whose displays take bulk display
// commands; levels are three channels per display, sent as feature report
// 0xF2.
class BulkDisplayImplementation : public HIDDisplayImplementation {
public:
    static constexpr std::uint8_t kLevelReportId = 0xF2;

    BulkDisplayImplementation(ControllerDevice& owner, unsigned displayCount, std::uint32_t defaultWidth,
                              std::uint32_t defaultHeight, std::uint32_t dataFormat);

    // `index` = 64 * (display + 1) + channel, channel 0-2.
    float getContrast(std::uint32_t index) override;
    bool setContrast(std::uint32_t index, float value) override;
    bool writePicture(std::uint32_t display, UIA::Picture const& picture, std::uint32_t channel,
                      GP::Rect const* rect) override;
    bool writePictureIncremental(std::uint32_t display, UIA::Picture const& picture, GP::Rect const* rect,
                                 UIA::Picture const* previous) override;
    bool writeRawData(std::uint8_t const* data, std::uint32_t length) override;
    void connectDisplays() override;
    bool handleDisplayMessage(Message& message) override;

private:
    bool levelSlot(std::uint32_t index, std::uint32_t& slot) const;

    std::vector<std::uint8_t> levels_;
};

}  // namespace VQ::Kestrel2
