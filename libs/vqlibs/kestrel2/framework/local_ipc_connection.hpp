#pragma once

#include "kestrel2/framework/ipc_connection.hpp"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace VQ::Kestrel2 {

// An in-process stand-in for the link to the hardware service: the service is
// a function that answers each request in place, and pushes notifications
// with notify(). Notifications and the drop are delivered in order on the
// connection's own thread, as the real link does. No socket: nothing outside
// the process can reach it.
class LocalIPCConnection : public IPCConnection {
public:
    // Answers a request in place; false refuses it (the send fails).
    using Service = std::function<bool(Message& request)>;

    explicit LocalIPCConnection(Service service, std::uint64_t connectionId = 1);
    // Stops the delivery thread; undelivered notifications are dropped.
    ~LocalIPCConnection() override;

    bool open(Message& connectMessage, MessageHandler onMessage, DropHandler onDropped, bool midi) override;
    bool isConnected() override { return connected_.load(); }
    bool send(Message& message) override;

    // The service side. A copy of the record (its length() bytes) is
    // delivered to the message handler; false when not connected.
    bool notify(Message const& message);
    // As notify, and returns the record as the handler left it (a request
    // answered in place) and whether it was handled.
    bool request(Message& message);
    // Loses the link: from now on sends fail; the drop handler runs once.
    void drop();
    // Waits until everything queued so far has been delivered.
    void waitIdle();
    bool openedForMIDI() const { return midi_; }

private:
    struct Item {
        std::vector<std::uint32_t> record;
        Message* inPlace = nullptr;
        bool drop = false;
        bool* handled = nullptr;
    };
    void run();
    void enqueue(Item item);

    Service service_;
    std::uint64_t id_;
    std::atomic<bool> connected_ = false;
    bool midi_ = false;
    MessageHandler onMessage_;
    DropHandler onDropped_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Item> queue_;
    std::size_t queued_ = 0;
    std::size_t delivered_ = 0;
    bool stopping_ = false;
    bool dropQueued_ = false;
    std::thread thread_;
};

}  // namespace VQ::Kestrel2
