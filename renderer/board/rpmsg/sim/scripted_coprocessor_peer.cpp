/*
 * Records endpoint events and messages per channel and runs a scripted responder for a channel
 * that has one. The bus writes through the three coprocessor_peer methods while test threads read
 * copies or wait on changed_, with mutex_ guarding the shared lists and maps.
 */
#include "board/rpmsg/sim/scripted_coprocessor_peer.hpp"

#include <algorithm>

namespace vq::stm32mp1::sim {

void scripted_coprocessor_peer::answer(const std::string& channel, responder respond)
{
    std::lock_guard lock(mutex_);
    // An empty function is accepted and turns answering off for the channel, since
    // message_received tests it before the call.
    responders_[channel] = std::move(respond);
}

std::vector<scripted_coprocessor_peer::message> scripted_coprocessor_peer::messages(std::string_view channel) const
{
    std::lock_guard lock(mutex_);
    // find leaves the map untouched, so asking about an unknown channel yields an empty list and
    // adds no entry.
    const auto found = messages_.find(channel);
    return found != messages_.end() ? found->second : std::vector<message>{};
}

bool scripted_coprocessor_peer::wait_for_messages(std::string_view channel, std::size_t count,
                                                  std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        const auto found = messages_.find(channel);
        return found != messages_.end() && found->second.size() >= count;
    });
}

std::vector<std::string> scripted_coprocessor_peer::created_endpoints() const
{
    std::lock_guard lock(mutex_);
    return created_;
}

std::vector<std::string> scripted_coprocessor_peer::destroyed_endpoints() const
{
    std::lock_guard lock(mutex_);
    return destroyed_;
}

bool scripted_coprocessor_peer::wait_for_destroyed(std::string_view channel, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // Looks through the whole history, so an endpoint destroyed before the call satisfies the wait
    // at once.
    return changed_.wait_for(lock, timeout,
                             [&] { return std::find(destroyed_.begin(), destroyed_.end(), channel) != destroyed_.end(); });
}

void scripted_coprocessor_peer::endpoint_created(coprocessor_link& /*link*/, std::string_view channel)
{
    std::lock_guard lock(mutex_);
    created_.emplace_back(channel);
    changed_.notify_all();
}

void scripted_coprocessor_peer::message_received(coprocessor_link& link, std::string_view channel,
                                                 std::span<const std::byte> message)
{
    responder respond;
    {
        std::lock_guard lock(mutex_);
        auto& recorded = messages_[std::string(channel)];
        // Copies the bytes, because the span points into a buffer the bus reuses for later
        // messages.
        recorded.emplace_back(message.begin(), message.end());
        if (const auto found = responders_.find(channel); found != responders_.end()) {
            // The responder is copied and called outside the lock, so it may itself call
            // messages() or answer().
            respond = found->second;
        }
    }
    if (respond) {
        respond(link, message);
    }
    // Sleeping waiters are notified after the responder ran, but one that checks the list earlier
    // can return before the answer is sent.
    changed_.notify_all();
}

void scripted_coprocessor_peer::endpoint_destroyed(coprocessor_link& /*link*/, std::string_view channel)
{
    std::lock_guard lock(mutex_);
    destroyed_.emplace_back(channel);
    changed_.notify_all();
}

}  // namespace vq::stm32mp1::sim
