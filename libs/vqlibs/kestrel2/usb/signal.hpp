#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// Thread-safe signals with connection objects. Emitting copies the connected
// slots under the signal's mutex and calls them without any lock, in
// connection order, so a slot may connect or disconnect slots itself.
namespace VQ::Kestrel2 {

class SignalConnection {
public:
    SignalConnection() = default;
    explicit SignalConnection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}

    // Breaks the connection; a second call does nothing. A slot copied by an
    // emission already under way may still be called once.
    void disconnect()
    {
        if (auto breakConnection = std::exchange(disconnect_, nullptr))
            breakConnection();
    }
    bool connected() const { return static_cast<bool>(disconnect_); }

private:
    std::function<void()> disconnect_;
};

template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    SignalConnection connect(Slot slot)
    {
        std::lock_guard lock(state_->mutex);
        const std::uint64_t id = ++state_->lastId;
        state_->slots.emplace_back(id, std::make_shared<Slot>(std::move(slot)));
        return SignalConnection([weak = std::weak_ptr<State>(state_), id] {
            if (auto state = weak.lock())
                state->disconnect(id);
        });
    }

    void operator()(Args... args) const
    {
        std::vector<std::shared_ptr<Slot>> slots;
        {
            std::lock_guard lock(state_->mutex);
            slots.reserve(state_->slots.size());
            for (auto const& entry : state_->slots)
                slots.push_back(entry.second);
        }
        for (auto const& slot : slots)
            (*slot)(args...);
    }

private:
    struct State {
        void disconnect(std::uint64_t id)
        {
            std::lock_guard lock(mutex);
            std::erase_if(slots, [id](auto const& entry) { return entry.first == id; });
        }

        std::mutex mutex;
        std::uint64_t lastId = 0;
        std::vector<std::pair<std::uint64_t, std::shared_ptr<Slot>>> slots;
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace VQ::Kestrel2
