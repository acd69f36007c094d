#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace VQ::GP {

// A fixed-capacity FIFO of samples in one or more channels that move
// together. Empty is read = write = 0; full is read = write != 0, or
// write = capacity while read = 0. When the reader catches up with the
// writer both indices go back to 0.
template <typename T>
class RingBuffer {
public:
    RingBuffer(uint32_t capacity, uint32_t channelCount)
        : m_capacity(capacity), m_channelCount(channelCount), m_channels(new T*[channelCount])
    {
        for (uint32_t channel = 0; channel < channelCount; ++channel)
            m_channels[channel] = new T[capacity];
    }
    virtual ~RingBuffer()
    {
        for (uint32_t channel = 0; channel < m_channelCount; ++channel)
            delete[] m_channels[channel];
    }
    RingBuffer(const RingBuffer&) = delete;
    RingBuffer& operator=(const RingBuffer&) = delete;

    uint32_t capacity() const { return m_capacity; }
    uint32_t channelCount() const { return m_channelCount; }

    uint32_t buffered() const
    {
        if (m_write > m_read)
            return m_write - m_read;
        if (m_write < m_read)
            return m_capacity - m_read + m_write;
        return m_read == 0 ? 0 : m_capacity;
    }
    uint32_t free() const { return m_capacity - buffered(); }

    // The buffered samples of a channel that follow each other in memory
    // from the read index.
    std::span<const T> readableRun(uint32_t channel) const
    {
        const uint32_t end = m_write > m_read ? m_write : buffered() == 0 ? m_read : m_capacity;
        return {m_channels[channel] + m_read, end - m_read};
    }
    // Drops `count` samples (at most the readable run) from every channel.
    void consume(uint32_t count)
    {
        m_read += count;
        if (m_read == m_write)
            m_read = m_write = 0;
        else if (m_read == m_capacity)
            m_read = 0;
    }

    // Appends up to free() samples to every channel (one source per
    // channel); returns how many were taken.
    uint32_t write(const T* const* sources, uint32_t count)
    {
        count = std::min(count, free());
        uint32_t done = 0;
        while (done < count) {
            if (m_write == m_capacity)  // the reader has moved on since
                m_write = 0;
            const uint32_t end = m_write >= m_read ? m_capacity : m_read;
            const uint32_t piece = std::min(count - done, end - m_write);
            for (uint32_t channel = 0; channel < m_channelCount; ++channel)
                std::memcpy(m_channels[channel] + m_write, sources[channel] + done, piece * sizeof(T));
            m_write += piece;
            done += piece;
            if (m_write == m_capacity && m_read != 0)
                m_write = 0;
        }
        return count;
    }

private:
    uint32_t m_read = 0;
    uint32_t m_write = 0;
    uint32_t m_capacity;
    uint32_t m_channelCount;
    std::unique_ptr<T*[]> m_channels;
};

}  // namespace VQ::GP
