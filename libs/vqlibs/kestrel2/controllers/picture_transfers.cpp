#include "kestrel2/controllers/picture_transfers.hpp"

#include "kestrel2/display/bulk_commands.hpp"
#include "kestrel2/display/picture_encoding.hpp"
#include "kestrel2/framework/controller.hpp"
#include "uia/picture.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace VQ::Kestrel2::PictureTransfers {
namespace {

bool mayOutput(Controller& controller)
{
    return controller.isConnected() && controller.active();
}

// Whether the rectangle is not empty and lies within the picture's pixels;
// checked before a message sized from it is allocated.
bool fitsPicture(const UIA::Picture& picture, const GP::Rect& rect)
{
    return !rect.isEmpty() && rect.left >= 0 && rect.top >= 0 && rect.right <= picture.width()
           && rect.bottom <= picture.height();
}

bool sendAnswered(Controller& controller, Message& message)
{
    return controller.sendMessage(message) && message.isTrue();
}

// Header, pixels and end of update into a message for `target`.
bool sendEncoded(Controller& controller, std::uint32_t target, std::uint32_t display, unsigned endDisplay,
                 Display::DataFormat format, const UIA::Picture& picture, const GP::Rect& rect,
                 const UIA::Picture* previous)
{
    if (!fitsPicture(picture, rect))
        return false;
    const auto pixels = std::uint32_t(rect.width()) * std::uint32_t(rect.height());
    auto message = Controller::makeDisplayMessage(target, rect, 2 * pixels + 80);
    std::uint8_t* const start = Controller::payload(*message);
    std::uint8_t* cursor = Display::makeTransferHeader(start, display & 0xFF, 0, unsigned(rect.left),
                                                       unsigned(rect.top), unsigned(rect.width()),
                                                       unsigned(rect.height()), format);
    if (!Display::encodePicture(picture, rect.left, rect.top, rect.width(), rect.height(), format, cursor,
                                2 * pixels + 56, previous))
        return false;
    cursor = Display::makeEndOfUpdateCommand(cursor, endDisplay);
    message->setPayloadLength(std::uint32_t(cursor - start));
    return sendAnswered(controller, *message);
}

}  // namespace

bool sendColor(Controller& controller, std::uint32_t display, Display::DataFormat format,
               const UIA::Picture& picture, const GP::Rect* rect, const UIA::Picture* previous,
               const GP::Rect& area)
{
    if (!mayOutput(controller))
        return false;
    GP::Rect aligned = rect ? *rect : area;
    if (rect)
        Display::alignRect(aligned, format);
    return sendEncoded(controller, display, display, display & 0xFF, format, picture, aligned, previous);
}

bool sendEvalBoard(Controller& controller, std::uint32_t display, Display::DataFormat format,
                   const UIA::Picture& picture, const GP::Rect* rect)
{
    if (!mayOutput(controller))
        return false;
    GP::Rect aligned = rect ? *rect : GP::Rect{0, 0, 800, 480};
    if (rect)
        Display::alignRect(aligned, format);
    return sendEncoded(controller, Controller::kDisplayTargetAll, display, 0, format, picture, aligned, nullptr);
}

bool sendMonoColumns(Controller& controller, int height, const UIA::Picture& picture, unsigned channel,
                     const GP::Rect* rect)
{
    if (!mayOutput(controller))
        return false;
    GP::Rect aligned = rect ? *rect : GP::Rect{0, 0, 128, height};
    int bytes = 0;
    if (height == 64) {
        Display::alignMonoRect(aligned, bytes);
    } else {
        if (rect)
            Display::alignRect(aligned, Display::kMonoColumns);
        bytes = aligned.width() * aligned.height() / 8;
    }
    if (!fitsPicture(picture, aligned))
        return false;
    std::vector<std::uint8_t> data;
    if (!Display::encodeMonoColumns(picture, channel, aligned, data) || data.size() != std::size_t(bytes))
        return false;
    auto message = Controller::makeDisplayMessage(Controller::kDisplayTargetAll, aligned, std::uint32_t(bytes));
    std::copy(data.begin(), data.end(), Controller::payload(*message));
    return sendAnswered(controller, *message);
}

bool sendMonoHalves(Controller& controller, std::uint32_t display, const UIA::Picture& picture, unsigned channel,
                    const GP::Rect* rect)
{
    if (!mayOutput(controller))
        return false;
    GP::Rect source;
    GP::Rect columns;
    if (rect) {
        source = *rect;
        source.left &= ~7;
        source.right = (source.right + 7) & ~7;
        const bool rightHalf = display == 1 && source.left < 505 && source.right > 256 && source.top < source.bottom
                               && source.bottom > 0 && source.top < 64;
        const int origin = rightHalf ? 256 : 0;
        columns = {(source.left - origin) / 8, source.top, (source.right - origin) / 8, source.bottom};
    } else {
        source = display == 1 && picture.width() > 256 ? GP::Rect{256, 0, 512, 64} : GP::Rect{0, 0, 256, 64};
        columns = {0, 0, 32, 64};
    }
    if (!fitsPicture(picture, source))
        return false;
    std::vector<std::uint8_t> data;
    const auto bytes = std::size_t(source.width()) * std::size_t(source.height()) / 8;
    if (!Display::encodeMonoRows(picture, channel, source, data) || data.size() != bytes)
        return false;
    auto message = Controller::makeDisplayMessage(display, columns, std::uint32_t(bytes));
    std::copy(data.begin(), data.end(), Controller::payload(*message));
    return sendAnswered(controller, *message);
}

}  // namespace VQ::Kestrel2::PictureTransfers
