#pragma once

#include "kestrel2/controller/pad_control.hpp"
#include "kestrel2/controllers/controller_templates.hpp"
#include "kestrel2/controllers/member_led_maps.hpp"
#include "kestrel2/controllers/picture_transfers.hpp"
#include "kestrel2/models/model103.hpp"
#include "kestrel2/models/model157.hpp"
#include "kestrel2/models/model21.hpp"
#include "kestrel2/models/model221.hpp"
#include "kestrel2/models/model289.hpp"
#include "kestrel2/models/model80.hpp"

#include <cstdint>

// The model controllers: for each of the maker's other controllers, the
// proxy that drives it through the hardware service. Each is assembled from
// the member's LED map, the LED flush and the display settings, and connects
// with the product id of its model (the model device's family id where there
// is one, otherwise the id of the model's row in the device table).
namespace VQ::Kestrel2 {

namespace ModelControllers {

// The device id of members that have one ('Cg#', 'Cs#').
bool getDeviceID(Kestrel2::Controller& controller, std::uint8_t& id);
bool setDeviceID(Kestrel2::Controller& controller, std::uint8_t id);

template <class Impl, std::size_t N>
using DisplayClient = Interfaces::LCDDisplayImplClient<Interfaces::LEDsImplClient<Impl, N>>;

// Two colour displays of 480 x 272 taking run-length coded RGB-565.
template <class Impl, std::size_t N>
class ColorDisplays : public DisplayClient<Impl, N> {
public:
    using DisplayClient<Impl, N>::DisplayClient;

    Interfaces::LEDs* getLEDs() override { return this; }
    Interfaces::LCDDisplay* getLCDDisplay() override { return this; }
    std::uint32_t getNumDisplays() override { return 2; }
    std::uint32_t getDataFormat() override { return Display::kRGB565RLE; }
    bool writePicture(std::uint32_t display, const UIA::Picture& picture, std::uint32_t /*channel*/,
                      const GP::Rect* rect) override
    {
        return writePictureIncremental(display, picture, rect, nullptr);
    }
    bool writePictureIncremental(std::uint32_t display, const UIA::Picture& picture, const GP::Rect* rect,
                                 const UIA::Picture* previous) override
    {
        return PictureTransfers::sendColor(*this, display, Display::DataFormat(getDataFormat()), picture, rect,
                                           previous, GP::Rect{0, 0, 480, 272});
    }
};

// One mono display of 128 x Height in MONO-C columns.
template <class Impl, std::size_t N, int Height>
class MonoDisplay : public DisplayClient<Impl, N> {
public:
    using DisplayClient<Impl, N>::DisplayClient;

    Interfaces::LEDs* getLEDs() override { return this; }
    Interfaces::LCDDisplay* getLCDDisplay() override { return this; }
    std::uint32_t getDataFormat() override { return Display::kMonoColumns; }
    bool writePicture(std::uint32_t /*display*/, const UIA::Picture& picture, std::uint32_t channel,
                      const GP::Rect* rect) override
    {
        return PictureTransfers::sendMonoColumns(*this, Height, picture, channel, rect);
    }
};

template <class Base>
class WithDeviceID : public Base {
public:
    using Base::Base;

    bool getDeviceID(std::uint8_t& id) override { return ModelControllers::getDeviceID(*this, id); }
    void setDeviceID(std::uint8_t id) override { ModelControllers::setDeviceID(*this, id); }
};

template <class Base>
class WithLEDsV1 : public Base {
public:
    using Base::Base;

    Interfaces::LEDsV1* getLEDsV1() override { return this; }
};

}  // namespace ModelControllers

namespace SmartFusion2Eval {
constexpr std::uint16_t kProductId = 0x0FF0;  // the FPGA evaluation board

class Controller final
    : public ModelControllers::WithLEDsV1<
          ModelControllers::ColorDisplays<InterfaceImpl<Kestrel2::Controller>, kLEDCount>> {
public:
    Controller() : WithLEDsV1(kProductId) {}
};
}  // namespace SmartFusion2Eval

// The 800 x 480 display evaluation board: 80 plain LEDs of which the first 8
// exist, one display taking 5-bit RGB.
namespace DisplayEvalBoard {
constexpr std::size_t kLEDCount = 80;
constexpr std::size_t kSentLEDs = 8;
// A placeholder: the board has no row in the device table, and the
// placeholder collides with none.
constexpr std::uint16_t kProductId = 0x0FF8;

// Every LED plain, none tied to a control.
template <class Base>
class InterfaceImpl : public Base, public Interfaces::NumLEDsV1<kLEDCount> {
public:
    using Base::Base;
};

using EvalBoardBase = ModelControllers::DisplayClient<InterfaceImpl<Kestrel2::Controller>, kLEDCount>;

class Controller final : public EvalBoardBase {
public:
    Controller() : EvalBoardBase(kProductId) {}

    Interfaces::LEDs* getLEDs() override { return this; }
    Interfaces::LCDDisplay* getLCDDisplay() override { return this; }
    // Only while active: the second output does not count here.
    void flush(bool force) override;
    bool writePicture(std::uint32_t display, const UIA::Picture& picture, std::uint32_t channel,
                      const GP::Rect* rect) override;
    std::uint32_t getDataFormat() override { return Display::kRGB5R; }
};
}  // namespace DisplayEvalBoard

namespace Model21 {
class Controller : public ModelControllers::MonoDisplay<InterfaceImpl<Kestrel2::Controller>, kLEDCount, 32> {
public:
    Controller() : MonoDisplay(Device::kFamilyId) {}

protected:
    explicit Controller(std::uint32_t productId) : MonoDisplay(productId) {}
};
}  // namespace Model21

namespace Model21K {
class Controller final : public Model21::Controller {
public:
    Controller() : Model21::Controller(Device::kFamilyId) {}
};
}  // namespace Model21K

namespace Model80 {
class Controller final
    : public ModelControllers::MonoDisplay<InterfaceImpl<Kestrel2::Controller>, kLEDCount, 32> {
public:
    Controller() : MonoDisplay(Device::kFamilyId) {}
};
}  // namespace Model80

namespace Model103 {
class Controller : public ModelControllers::ColorDisplays<InterfaceImpl<Kestrel2::Controller>, kLEDCount> {
public:
    Controller() : ColorDisplays(Device::kFamilyId) {}

protected:
    explicit Controller(std::uint32_t productId) : ColorDisplays(productId) {}
};
}  // namespace Model103

namespace Model103D {
class Controller final : public Model103::Controller {
public:
    Controller() : Model103::Controller(Device::kFamilyId) {}
};
}  // namespace Model103D

namespace Model157 {
class Controller final
    : public ModelControllers::WithDeviceID<
          ModelControllers::ColorDisplays<InterfaceImpl<Kestrel2::Controller>, kLEDCount>> {
public:
    Controller() : WithDeviceID(Device::kFamilyId) {}
};
}  // namespace Model157

// One display of a custom format that no picture can be sent to.
namespace Model289 {
class Controller final
    : public ModelControllers::WithDeviceID<ModelControllers::WithLEDsV1<
          ModelControllers::DisplayClient<InterfaceImpl<Kestrel2::Controller>, kLEDCount>>> {
public:
    Controller() : WithDeviceID(Device::kFamilyId) {}

    Interfaces::LEDs* getLEDs() override { return this; }
    Interfaces::LCDDisplay* getLCDDisplay() override { return this; }
    std::uint32_t getDataFormat() override { return Display::kCustom; }
    bool writePicture(std::uint32_t, const UIA::Picture&, std::uint32_t, const GP::Rect*) override { return false; }
};
}  // namespace Model289

// No display; two level meters.
namespace Model221 {
class Controller final
    : public ModelControllers::WithDeviceID<ModelControllers::WithLEDsV1<
          Interfaces::LEDsImplClient<InterfaceImpl<Kestrel2::Controller>, kLEDCount>>> {
public:
    Controller() : WithDeviceID(Device::kFamilyId) {}

    Interfaces::LEDs* getLEDs() override { return this; }
    Interfaces::LevelMeter* getLevelMeter() override { return this; }
};
}  // namespace Model221

namespace Model60 {
constexpr std::uint16_t kProductId = 0x1140;

class Controller final
    : public ModelControllers::WithLEDsV1<
          ModelControllers::MonoDisplay<InterfaceImpl<Kestrel2::Controller>, kLEDCount, 64>>,
      public Interfaces::PadControl {
public:
    Controller() : WithLEDsV1(kProductId) {}
};
}  // namespace Model60

namespace Model78 {
constexpr std::uint16_t kProductId = 0x1120;

class Controller final
    : public ModelControllers::WithLEDsV1<
          ModelControllers::MonoDisplay<InterfaceImpl<Kestrel2::Controller>, kLEDCount, 64>>,
      public Interfaces::PadControl {
public:
    Controller() : WithLEDsV1(kProductId) {}
};
}  // namespace Model78

// Two mono 256 x 64 displays, the halves of one 512-pixel-wide picture.
namespace Model135 {
constexpr std::uint16_t kProductId = 0x1110;

class Controller final
    : public ModelControllers::WithLEDsV1<ModelControllers::DisplayClient<InterfaceImpl<Kestrel2::Controller>, kLEDCount>>,
      public Interfaces::PadControl {
public:
    Controller() : WithLEDsV1(kProductId) {}

    Interfaces::LEDs* getLEDs() override { return this; }
    Interfaces::LCDDisplay* getLCDDisplay() override { return this; }
    std::uint32_t getNumDisplays() override { return 2; }
    std::uint32_t getDataFormat() override { return Display::kMonoRows; }
    bool writePicture(std::uint32_t display, const UIA::Picture& picture, std::uint32_t channel,
                      const GP::Rect* rect) override
    {
        return PictureTransfers::sendMonoHalves(*this, display, picture, channel, rect);
    }
};
}  // namespace Model135

namespace Model213 {
constexpr std::uint16_t kProductId = 0x1130;

class Controller final
    : public ModelControllers::WithLEDsV1<
          ModelControllers::ColorDisplays<InterfaceImpl<Kestrel2::Controller>, kLEDCount>>,
      public Interfaces::PadControl {
public:
    Controller() : WithLEDsV1(kProductId) {}

    Interfaces::LevelMeter* getLevelMeter() override { return this; }
};
}  // namespace Model213

}  // namespace VQ::Kestrel2
