/*
 * Reads and writes a controller's device id through short messages, and gives the evaluation board
 * its own LED flush and picture sending.
 */
#include "kestrel2/controllers/model_controllers.hpp"

namespace VQ::Kestrel2 {

namespace ModelControllers {

bool getDeviceID(Kestrel2::Controller& controller, std::uint8_t& id)
{
    std::array<std::uint32_t, 7> buffer{4, 16, 4, Message::kGetDeviceID};
    Message message(buffer.data(), std::uint32_t(buffer.size() * 4));
    if (!controller.sendMessage(message))
        return false;
    // The answer arrives in the same buffer, and only its low byte is kept.
    id = std::uint8_t(message.word(4) & 0xFF);
    return true;
}

bool setDeviceID(Kestrel2::Controller& controller, std::uint8_t id)
{
    std::array<std::uint32_t, 7> buffer{8, 16, 0, Message::kSetDeviceID, id};
    Message message(buffer.data(), std::uint32_t(buffer.size() * 4));
    return controller.sendMessage(message);
}

}  // namespace ModelControllers

namespace DisplayEvalBoard {

void Controller::flush(bool force)
{
    // Returning before takeDirty keeps a pending change for the first flush once active.
    if (!isConnected() || !active())
        return;
    // takeDirty runs first so that a forced flush clears the flag too.
    if (!takeDirty() && !force)
        return;
    Interfaces::sendLEDUpdate<kSentLEDs>(*this, m_state.data());
}

bool Controller::writePicture(std::uint32_t display, const UIA::Picture& picture, std::uint32_t /*channel*/,
                              const GP::Rect* rect)
{
    return PictureTransfers::sendEvalBoard(*this, display, Display::DataFormat(getDataFormat()), picture, rect);
}

}  // namespace DisplayEvalBoard

}  // namespace VQ::Kestrel2
