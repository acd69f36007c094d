#include "kestrel2/usb/testing/usb_testbed.hpp"

#include "kestrel2/usb/testing/usbfs_node.hpp"

#include <umockdev.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace VQ::Kestrel2::Testing {

namespace {

constexpr std::chrono::seconds kClientsCloseTimeout{5};

std::string threeDigits(unsigned number)
{
    char text[8];
    std::snprintf(text, sizeof text, "%03u", number);
    return text;
}

std::string hex4(unsigned number)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x\n", number);
    return text;
}

// Each program on the testbed listens for device events on a socket "event<N>"
// in the testbed's root, which stays when the program ends. umockdev aborts
// when it sends an event to a socket nobody listens on any more, which a
// device that re-enumerates right after a program ended would do: such
// sockets go before each event.
void removeListenersThatEnded(std::string const& root)
{
    std::error_code error;
    for (auto const& entry : std::filesystem::directory_iterator(root, error)) {
        const std::string path = entry.path().string();
        if (entry.path().filename().string().rfind("event", 0) != 0 || !entry.is_socket(error) ||
            path.size() >= sizeof(sockaddr_un::sun_path))
            continue;
        const int probe = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (probe < 0)
            return;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        if (::connect(probe, reinterpret_cast<sockaddr const*>(&address), sizeof address) != 0 && errno == ECONNREFUSED)
            std::filesystem::remove(entry.path(), error);
        ::close(probe);
    }
}

}  // namespace

struct USBTestbed::Plugged {
    std::shared_ptr<VirtualUSBDevice> device;
    std::string syspath;
    std::filesystem::path nodeFile;
    std::shared_ptr<UsbfsNode> node;
    bool present = true;
};

USBTestbed::USBTestbed()
{
    testbed_ = umockdev_testbed_new();
    // The check looks through the preload library at the new testbed.
    if (!umockdev_in_mock_environment()) {
        g_object_unref(testbed_);
        throw std::runtime_error("USBTestbed needs libumockdev-preload (run the test under umockdev-wrapper)");
    }
    // libusb reads descriptors from sysfs only when it finds the USB bus there.
    std::filesystem::create_directories(rootDirectory() + "/sys/bus/usb/devices");
}

USBTestbed::~USBTestbed()
{
    // A program that still has a node open when its handler goes gets no
    // answer to its next request: umockdev's preload aborts it, or it waits
    // for ever. The in-process host reads arriving devices on a thread of its
    // own, and may still be reading one that the test unplugged: every device
    // leaves, and the testbed waits until the host has closed every node.
    unplugAll();
    const auto deadline = std::chrono::steady_clock::now() + kClientsCloseTimeout;
    while (std::any_of(devices_.begin(), devices_.end(), [](auto const& plugged) { return plugged->node->hasClients(); }) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Requests still under way on the testbed's worker thread keep their node.
    for (auto& plugged : devices_)
        plugged->node->shutDown(testbed_);
    g_object_unref(testbed_);
    devices_.clear();
}

std::string USBTestbed::rootDirectory() const
{
    gchar* root = umockdev_testbed_get_root_dir(testbed_);
    std::string directory(root);
    g_free(root);
    return directory;
}

std::shared_ptr<VirtualUSBDevice> USBTestbed::plug(DeviceSpec spec)
{
    auto device = std::make_shared<VirtualUSBDevice>(std::move(spec));
    const std::uint8_t address = ++lastAddress_;
    device->address_ = address;
    DeviceSpec const& s = device->spec();

    const std::string busnum = threeDigits(device->busNumber());
    const std::string devnum = threeDigits(address);
    const std::string devnode = "/dev/bus/usb/" + busnum + "/" + devnum;
    const std::string name = "usb1/1-" + std::to_string(address - 1);
    const std::string busText = std::to_string(device->busNumber()) + "\n";
    const std::string addressText = std::to_string(address) + "\n";
    const std::string vendorText = hex4(s.vendorId);
    const std::string productText = hex4(s.productId);

    // Adding the device announces it, and libusb may open it at once: its
    // descriptors and its node are in place before.
    std::vector<std::uint8_t> descriptors = device->deviceDescriptor();
    const std::vector<std::uint8_t> configuration = device->configurationDescriptor();
    descriptors.insert(descriptors.end(), configuration.begin(), configuration.end());
    const std::filesystem::path deviceDirectory = rootDirectory() + "/sys/devices/" + name;
    std::filesystem::create_directories(deviceDirectory);
    std::ofstream(deviceDirectory / "descriptors", std::ios::binary)
        .write(reinterpret_cast<char const*>(descriptors.data()), static_cast<std::streamsize>(descriptors.size()));
    const std::filesystem::path nodeFile = rootDirectory() + devnode;
    std::filesystem::create_directories(nodeFile.parent_path());
    auto plugged = std::make_unique<Plugged>();
    plugged->device = device;
    plugged->nodeFile = nodeFile;
    plugged->node = UsbfsNode::create(testbed_, devnode, nodeFile.string(), device);

    removeListenersThatEnded(rootDirectory());
    gchar* syspath = umockdev_testbed_add_device(
        testbed_, "usb", name.c_str(), nullptr,
        // attributes
        "busnum", busText.c_str(), "devnum", addressText.c_str(), "bConfigurationValue", "1\n", "speed", "480\n",
        "idVendor", vendorText.c_str(), "idProduct", productText.c_str(), nullptr,
        // properties
        "DEVNAME", devnode.c_str(), "DEVTYPE", "usb_device", "BUSNUM", busnum.c_str(), "DEVNUM", devnum.c_str(),
        nullptr);
    if (!syspath) {
        plugged->node->shutDown(testbed_);
        throw std::runtime_error("cannot add " + name + " to the testbed");
    }
    plugged->syspath = syspath;
    g_free(syspath);
    devices_.push_back(std::move(plugged));
    return device;
}

void USBTestbed::unplug(VirtualUSBDevice const& device)
{
    for (auto& plugged : devices_) {
        if (plugged->device.get() != &device || !plugged->present)
            continue;
        plugged->present = false;
        plugged->node->unplug();
        removeListenersThatEnded(rootDirectory());
        umockdev_testbed_uevent(testbed_, plugged->syspath.c_str(), "remove");
        umockdev_testbed_remove_device(testbed_, plugged->syspath.c_str());
        // Like the kernel's, the node goes with the device: a program that
        // opens it late finds nothing, and never waits for an answer that a
        // node whose handler went would not give.
        std::error_code error;
        std::filesystem::remove(plugged->nodeFile, error);
        return;
    }
}

void USBTestbed::unplugAll()
{
    for (auto& plugged : devices_)
        if (plugged->present)
            unplug(*plugged->device);
}

}  // namespace VQ::Kestrel2::Testing
