#pragma once

#include <cstddef>

// A two-level segregated fit (TLSF) allocator over caller-provided memory,
// with the TLSF 3.1 call interface. Allocation and release take a bounded
// number of steps, however many blocks are free (bitmap searches and list
// heads, no loops over free blocks), free neighbours are merged at once, and
// nothing is ever asked of the system allocator. While the pool is less than
// three quarters full and its blocks are small on average, a few released
// small blocks wait for the next request of their size instead (at most
// 8 KiB of them, and none right after a free block, which it would keep from
// growing). Before a request would be refused, a step of them (at most 8)
// goes back to the pool and the search runs again, so that no single call
// gives back more; once nothing else is in use the pool is one free block
// again at once, so that releasing every block leaves one free block.
//
// The search is a good fit: the head of the list of the request's own size
// class, else the head of the first list whose every block is large enough. A
// request neither serves is refused (null), however many smaller blocks are
// free, so that the caller's fallback takes it at once.
//
// Blocks are 16-byte aligned with one word of overhead; larger alignments are
// served by over-allocating and splitting off the leading gap. Requests of
// 0 bytes or of 1 GiB and more are refused (null). No function takes a lock.
namespace vq::tlsf {

using tlsf_t = void*;

// Bytes taken by the control structure at the start of the memory given to
// tlsf_create_with_pool.
std::size_t tlsf_size() noexcept;

// Places the control structure at `memory` (8-byte aligned) and makes the
// rest of the `bytes` one pool. Returns null when the memory is misaligned or
// too small or too large for a pool.
tlsf_t tlsf_create_with_pool(void* memory, std::size_t bytes) noexcept;

// Nothing to release: the memory belongs to the caller; blocks still in use
// are left as they are.
void tlsf_destroy(tlsf_t tlsf) noexcept;

// `bytes` at an address that is a multiple of `alignment` (a power of two),
// or null when no free block is large enough or the request is refused.
void* tlsf_memalign(tlsf_t tlsf, std::size_t alignment, std::size_t bytes) noexcept;

// Returns a block from tlsf_memalign. Null, an address outside the pool and a
// block that is free already are ignored.
void tlsf_free(tlsf_t tlsf, void* pointer) noexcept;

// Walks the pool and the free lists and returns the number of inconsistencies
// found (0 for a sound heap). For tests and diagnostics.
int tlsf_check(tlsf_t tlsf) noexcept;

// The largest free block.
std::size_t tlsf_largest_free_block(tlsf_t tlsf) noexcept;

// Free blocks are those any request may be handed; released blocks waiting
// for a request of their own size are counted apart.
struct tlsf_statistics {
    std::size_t free_bytes = 0;          // payload bytes of all free blocks
    std::size_t largest_free_block = 0;  // payload bytes of the largest
    std::size_t free_blocks = 0;
    std::size_t waiting_bytes = 0;
    std::size_t waiting_blocks = 0;
};

// Walks the pool; for diagnostics and benchmarks (fragmentation is
// largest_free_block / free_bytes).
tlsf_statistics tlsf_statistics_of(tlsf_t tlsf) noexcept;

}  // namespace vq::tlsf
