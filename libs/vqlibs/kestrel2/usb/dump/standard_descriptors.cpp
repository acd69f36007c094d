// The walk through a block of descriptors and the standard descriptors.

#include "kestrel2/usb/dfu_device.hpp"
#include "kestrel2/usb/dump/descriptor_names.hpp"
#include "kestrel2/usb/dump/dump_walk.hpp"
#include "kestrel2/usb/usb_descriptor.hpp"
#include "kestrel2/usb/usb_device.hpp"

#include <cstdio>
#include <string>

namespace VQ::Kestrel2::USB {

namespace {

using namespace Dump;

enum eDescriptorType : std::uint8_t {
    eDevice = 0x01,
    eConfiguration = 0x02,
    eString = 0x03,
    eInterface = 0x04,
    eEndpoint = 0x05,
    eDeviceQualifier = 0x06,
    eOtherSpeedConfiguration = 0x07,
    eInterfaceAssociation = 0x0B,
    eClassUndefined = 0x20,
    eClassDevice = 0x21,
    eClassConfiguration = 0x22,
    eClassString = 0x23,
    eClassInterface = 0x24,
    eClassEndpoint = 0x25,
};

constexpr unsigned kHIDTimeoutMs = 0;  // the library's default
constexpr unsigned kGroupTerminalTimeoutMs = 500;
constexpr std::uint8_t kGetDescriptor = 6;
constexpr std::uint8_t kStandardInterfaceIn = 0x81;

// Reads what the dump needs from a connected device.
class DeviceSource : public DescriptorSource {
public:
    explicit DeviceSource(USBDevice& device) : device_(device) {}

    bool string(std::uint8_t index, std::string& text) override { return device_.getDescriptorString(index, text); }

    std::optional<std::vector<std::uint8_t>> hidReportDescriptor(std::uint8_t interface, std::uint16_t length) override
    {
        return read(0x2200, interface, static_cast<std::uint16_t>(length + 2), kHIDTimeoutMs);
    }

    std::optional<std::vector<std::uint8_t>> groupTerminalBlocks(std::uint8_t interface,
                                                                 std::uint8_t alternate) override
    {
        return read(static_cast<std::uint16_t>(0x2600 + alternate), interface, 1024, kGroupTerminalTimeoutMs);
    }

private:
    std::optional<std::vector<std::uint8_t>> read(std::uint16_t value, std::uint8_t interface, std::uint16_t length,
                                                  unsigned timeoutMs)
    {
        std::vector<std::uint8_t> bytes(length);
        USBDevice::Request request{kStandardInterfaceIn, kGetDescriptor, value, interface, length, bytes.data(), 0};
        if (device_.controlTransfer(request, timeoutMs) != 0)
            return std::nullopt;
        bytes.resize(request.transferred);  // what arrived, never what was announced
        return bytes;
    }

    USBDevice& device_;
};

void dumpDevice(Walk const& walk, View const& d)
{
    header("DEVICE");
    if (!expectLength(d, "DEVICE", 18))
        return;
    const std::uint16_t usb = d.u16(2);
    field("bcdUSB", "%d.%d", usb >> 8, usb >> 4 & 0x0F);
    field("bDeviceClass", "0x%02X (%s)", d.u8(4), deviceClassName(d.u8(4)));
    field("bDeviceSubClass", "0x%02X (%s)", d.u8(5), deviceSubclassName(d.u8(4), d.u8(5), d.u8(6)));
    field("bDeviceProtocol", "0x%02X", d.u8(6));
    field("bMaxPacketSize", "%d bytes (0x%02X)", d.u8(7), d.u8(7));
    field("idVendor", "0x%04X", d.u16(8));
    field("idProduct", "0x%04X", d.u16(10));
    field("bcdDevice", "%d.%02x", d.u16(12) >> 8, d.u16(12) & 0xFF);
    stringField(walk, "iManufacturer", d.u8(14));
    stringField(walk, "iProduct", d.u8(15));
    stringField(walk, "iSerialNumber", d.u8(16));
    field("bNumConfigurations", "0x%02X", d.u8(17));
}

void dumpConfiguration(Walk const& walk, View const& d)
{
    header("CONFIGURATION");
    if (!expectLength(d, "CONFIGURATION", 9))
        return;
    field("wTotalLength", "%d bytes (0x%04X)", d.u16(2), d.u16(2));
    field("bNumInterfaces", "0x%02X", d.u8(4));
    field("bConfigurationValue", "0x%02X", d.u8(5));
    stringField(walk, "iConfiguration", d.u8(6));
    const std::uint8_t attributes = d.u8(7);
    std::string text;
    if (!(attributes & 0x80) || (attributes & 0x1F)) {
        char invalid[40];
        std::snprintf(invalid, sizeof invalid, " *** Invalid value 0x%02X ***", attributes);
        text = invalid;
    } else if (attributes == 0x80) {
        text = " none";
    } else {
        text = std::string(attributes & 0x40 ? " Self-powered." : "") + (attributes & 0x20 ? " Remote Wakeup." : "");
    }
    field("bmAttributes", "0x%02X%s", attributes, text.c_str());
    field("MaxPower", "%d mA (0x%04X)", 2 * d.u8(8), d.u8(8));
}

void dumpInterface(Walk& walk, View const& d)
{
    if (d.u8(3) == 0)
        header("INTERFACE #%d", d.u8(2));
    else
        header("INTERFACE #%d - %d", d.u8(2), d.u8(3));
    if (!expectLength(d, "INTERFACE", 9))
        return;
    field("bNumEndpoints", "0x%02X", d.u8(4));
    field("bInterfaceClass", "0x%02X (%s)", d.u8(5), className(d.u8(5)));
    field("bInterfaceSubClass", "0x%02X (%s)", d.u8(6), subclassName(d.u8(5), d.u8(6), d.u8(7)));
    field("bInterfaceProtocol", "0x%02X", d.u8(7));
    stringField(walk, "iInterface", d.u8(8));
    walk.interfaceNumber = d.u8(2);
    walk.alternate = d.u8(3);
    walk.interfaceClass = d.u8(5);
    walk.subclass = d.u8(6);
    walk.protocol = d.u8(7);
    walk.audioVersion = 0;
}

std::string endpointAttributes(std::uint8_t attributes)
{
    static char const* const kTypes[] = {"Control, ", "Isochronous, ", "Bulk, ", "Interrupt, "};
    static char const* const kSynchronisations[] = {"No Synchronization, ", "Asynchronous, ", "Adaptive, ",
                                                    "Synchronous, "};
    static char const* const kUsages[] = {"Data endpoint", "Feedback endpoint", "Implicit feedback Data endpoint",
                                          "*** error: Reserved?? ***"};
    const unsigned type = attributes & 0x03;
    const unsigned synchronisation = attributes >> 2 & 0x03;
    std::string text = kTypes[type];
    if (type == 1)
        text += kSynchronisations[synchronisation];
    else if (synchronisation != 0)
        text += "*** invalid bits ***, ";
    text += kUsages[attributes >> 4 & 0x03];
    if (attributes & 0xC0) {
        char invalid[40];
        std::snprintf(invalid, sizeof invalid, "  *** invalid attributes 0x%02X ***", attributes);
        text += invalid;
    }
    return text;
}

void dumpEndpoint(View const& d)
{
    header("ENDPOINT %d - %s", d.u8(2) & 0x0F, d.u8(2) & 0x80 ? "In" : "Out");
    if (d.length() != 7 && d.length() != 9)
        std::printf("*** illegal ENDPOINT descriptor (length is %d instead of 7 or 9)\n", d.length());
    if (d.length() < 7)
        return;
    field("bEndpointAddress", "0x%02X", d.u8(2));
    field("bmAttributes", "0x%02X (%s)", d.u8(3), endpointAttributes(d.u8(3)).c_str());
    const std::uint16_t packetSize = d.u16(4);
    field("wMaxPacketSize", "%d bytes, %d transaction(s) per microframe (0x%04X)", packetSize & 0x7FF,
          (packetSize >> 11 & 0x03) + 1, packetSize);
    field("bInterval", "0x%02X", d.u8(6));
    if (d.length() >= 9) {
        field("bRefresh", "0x%02X", d.u8(7));
        field("bSynchAddress", "0x%02X", d.u8(8));
    }
}

void dumpInterfaceAssociation(Walk const& walk, View const& d)
{
    header("INTERFACE_ASSOCIATION");
    if (!expectLength(d, "INTERFACE_ASSOCIATION", 8))
        return;
    field("bFirstInterface", "0x%02X", d.u8(2));
    field("bInterfaceCount", "0x%02X", d.u8(3));
    field("bFunctionClass", "0x%02X (%s)", d.u8(4), className(d.u8(4)));
    field("bFunctionSubClass", "0x%02X (%s)", d.u8(5), subclassName(d.u8(4), d.u8(5), d.u8(6)));
    field("bFunctionProtocol", "0x%02X", d.u8(6));
    stringField(walk, "iFunction", d.u8(7));
}

void dumpDFUFunctional(View const& d)
{
    header("CLASS_DEVICE (DFU Functional)");
    if (d.length() != 7 && d.length() != 9)
        std::printf("*** illegal CLASS_DEVICE (DFU Functional) descriptor (length is %d instead of 7 or 9)\n",
                    d.length());
    if (d.length() < 7)
        return;
    field("bmAttributes", "0x%02X (%s)", d.u8(2), DFUDevice::attributesName(d.u8(2)).c_str());
    field("wDetachTimeOut", "%d ms", d.u16(3));
    field("wTransferSize", "%d bytes", d.u16(5));
    if (d.length() >= 9)
        field("bcdDFUVersion", "%d.%02x", d.u16(7) >> 8, d.u16(7) & 0xFF);
}

void dumpClassDevice(Walk const& walk, View const& d)
{
    if (walk.interfaceClass == kApplicationSpecificClass && walk.subclass == 1) {
        dumpDFUFunctional(d);
        return;
    }
    if (walk.interfaceClass == kHIDClass) {
        dumpHIDDescriptor(walk, d);
        return;
    }
    header("CLASS_DEVICE (%s, subtype 0x%02X)", className(walk.interfaceClass), d.subtype());
    expectMinimumLength(d, "CLASS_DEVICE", 3);
}

void dumpClassInterface(Walk& walk, View const& d)
{
    if (walk.isAudioLike() && (walk.subclass == eAudioControl || walk.subclass == eAudioStreaming)) {
        dumpAudioInterface(walk, d);
        return;
    }
    if (walk.isAudioLike() && walk.subclass == eMIDIStreaming) {
        dumpMIDIInterface(walk, d);
        return;
    }
    header("CLASS_INTERFACE (%s, subtype 0x%02X)", className(walk.interfaceClass), d.subtype());
    expectMinimumLength(d, "CLASS_INTERFACE", 3);
}

void dumpDescriptor(Walk& walk, View const& d)
{
    switch (d.type()) {
    case eDevice: dumpDevice(walk, d); break;
    case eConfiguration: dumpConfiguration(walk, d); break;
    case eString: header("STRING"); break;
    case eInterface: dumpInterface(walk, d); break;
    case eEndpoint: dumpEndpoint(d); break;
    case eDeviceQualifier: header("DEVICE_QUALIFIER"); break;
    case eOtherSpeedConfiguration: header("OTHER_SPEED_CONFIGURATION"); break;
    case eInterfaceAssociation: dumpInterfaceAssociation(walk, d); break;
    case eClassUndefined: header("CLASS_UNDEFINED"); break;
    case eClassDevice: dumpClassDevice(walk, d); break;
    case eClassConfiguration: header("CLASS_CONFIGURATION"); break;
    case eClassString: header("CLASS_STRING"); break;
    case eClassInterface: dumpClassInterface(walk, d); break;
    case eClassEndpoint: dumpClassEndpoint(walk, d); break;
    default: header("UNKNOWN 0x%02X", d.type()); break;
    }
}

}  // namespace

void dumpDescriptorBlock(DescriptorSource* source, std::uint8_t const* bytes, std::uint32_t size,
                         VendorUsageNames names)
{
    if (!bytes || size == 0)
        return;
    Walk walk;
    walk.source = source;
    walk.vendorUsageNames = names;
    unsigned remaining = size;
    auto const* descriptor = reinterpret_cast<DescriptorHeader const*>(bytes);
    // getNext checks every descriptor it steps to; the first is checked here.
    if (size < sizeof(DescriptorHeader) || descriptor->bLength == 0 || descriptor->bLength > size) {
        std::printf("invalid descriptor size: pStart->bLength = %d, uRemainingSize = %d\n", bytes[0], size);
        return;
    }
    while (descriptor) {
        dumpDescriptor(walk, View(reinterpret_cast<std::uint8_t const*>(descriptor), descriptor->bLength));
        descriptor = Descriptor::getNext(descriptor, remaining);
    }
}

void dumpDescriptorBlock(USBDevice* device, std::uint8_t const* bytes, std::uint32_t size, VendorUsageNames names)
{
    if (!device) {
        dumpDescriptorBlock(static_cast<DescriptorSource*>(nullptr), bytes, size, names);
        return;
    }
    DeviceSource source(*device);
    dumpDescriptorBlock(&source, bytes, size, names);
}

void dumpDescriptors(USBDevice& device, unsigned flags, VendorUsageNames names)
{
    if (!device.isConnected())
        return;
    if (flags & eDumpDevice) {
        std::array<std::uint8_t, 18> bytes{};
        if (device.getDeviceDescriptor(bytes))
            dumpDescriptorBlock(&device, bytes.data(), static_cast<std::uint32_t>(bytes.size()), names);
    }
    if (flags & eDumpConfiguration) {
        std::uint32_t size = 0;
        if (std::uint8_t const* bytes = device.getConfigurationDescriptor(size))
            dumpDescriptorBlock(&device, bytes, size, names);
    }
}

}  // namespace VQ::Kestrel2::USB
