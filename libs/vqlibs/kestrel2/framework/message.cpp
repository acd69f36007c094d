/*
 * Implements the record's storage, either owned or borrowed, and the length calculations that
 * bound its readers. words_ points at whichever storage is in use, so the accessors treat both
 * alike.
 */
#include "kestrel2/framework/message.hpp"

#include <algorithm>
#include <bit>

namespace VQ::Kestrel2 {

Message::Message(std::uint32_t capacity) : owned_((std::uint64_t(capacity) + 3) / 4, 0)
{
    words_ = owned_.data();
    capacity_ = std::uint32_t(owned_.size() * 4);
}

// The capacity is rounded down to whole words, so 10 bytes count as 8 and no word access crosses
// the end.
Message::Message(void* record, std::uint32_t capacity)
    : words_(static_cast<std::uint32_t*>(record)), capacity_(capacity & ~3u)
{
}

std::unique_ptr<Message> Message::make(std::vector<std::uint32_t> const& words, std::uint32_t capacity)
{
    auto message = std::make_unique<Message>(std::max<std::uint32_t>(std::uint32_t(words.size() * 4), capacity));
    std::copy(words.begin(), words.end(), message->words_);
    return message;
}

float Message::floatWord(std::uint32_t index) const
{
    return std::bit_cast<float>(word(index));
}

void Message::setFloatWord(std::uint32_t index, float value)
{
    setWord(index, std::bit_cast<std::uint32_t>(value));
}

std::uint32_t Message::length() const
{
    if (capacity_ < 4)
        return 0;
    // Added in 64 bits, since a size word near the maximum would otherwise wrap to a tiny length.
    return std::uint32_t(std::min<std::uint64_t>(std::uint64_t(words_[0]) + 12, capacity_));
}

void Message::setPayloadLength(std::uint32_t n)
{
    setWord(7, n);
    // The payload starts at byte 32 and the size word leaves out the first 12 bytes: n = 100 gives
    // 120, and length() gives 132.
    setWord(0, n + 20);
}

}  // namespace VQ::Kestrel2
