#pragma once

#include "base/tlsf/tlsf.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <memory_resource>

namespace vq::tlsf {

// A memory resource that serves allocations from a pool inside the object,
// managed by TLSF: bounded-time allocation and release, and no system
// allocation while the pool has room. What the pool cannot serve (exhausted,
// or a request TLSF refuses) goes to the upstream resource; release is decided
// by address, so upstream blocks go back upstream. Takes no lock: use it from
// one thread at a time.
template <std::size_t Size>
class alignas(64) tlsf_memory_resource final : public std::pmr::memory_resource {
public:
    // Size bytes of pool plus room for TLSF's control structure.
    static constexpr std::size_t storage_size = Size + 8192;

    // The upstream is the default resource at construction.
    tlsf_memory_resource() : tlsf_memory_resource(std::pmr::get_default_resource()) {}

    explicit tlsf_memory_resource(std::pmr::memory_resource* upstream)
        : tlsf_(tlsf_create_with_pool(storage_.data(), storage_.size())), upstream_(upstream)
    {
    }

    ~tlsf_memory_resource() override { tlsf_destroy(tlsf_); }

    tlsf_memory_resource(const tlsf_memory_resource&) = delete;
    tlsf_memory_resource& operator=(const tlsf_memory_resource&) = delete;

    std::pmr::memory_resource* upstream_resource() const noexcept { return upstream_; }

    // True when `p` lies in this resource's pool.
    bool owns(const void* p) const noexcept
    {
        const auto* byte = static_cast<const std::byte*>(p);
        return std::less_equal<>{}(storage_.data(), byte) && std::less<>{}(byte, storage_.data() + storage_.size());
    }

    // The TLSF handle, for diagnostics (tlsf_check, tlsf_largest_free_block).
    tlsf_t handle() const noexcept { return tlsf_; }

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        if (void* p = tlsf_memalign(tlsf_, alignment, bytes)) {
            return p;
        }
        return upstream_->allocate(bytes, alignment);
    }

    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override
    {
        if (owns(p)) {
            tlsf_free(tlsf_, p);
        } else {
            upstream_->deallocate(p, bytes, alignment);
        }
    }

    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    alignas(64) std::array<std::byte, storage_size> storage_;
    tlsf_t tlsf_;
    std::pmr::memory_resource* upstream_;
};

// The renderer's one pool of 1 MiB, built during static initialisation by the
// first translation unit that runs (so it is ready for any static object that
// includes this header) and destroyed at exit. It is not the default
// resource: code asks for it explicitly, through global_memory_resource.
inline tlsf_memory_resource<1048576> global_instance;
inline std::pmr::memory_resource* global_memory_resource = &global_instance;

}  // namespace vq::tlsf
