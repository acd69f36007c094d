#pragma once

#include "gp/geometry/rect.hpp"

#include <cstdint>

namespace VQ::UIA {
class Picture;
}

namespace VQ::Kestrel2::Interfaces {

// The pixel displays of a controller, implemented by the display
// implementations and the model controllers.
class LCDDisplay {
public:
    virtual ~LCDDisplay() = default;

    virtual std::uint32_t getNumDisplays() = 0;
    // A display data format code (Display::DataFormat).
    virtual std::uint32_t getDataFormat() = 0;
    virtual float getContrast(std::uint32_t display) = 0;
    virtual bool setContrast(std::uint32_t display, float value) = 0;
    virtual std::uint32_t getBacklight(std::uint32_t display) = 0;
    virtual bool setBacklight(std::uint32_t display, std::uint32_t value) = 0;
    virtual bool isInverted(std::uint32_t display) = 0;
    virtual bool setInverted(std::uint32_t display, bool value) = 0;
    // Writes `rect` of the picture (the whole picture when null).
    virtual bool writePicture(std::uint32_t display, const UIA::Picture& picture, std::uint32_t channel,
                              const GP::Rect* rect) = 0;
    // Writes only the smallest rectangle that holds every pixel differing
    // from `previous` (within `rect`, when given); the whole picture without
    // `previous`. Nothing is written, and the result is true, when nothing
    // differs or the two pictures differ in size.
    virtual bool writePictureIncremental(std::uint32_t display, const UIA::Picture& picture, const GP::Rect* rect,
                                         const UIA::Picture* previous);
    // Sends prepared display data as they are; false unless a display
    // implementation can.
    virtual bool writeRawData(const std::uint8_t* data, std::uint32_t length);
};

}  // namespace VQ::Kestrel2::Interfaces
