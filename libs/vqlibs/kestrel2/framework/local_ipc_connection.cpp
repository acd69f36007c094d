/*
 * Connects a controller to a service function in the same process. send() calls the service
 * directly on the caller's thread, while notify(), request() and drop() queue items that run()
 * delivers one at a time on a single thread. mutex_ guards the queue, the handlers and the two
 * counters by which waitIdle() tells when delivery has caught up. open() must succeed before the
 * other calls have an effect, and it may be called again after a drop.
 */
#include "kestrel2/framework/local_ipc_connection.hpp"

#include "vqcore/thread_name.hpp"

#include <algorithm>

namespace VQ::Kestrel2 {

LocalIPCConnection::LocalIPCConnection(Service service, std::uint64_t connectionId)
    : service_(std::move(service)), id_(connectionId)
{
}

LocalIPCConnection::~LocalIPCConnection()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

bool LocalIPCConnection::open(Message& connectMessage, MessageHandler onMessage, DropHandler onDropped, bool midi)
{
    // The service sees the connect message first; if it refuses, no handler is stored and no
    // thread is started.
    if (connected_ || !service_ || !service_(connectMessage))
        return false;
    {
        std::lock_guard lock(mutex_);
        onMessage_ = std::move(onMessage);
        onDropped_ = std::move(onDropped);
        midi_ = midi;
        dropQueued_ = false;
        // The thread outlives a drop, so reopening reuses it.
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    connected_ = true;
    return true;
}

bool LocalIPCConnection::send(Message& message)
{
    return connected_.load() && service_(message);
}

bool LocalIPCConnection::notify(Message const& message)
{
    if (!connected_)
        return false;
    Item item;
    // Rounds up to whole words: a 13-byte record is stored in 4 words, with the last 3 bytes zero.
    item.record.resize((message.length() + 3) / 4);
    std::copy_n(message.bytes(), message.length(), reinterpret_cast<std::uint8_t*>(item.record.data()));
    enqueue(std::move(item));
    return true;
}

bool LocalIPCConnection::request(Message& message)
{
    if (!connected_)
        return false;
    bool handled = false;
    Item item;
    // The item borrows the caller's record and the local flag instead of copying, which is why
    // this method waits for delivery before it returns.
    item.inPlace = &message;
    item.handled = &handled;
    enqueue(std::move(item));
    waitIdle();
    return handled;
}

void LocalIPCConnection::drop()
{
    // The exchange lets one caller through, and sends already fail before the drop handler runs.
    if (!connected_.exchange(false))
        return;
    std::lock_guard lock(mutex_);
    if (dropQueued_)
        return;
    dropQueued_ = true;
    Item item;
    item.drop = true;
    // Queued by hand because enqueue() would lock mutex_, which is already held here, a second
    // time.
    queue_.push_back(std::move(item));
    ++queued_;
    changed_.notify_all();
}

void LocalIPCConnection::enqueue(Item item)
{
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(item));
    ++queued_;
    changed_.notify_all();
}

void LocalIPCConnection::waitIdle()
{
    std::unique_lock lock(mutex_);
    // A snapshot, so items queued later do not prolong the wait. Do not call this from a handler:
    // its own item counts as delivered only after the handler returns.
    const std::size_t target = queued_;
    changed_.wait(lock, [&] { return delivered_ >= target || stopping_; });
}

void LocalIPCConnection::run()
{
    vq::thread::set_name("IPC connection");
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        Item item = std::move(queue_.front());
        queue_.pop_front();
        // The handlers are copied under the lock and called without it, so they can queue further
        // items and open() can replace the stored ones meanwhile.
        MessageHandler onMessage = onMessage_;
        DropHandler onDropped = onDropped_;
        lock.unlock();
        if (item.inPlace) {
            const bool handled = onMessage && onMessage(id_, *item.inPlace);
            *item.handled = handled;
        } else if (item.drop) {
            if (onDropped)
                onDropped(id_);
        } else if (onMessage) {
            Message message(item.record.data(), std::uint32_t(item.record.size() * 4));
            onMessage(id_, message);
        }
        lock.lock();
        ++delivered_;
        changed_.notify_all();
    }
}

}  // namespace VQ::Kestrel2
