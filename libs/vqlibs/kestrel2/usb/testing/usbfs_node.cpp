/*
 * Answers usbfs ioctls from a VirtualUSBDevice for programs that open an emulated device node
 * through umockdev. onIoctl hands each request to handle; submit puts a URB on its client's
 * pending list, finish moves it to the completed list, and reap takes it from there. mutex_ guards
 * the client lists, gone_ and the FIFO state, which umockdev's callbacks, the device's IN
 * completions and the test's calls share. The device runs IN completions with its own mutex held,
 * and they take mutex_, so code here calls the device without holding mutex_. shutDown must come
 * before the last outside reference goes, because the signal connections keep the node alive.
 */
#include "kestrel2/usb/testing/usbfs_node.hpp"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VQ::Kestrel2::Testing {

namespace {

constexpr std::size_t kSetupSize = 8;
// Scatter-gather is not offered, since submit reads a URB's payload from one flat buffer.
constexpr std::uint32_t kCapabilities =
    USBDEVFS_CAP_ZERO_PACKET | USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM;

// A resolved piece of client memory; the caller owns the reference.
UMockdevIoctlData* resolve(UMockdevIoctlData* data, std::size_t offset, std::size_t length)
{
    GError* error = nullptr;
    UMockdevIoctlData* resolved = umockdev_ioctl_data_resolve(data, offset, length, &error);
    if (error)
        g_error_free(error);
    return resolved;
}

// Holds the reference that resolve returns for the length of one request. data is null when the
// client's pointer could not be followed, so callers test it before as(). umockdev copies what is
// written through as() back to the client when the ioctl completes.
struct Resolved {
    explicit Resolved(UMockdevIoctlData* data) : data(data) {}
    ~Resolved()
    {
        if (data)
            g_object_unref(data);
    }
    Resolved(Resolved const&) = delete;
    Resolved& operator=(Resolved const&) = delete;
    template <class T>
    T* as() const
    {
        return reinterpret_cast<T*>(data->data);
    }
    UMockdevIoctlData* data;
};

// Bit 7 gives the direction in endpoint addresses and in a setup packet's request type alike: 0x81
// and 0xA1 are IN, 0x01 and 0x21 are OUT.
bool isIn(std::uint8_t endpoint)
{
    return (endpoint & 0x80) != 0;
}

}  // namespace

UsbfsNode::Urb::~Urb()
{
    if (urbData)
        g_object_unref(urbData);
    if (bufferData)
        g_object_unref(bufferData);
}

// Attaching is a step of its own because connect calls shared_from_this, which works only once a
// shared_ptr owns the node. If attach throws, the destructor closes what was opened by then.
std::shared_ptr<UsbfsNode> UsbfsNode::create(UMockdevTestbed* testbed, std::string const& devnode,
                                             std::string const& nodeFile, std::shared_ptr<VirtualUSBDevice> device)
{
    std::shared_ptr<UsbfsNode> node(new UsbfsNode(devnode, std::move(device)));
    node->attach(testbed, nodeFile);
    return node;
}

UsbfsNode::UsbfsNode(std::string devnode, std::shared_ptr<VirtualUSBDevice> device)
    : devnode_(std::move(devnode)), device_(std::move(device))
{
}

void UsbfsNode::attach(UMockdevTestbed* testbed, std::string const& nodeFile)
{
    if (mkfifo(nodeFile.c_str(), 0666) != 0 && errno != EEXIST)
        throw std::runtime_error("cannot create device node " + nodeFile + ": " + std::strerror(errno));
    // O_RDWR lets the FIFO open with no other program on it. O_NONBLOCK ends the loops in
    // updateReadiness when the FIFO is full or empty, where they would otherwise block.
    node_ = open(nodeFile.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (node_ < 0)
        throw std::runtime_error("cannot open device node " + nodeFile + ": " + std::strerror(errno));
    updateReadiness();

    handler_ = umockdev_ioctl_base_new();
    ioctlConnection_ = connect(handler_, "handle-ioctl", G_CALLBACK(&UsbfsNode::onIoctl));
    connectedConnection_ = connect(handler_, "client-connected", G_CALLBACK(&UsbfsNode::onClientConnected));
    GError* error = nullptr;
    if (!umockdev_testbed_attach_ioctl(testbed, devnode_.c_str(), handler_, &error)) {
        const std::string message = error ? error->message : "unknown error";
        if (error)
            g_error_free(error);
        // The handler's connections already hold references to this node; without this call the
        // two would keep each other alive. The null testbed skips the detach, as nothing was
        // attached.
        shutDown(nullptr);
        throw std::runtime_error("cannot emulate " + devnode_ + ": " + message);
    }
}

// The shared_ptr lives on the heap as the callback's user data, and GLib calls the deleter when
// the connection goes. Each connection is thus one owner of the node until it is disconnected or
// its instance is finalized.
gulong UsbfsNode::connect(gpointer instance, char const* signal, GCallback callback)
{
    return g_signal_connect_data(
        instance, signal, callback, new std::shared_ptr<UsbfsNode>(shared_from_this()),
        [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<UsbfsNode>*>(data); }, GConnectFlags(0));
}

UsbfsNode::~UsbfsNode()
{
    if (handler_)
        g_object_unref(handler_);
    if (node_ >= 0)
        close(node_);
}

bool UsbfsNode::hasClients() const
{
    std::lock_guard lock(mutex_);
    // A client that went before its notification was connected stays listed.
    return std::any_of(clients_.begin(), clients_.end(),
                       [](auto const& entry) { return umockdev_ioctl_client_get_connected(entry.first) != FALSE; });
}

// The caller needs a reference of its own, since the connections dropped here may hold the last
// others.
void UsbfsNode::shutDown(UMockdevTestbed* testbed)
{
    std::map<UMockdevIoctlClient*, Client> clients;
    {
        std::lock_guard lock(mutex_);
        // Once the map is empty, a clientGone that runs at the same time finds no entry and
        // returns, so each client is unreferenced once.
        clients.swap(clients_);
    }
    for (auto& [client, state] : clients) {
        if (state.notifyConnection)
            g_signal_handler_disconnect(client, state.notifyConnection);
        g_object_unref(client);
    }
    if (testbed)
        umockdev_testbed_detach_ioctl(testbed, devnode_.c_str(), nullptr);
    // Releases the references the connections hold.
    if (ioctlConnection_)
        g_signal_handler_disconnect(handler_, std::exchange(ioctlConnection_, 0));
    if (connectedConnection_)
        g_signal_handler_disconnect(handler_, std::exchange(connectedConnection_, 0));
}

// Works in three steps: gone_ makes handle refuse new requests, waiting IN requests are withdrawn
// from the device without mutex_ held, and what is still pending then ends with ESHUTDOWN. An IN
// request that completes in between keeps its data.
void UsbfsNode::unplug()
{
    std::vector<std::uint64_t> tickets;
    {
        std::lock_guard lock(mutex_);
        gone_ = true;
        for (auto& [client, state] : clients_)
            for (auto const& urb : state.pending)
                if (urb->inTicket)
                    tickets.push_back(urb->inTicket);
    }
    for (const auto ticket : tickets)
        device_->hostCancelIn(ticket);
    // finish takes the URB off pending, which ends the inner loop. The URBs can still be reaped,
    // because handle lets reap requests through after gone_ is set.
    std::lock_guard lock(mutex_);
    for (auto& [client, state] : clients_)
        while (!state.pending.empty())
            finish(state.pending.front(), -ESHUTDOWN, {}, 0);
}

gboolean UsbfsNode::onIoctl(UMockdevIoctlBase* /*handler*/, UMockdevIoctlClient* client, gpointer self)
{
    const Result result =
        of(self).handle(client, umockdev_ioctl_client_get_request(client), umockdev_ioctl_client_get_arg(client));
    umockdev_ioctl_client_complete(client, result.value, result.error);
    return TRUE;
}

void UsbfsNode::onClientConnected(UMockdevIoctlBase* /*handler*/, UMockdevIoctlClient* client, gpointer self)
{
    UsbfsNode& node = of(self);
    std::lock_guard lock(node.mutex_);
    // try_emplace ignores a client that is already listed, which would otherwise be referenced and
    // connected twice. The reference keeps the pointer valid as map key and as the owner of
    // interface claims.
    if (const auto [entry, added] = node.clients_.try_emplace(client); added) {
        g_object_ref(client);
        entry->second.notifyConnection =
            node.connect(client, "notify::connected", G_CALLBACK(&UsbfsNode::onClientNotify));
    }
}

void UsbfsNode::onClientNotify(GObject* client, GParamSpec* /*property*/, gpointer self)
{
    auto* ioctlClient = reinterpret_cast<UMockdevIoctlClient*>(client);
    if (!umockdev_ioctl_client_get_connected(ioctlClient))
        of(self).clientGone(ioctlClient);
}

void UsbfsNode::clientGone(UMockdevIoctlClient* client)
{
    std::vector<std::uint64_t> tickets;
    {
        std::lock_guard lock(mutex_);
        const auto found = clients_.find(client);
        if (found == clients_.end())
            return;
        for (auto const& urb : found->second.pending)
            if (urb->inTicket)
                tickets.push_back(urb->inTicket);
        g_signal_handler_disconnect(client, found->second.notifyConnection);
        // The URBs go with their client. Completions hold only weak pointers to them, so a late
        // one finds nothing to finish. The FIFO has to fill again if only this client had
        // completed URBs.
        clients_.erase(found);
        updateReadiness();
    }
    for (const auto ticket : tickets)
        device_->hostCancelIn(ticket);
    // Closing the file releases the interfaces it claimed.
    device_->hostReleaseAll(client);
    // Dropped last: until hostReleaseAll is done, claims still name this address, and a new client
    // could otherwise get the same one.
    g_object_unref(client);
}

UsbfsNode::Result UsbfsNode::handle(UMockdevIoctlClient* client, unsigned long request, UMockdevIoctlData* arg)
{
    {
        std::lock_guard lock(mutex_);
        if (gone_ && request != USBDEVFS_REAPURBNDELAY && request != USBDEVFS_REAPURB)
            return {-1, ENODEV};
    }
    const auto errnoResult = [](int error) { return error == 0 ? Result{0, 0} : Result{-1, error}; };
    switch (request) {
    case USBDEVFS_GET_CAPABILITIES: {
        const Resolved caps(resolve(arg, 0, sizeof(std::uint32_t)));
        if (!caps.data)
            return {-1, EFAULT};
        *caps.as<std::uint32_t>() = kCapabilities;
        return {0, 0};
    }
    case USBDEVFS_SUBMITURB: return submit(client, arg);
    case USBDEVFS_REAPURB:
    case USBDEVFS_REAPURBNDELAY: return reap(client, arg);
    case USBDEVFS_DISCARDURB: {
        unsigned long address = 0;
        // This request passes the URB's address itself, not a pointer to it, so there is nothing
        // to resolve.
        std::memcpy(&address, arg->data, sizeof address);
        return discard(client, address);
    }
    case USBDEVFS_CLAIMINTERFACE:
    case USBDEVFS_RELEASEINTERFACE: {
        const Resolved number(resolve(arg, 0, sizeof(unsigned)));
        if (!number.data)
            return {-1, EFAULT};
        const auto interface = static_cast<std::uint8_t>(*number.as<unsigned>());
        return errnoResult(request == USBDEVFS_CLAIMINTERFACE ? device_->hostClaim(interface, client)
                                                              : device_->hostRelease(interface, client));
    }
    case USBDEVFS_GETDRIVER: {
        const Resolved query(resolve(arg, 0, sizeof(usbdevfs_getdriver)));
        if (!query.data)
            return {-1, EFAULT};
        auto* getDriver = query.as<usbdevfs_getdriver>();
        const auto driver = device_->hostDriver(static_cast<std::uint8_t>(getDriver->interface));
        if (!driver)
            return {-1, ENODATA};
        std::strncpy(getDriver->driver, driver->c_str(), USBDEVFS_MAXDRIVERNAME);
        return {0, 0};
    }
    case USBDEVFS_IOCTL: {
        const Resolved command(resolve(arg, 0, sizeof(usbdevfs_ioctl)));
        if (!command.data)
            return {-1, EFAULT};
        auto* ioctl = command.as<usbdevfs_ioctl>();
        const auto interface = static_cast<std::uint8_t>(ioctl->ifno);
        if (static_cast<unsigned long>(ioctl->ioctl_code) == USBDEVFS_DISCONNECT)
            return errnoResult(device_->hostDetachDriver(interface));
        if (static_cast<unsigned long>(ioctl->ioctl_code) == USBDEVFS_CONNECT) {
            // A positive result is the ioctl's value and a negative one an errno: 1 becomes {1,
            // 0}, -EBUSY becomes {-1, EBUSY}.
            const int bound = device_->hostAttachDriver(interface);
            return bound < 0 ? Result{-1, -bound} : Result{bound, 0};
        }
        return {-1, ENOTTY};
    }
    // Accepted without any effect on the device: claims, queued data and pending URBs stay as they
    // are, even on a reset.
    case USBDEVFS_SETINTERFACE:
    case USBDEVFS_SETCONFIGURATION:
    case USBDEVFS_RESET:
    case USBDEVFS_CLEAR_HALT:
    case USBDEVFS_RESETEP: return {0, 0};
    default: return {-1, ENOTTY};
    }
}

UsbfsNode::Result UsbfsNode::submit(UMockdevIoctlClient* client, UMockdevIoctlData* arg)
{
    auto urb = std::make_shared<Urb>();
    urb->urbData = resolve(arg, 0, sizeof(usbdevfs_urb));
    if (!urb->urbData)
        return {-1, EFAULT};
    auto* submitted = reinterpret_cast<usbdevfs_urb*>(urb->urbData->data);
    urb->address = urb->urbData->client_addr;
    urb->type = submitted->type;
    urb->endpoint = submitted->endpoint;
    const auto length = static_cast<std::size_t>(std::max(submitted->buffer_length, 0));
    if (length > 0) {
        urb->bufferData = resolve(urb->urbData, offsetof(usbdevfs_urb, buffer), length);
        if (!urb->bufferData)
            return {-1, EFAULT};
    }
    std::span<std::uint8_t const> buffer(urb->bufferData ? urb->bufferData->data : nullptr, length);
    const bool control = urb->type == USBDEVFS_URB_TYPE_CONTROL;
    // A control URB starts with its 8-byte setup packet. Isochronous URBs end here with EINVAL.
    if ((control && length < kSetupSize) ||
        (!control && urb->type != USBDEVFS_URB_TYPE_BULK && urb->type != USBDEVFS_URB_TYPE_INTERRUPT))
        return {-1, EINVAL};
    {
        std::lock_guard lock(mutex_);
        const auto found = clients_.find(client);
        if (found == clients_.end())
            return {-1, EBADF};
        // Listed before the device sees it: the device may answer at once, and finish moves only
        // URBs that it finds pending.
        found->second.pending.push_back(urb);
    }

    if (control) {
        ControlSetup setup{buffer[0], buffer[1], static_cast<std::uint16_t>(buffer[2] | buffer[3] << 8),
                           static_cast<std::uint16_t>(buffer[4] | buffer[5] << 8),
                           static_cast<std::uint16_t>(buffer[6] | buffer[7] << 8)};
        // The data stage is the smaller of what the setup announces and what the buffer holds:
        // with a 72-byte buffer, a length of 255 gives 64 bytes.
        const auto stage = buffer.subspan(kSetupSize, std::min<std::size_t>(setup.length, length - kSetupSize));
        const bool in = isIn(setup.requestType);
        ControlReply reply = device_->hostControl(setup, in ? std::span<std::uint8_t const>() : stage);
        std::lock_guard lock(mutex_);
        // A noReply answer matches neither branch: the URB stays pending until the client discards
        // it or goes, or the device is unplugged.
        if (reply.kind == ControlReply::Kind::Stall)
            finish(urb, -EPIPE, {}, 0);
        else if (reply.kind == ControlReply::Kind::Data) {
            // The count leaves out the setup packet: a 34-byte reply to a request for 64 gives 34.
            const int moved = in ? static_cast<int>(std::min(reply.data.size(), stage.size()))
                                 : static_cast<int>(stage.size());
            finish(urb, 0, in ? std::move(reply.data) : std::vector<std::uint8_t>{}, moved);
        }
        return {0, 0};
    }
    if (!isIn(urb->endpoint)) {
        const std::size_t taken = device_->hostSendOut(urb->endpoint, buffer);
        std::lock_guard lock(mutex_);
        finish(urb, 0, {}, static_cast<int>(taken));
        return {0, 0};
    }
    std::weak_ptr<Urb> weak = urb;
    // With data already queued, the device calls the completion before hostRequestIn returns, so
    // mutex_ must not be held here. The weak_ptr and the done flag make a completion do nothing
    // when the URB was discarded, unplugged or freed first.
    const std::uint64_t ticket =
        device_->hostRequestIn(urb->endpoint, length, [this, weak](std::vector<std::uint8_t> bytes) {
            std::lock_guard lock(mutex_);
            if (const auto completed = weak.lock(); completed && !completed->done) {
                const int count = static_cast<int>(bytes.size());
                finish(completed, 0, std::move(bytes), count);
            }
        });
    std::lock_guard lock(mutex_);
    // A URB that is already done keeps ticket 0, so nothing tries to cancel it later.
    if (!urb->done)
        urb->inTicket = ticket;
    return {0, 0};
}

UsbfsNode::Result UsbfsNode::reap(UMockdevIoctlClient* client, UMockdevIoctlData* arg)
{
    std::lock_guard lock(mutex_);
    const auto found = clients_.find(client);
    if (found == clients_.end())
        return {-1, EBADF};
    Client& state = found->second;
    // After an unplug, ENODEV tells the client that nothing more will come; before it, EAGAIN
    // means try later.
    if (state.completed.empty())
        return {-1, gone_ ? ENODEV : EAGAIN};
    const std::shared_ptr<Urb> urb = std::move(state.completed.front());
    state.completed.pop_front();
    updateReadiness();

    // Point the client's URB pointer at the URB and write its results back
    // through the memory resolved when it was submitted.
    const Resolved pointer(resolve(arg, 0, sizeof(void*)));
    if (!pointer.data)
        return {-1, EFAULT};
    umockdev_ioctl_data_set_ptr(pointer.data, 0, urb->urbData);
    auto* reaped = reinterpret_cast<usbdevfs_urb*>(urb->urbData->data);
    reaped->status = urb->status;
    reaped->actual_length = urb->actualLength;
    reaped->error_count = 0;
    if (urb->bufferData && !urb->in.empty()) {
        // Control data goes behind the setup packet. With a 72-byte buffer the room is 64 bytes,
        // and a longer reply is cut to that.
        const std::size_t offset = urb->type == USBDEVFS_URB_TYPE_CONTROL ? kSetupSize : 0;
        const std::size_t room = static_cast<std::size_t>(urb->bufferData->data_len) - offset;
        std::memcpy(urb->bufferData->data + offset, urb->in.data(), std::min(room, urb->in.size()));
    }
    return {0, 0};
}

UsbfsNode::Result UsbfsNode::discard(UMockdevIoctlClient* client, unsigned long address)
{
    std::shared_ptr<Urb> urb;
    {
        std::lock_guard lock(mutex_);
        if (const auto found = clients_.find(client); found != clients_.end())
            for (auto const& pending : found->second.pending)
                if (pending->address == address)
                    urb = pending;
        if (!urb)
            return {-1, EINVAL};
    }
    // A completion that got there first wins: the URB is then ready to reap.
    if (urb->inTicket && !device_->hostCancelIn(urb->inTicket))
        return {-1, EINVAL};
    std::lock_guard lock(mutex_);
    // mutex_ was released in between, so another thread may have finished the URB. One without a
    // ticket, such as an unanswered control request, gets here without asking the device.
    if (urb->done)
        return {-1, EINVAL};
    finish(urb, -ENOENT, {}, 0);
    return {0, 0};
}

// Takes the URB by value because unplug passes a reference into the very list that std::erase
// works on. A URB whose client has gone is marked done but queued nowhere.
void UsbfsNode::finish(std::shared_ptr<Urb> urb, int status, std::vector<std::uint8_t> in, int actualLength)
{
    urb->done = true;
    urb->status = status;
    urb->in = std::move(in);
    urb->actualLength = actualLength;
    for (auto& [client, state] : clients_)
        if (std::erase(state.pending, urb) > 0) {
            state.completed.push_back(urb);
            break;
        }
    updateReadiness();
}

void UsbfsNode::updateReadiness()
{
    bool ready = false;
    for (auto const& [client, state] : clients_)
        ready |= !state.completed.empty();
    // Ready wants an empty FIFO and not ready a full one, so equal flags mean that the FIFO is
    // already right.
    if (ready == drained_)
        return;
    char chunk[4096] = {};
    if (ready)
        while (read(node_, chunk, sizeof chunk) > 0) {
        }
    else
        while (write(node_, chunk, sizeof chunk) > 0) {
        }
    drained_ = ready;
}

}  // namespace VQ::Kestrel2::Testing
