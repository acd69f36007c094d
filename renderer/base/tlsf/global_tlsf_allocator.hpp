#pragma once

#include "base/tlsf/tlsf_memory_resource.hpp"

#include <cstddef>

namespace vq::tlsf {

// A stateless allocator over the renderer's global pool, for containers that
// build their allocator themselves (Boost.Heap) or must not reach the
// general heap on a real-time path. One thread at a time, like the pool.
template <class T>
struct global_tlsf_allocator {
    using value_type = T;

    global_tlsf_allocator() noexcept = default;
    template <class U>
    global_tlsf_allocator(const global_tlsf_allocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        return static_cast<T*>(global_memory_resource->allocate(count * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t count) noexcept
    {
        global_memory_resource->deallocate(p, count * sizeof(T), alignof(T));
    }

    template <class U>
    friend bool operator==(const global_tlsf_allocator&, const global_tlsf_allocator<U>&) noexcept
    {
        return true;
    }
};

}  // namespace vq::tlsf
