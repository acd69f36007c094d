#pragma once

#include "kestrel2/usb/testing/virtual_usb_device.hpp"

#include <umockdev.h>

#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace VQ::Kestrel2::Testing {

// The usbfs side of one emulated device node (/dev/bus/usb/BBB/DDD): serves
// the ioctls libusb issues on it (URB submission, reaping and discarding,
// interface claims, kernel-driver calls) from a VirtualUSBDevice.
//
// The node is a FIFO that this object keeps full, so that libusb's poll for
// POLLOUT on it sleeps; it drains the FIFO while a completed URB waits to be
// reaped, which is how usbfs signals completions.
//
// The signal connections share the ownership of the node: a request that
// umockdev's worker thread is serving keeps it alive after shutDown.
class UsbfsNode : public std::enable_shared_from_this<UsbfsNode> {
public:
    static std::shared_ptr<UsbfsNode> create(UMockdevTestbed* testbed, std::string const& devnode,
                                             std::string const& nodeFile, std::shared_ptr<VirtualUSBDevice> device);
    ~UsbfsNode();
    UsbfsNode(UsbfsNode const&) = delete;
    UsbfsNode& operator=(UsbfsNode const&) = delete;

    // The device is gone: URBs in flight end with ESHUTDOWN, later requests
    // fail with ENODEV.
    void unplug();
    // Some program still has the node open.
    bool hasClients() const;
    // Stops serving the node; call before the testbed goes.
    void shutDown(UMockdevTestbed* testbed);

private:
    struct Urb {
        Urb() = default;
        Urb(Urb const&) = delete;
        Urb& operator=(Urb const&) = delete;
        ~Urb();

        unsigned long address = 0;  // in the client process
        std::uint8_t type = 0;
        std::uint8_t endpoint = 0;
        UMockdevIoctlData* urbData = nullptr;     // the URB as submitted
        UMockdevIoctlData* bufferData = nullptr;  // its buffer
        std::uint64_t inTicket = 0;
        bool done = false;
        int status = 0;
        int actualLength = 0;
        std::vector<std::uint8_t> in;  // data for the client's buffer
    };
    struct Client {
        gulong notifyConnection = 0;
        std::list<std::shared_ptr<Urb>> pending;
        std::deque<std::shared_ptr<Urb>> completed;
    };
    struct Result {
        long value;
        int error;
    };

    UsbfsNode(std::string devnode, std::shared_ptr<VirtualUSBDevice> device);
    void attach(UMockdevTestbed* testbed, std::string const& nodeFile);
    // Connects `callback`, whose user data holds a reference to this node.
    gulong connect(gpointer instance, char const* signal, GCallback callback);
    static UsbfsNode& of(gpointer data) { return **static_cast<std::shared_ptr<UsbfsNode>*>(data); }

    static gboolean onIoctl(UMockdevIoctlBase* handler, UMockdevIoctlClient* client, gpointer self);
    static void onClientConnected(UMockdevIoctlBase* handler, UMockdevIoctlClient* client, gpointer self);
    static void onClientNotify(GObject* client, GParamSpec* property, gpointer self);

    Result handle(UMockdevIoctlClient* client, unsigned long request, UMockdevIoctlData* arg);
    Result submit(UMockdevIoctlClient* client, UMockdevIoctlData* arg);
    Result reap(UMockdevIoctlClient* client, UMockdevIoctlData* arg);
    Result discard(UMockdevIoctlClient* client, unsigned long address);
    void clientGone(UMockdevIoctlClient* client);
    // Under the mutex.
    void finish(std::shared_ptr<Urb> urb, int status, std::vector<std::uint8_t> in, int actualLength);
    void updateReadiness();

    std::string devnode_;
    std::shared_ptr<VirtualUSBDevice> device_;
    mutable std::mutex mutex_;
    std::map<UMockdevIoctlClient*, Client> clients_;
    bool gone_ = false;
    int node_ = -1;  // this side of the FIFO
    bool drained_ = true;  // a new FIFO is empty
    UMockdevIoctlBase* handler_ = nullptr;
    gulong ioctlConnection_ = 0;
    gulong connectedConnection_ = 0;
};

}  // namespace VQ::Kestrel2::Testing
