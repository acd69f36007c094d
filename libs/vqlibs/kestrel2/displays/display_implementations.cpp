#include "kestrel2/displays/display_implementations.hpp"

#include "kestrel2/device/controller_device.hpp"
#include "kestrel2/framework/message.hpp"
#include "uia/picture.hpp"

#include <algorithm>
#include <cmath>

namespace VQ::Kestrel2 {

namespace {

constexpr std::uint32_t kRowsAreBands = 0x10000000;

std::uint8_t percent(float value)
{
    return std::uint8_t(std::clamp(std::lround(double(value) * 100.0), 0L, 100L));
}

}  // namespace

HIDDisplayImplementation::HIDDisplayImplementation(ControllerDevice& owner, unsigned displayCount,
                                                   std::uint32_t defaultWidth, std::uint32_t defaultHeight,
                                                   std::uint32_t dataFormat)
    : owner_(owner), defaultWidth_(defaultWidth), defaultHeight_(defaultHeight), dataFormat_(dataFormat)
{
    for (unsigned i = 0; i < displayCount; ++i) {
        displays_.push_back(std::make_unique<Display::GenericHID>(std::uint8_t(i)));
        displays_.back()->setHIDDevice(&owner);
    }
}

HIDDisplayImplementation::~HIDDisplayImplementation()
{
    disconnectDisplays();
}

void HIDDisplayImplementation::disconnectDisplays()
{
    for (auto& display : displays_)
        display->disconnect();
}

bool HIDDisplayImplementation::ownerConnected() const
{
    return owner_.isConnected();
}

float HIDDisplayImplementation::getContrast(std::uint32_t index)
{
    auto* d = display(index);
    return d ? float(d->info().contrast()) / 100.0f : 0.0f;
}

bool HIDDisplayImplementation::setContrast(std::uint32_t index, float value)
{
    auto* d = display(index);
    if (!d)
        return false;
    const std::uint8_t level = percent(value);
    if (level == d->info().contrast())
        return true;
    return d->setContrast(level);
}

std::uint32_t HIDDisplayImplementation::getBacklight(std::uint32_t)
{
    return backlight_;
}

bool HIDDisplayImplementation::setBacklight(std::uint32_t, std::uint32_t value)
{
    value = std::min<std::uint32_t>(value, 100);
    if (value == backlight_ || displays_.empty())
        return true;
    backlight_ = value;
    if (!ownerConnected()) {
        for (auto& d : displays_)
            d->featureReport().setByte(7, std::uint8_t(value));
        return false;
    }
    for (std::size_t i = 1; i < displays_.size(); ++i)
        displays_[i]->featureReport().setByte(7, std::uint8_t(value));
    return displays_.front()->setBacklight(std::uint8_t(value));
}

bool HIDDisplayImplementation::isInverted(std::uint32_t index)
{
    auto* d = display(index);
    return d && d->info().inverted();
}

bool HIDDisplayImplementation::setInverted(std::uint32_t index, bool value)
{
    auto* d = display(index);
    if (!d)
        return false;
    if (d->info().inverted() == value)
        return true;
    return d->setInverted(value);
}

bool HIDDisplayImplementation::writePicture(std::uint32_t index, UIA::Picture const& picture, std::uint32_t,
                                            GP::Rect const* rect)
{
    auto* d = display(index);
    if (!d || dataFormat_ == Display::kCustom || !ownerConnected())
        return false;
    const GP::Rect area = rect ? *rect : GP::Rect{0, 0, std::int32_t(defaultWidth_), std::int32_t(defaultHeight_)};
    return d->sendPicture(picture, area, nullptr);
}

bool HIDDisplayImplementation::writeRawData(std::uint8_t const*, std::uint32_t)
{
    return false;
}

void HIDDisplayImplementation::connectDisplays()
{
    for (auto& d : displays_)
        d->prepare();
}

bool HIDDisplayImplementation::handleDisplayMessage(Message& message)
{
    const std::uint32_t flags = message.word(4);
    auto* d = display(flags & 7);
    const std::uint32_t length = message.word(7);
    if (d && message.holds(32, length)) {
        const std::uint32_t position = message.word(5);
        const std::uint32_t size = message.word(6);
        std::uint32_t y = position & 0xFFFF;
        std::uint32_t height = size & 0xFFFF;
        if (flags & kRowsAreBands) {
            y /= 8;
            height /= 8;
        }
        d->sendRawRegion(message.bytes() + 32, length, position >> 16, y, size >> 16, height);
    }
    message.setWord(4, Message::kTrue);
    return true;
}

BulkDisplayImplementation::BulkDisplayImplementation(ControllerDevice& owner, unsigned displayCount,
                                                     std::uint32_t defaultWidth, std::uint32_t defaultHeight,
                                                     std::uint32_t dataFormat)
    : HIDDisplayImplementation(owner, displayCount, defaultWidth, defaultHeight, dataFormat),
      levels_(std::size_t(displayCount) * 3, 0)
{
}

bool BulkDisplayImplementation::levelSlot(std::uint32_t index, std::uint32_t& slot) const
{
    if (index < 64)
        return false;
    const std::uint32_t display = index / 64 - 1;
    const std::uint32_t channel = index % 64;
    if (channel > 2 || display >= displays_.size())
        return false;
    slot = display * 3 + channel;
    return true;
}

float BulkDisplayImplementation::getContrast(std::uint32_t index)
{
    std::uint32_t slot = 0;
    if (!levelSlot(index, slot))
        return 1.0f;
    return std::min(float(levels_[slot]) / 100.0f, 1.0f);
}

bool BulkDisplayImplementation::setContrast(std::uint32_t index, float value)
{
    std::uint32_t slot = 0;
    if (!levelSlot(index, slot))
        return false;
    const std::uint8_t level = percent(value);
    if (level == levels_[slot])
        return true;
    levels_[slot] = level;
    if (!ownerConnected())
        return false;
    HIDReport report(std::uint32_t(levels_.size()), kLevelReportId);
    for (std::size_t i = 0; i < levels_.size(); ++i)
        report.setByte(std::uint32_t(i), levels_[i]);
    return owner_.sendFeatureReport(report);
}

bool BulkDisplayImplementation::writePicture(std::uint32_t index, UIA::Picture const& picture, std::uint32_t,
                                             GP::Rect const* rect)
{
    auto* d = display(index);
    if (!d || !ownerConnected())
        return false;
    GP::Rect area = rect ? *rect : GP::Rect{0, 0, std::int32_t(defaultWidth_), std::int32_t(defaultHeight_)};
    if (rect)
        Display::alignRect(area, Display::DataFormat(dataFormat_));
    return d->sendPicture(picture, area, nullptr);
}

bool BulkDisplayImplementation::writePictureIncremental(std::uint32_t index, UIA::Picture const& picture,
                                                        GP::Rect const* rect, UIA::Picture const* previous)
{
    auto* d = display(index);
    if (!d || !ownerConnected())
        return false;
    const GP::Rect area = rect ? *rect : GP::Rect{0, 0, std::int32_t(defaultWidth_), std::int32_t(defaultHeight_)};
    return d->sendPicture(picture, area, previous);
}

bool BulkDisplayImplementation::writeRawData(std::uint8_t const* data, std::uint32_t length)
{
    if (displays_.empty() || !ownerConnected())
        return false;
    return displays_.front()->writeBulkData(data, length);
}

void BulkDisplayImplementation::connectDisplays()
{
    if (displays_.empty())
        return;
    displays_.front()->connect(nullptr);
    for (std::size_t i = 1; i < displays_.size(); ++i)
        displays_[i]->connect(displays_.front().get());
}

bool BulkDisplayImplementation::handleDisplayMessage(Message& message)
{
    auto* d = display(message.word(4) & 7);
    const std::uint32_t length = message.word(7);
    if (d && !displays_.empty() && displays_.front()->hasBulkDisplay() && message.holds(32, length))
        d->writeBulkData(message.bytes() + 32, length);
    message.setWord(4, Message::kTrue);
    return true;
}

}  // namespace VQ::Kestrel2
