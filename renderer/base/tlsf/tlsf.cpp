#include "base/tlsf/tlsf.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>

namespace vq::tlsf {
namespace {

// Every payload starts on a 16-byte boundary (the alignment of max_align_t,
// which std::pmr asks for by default). With one word of overhead a block, this
// holds when every payload size is 8 more than a multiple of 16.
constexpr std::size_t payload_alignment = 16;

// Free blocks are listed by size: sizes below 256 bytes in 32 linear classes
// of 8 bytes; from 256 bytes on, every power of two (first level) split into
// 32 equal ranges (second level).
constexpr std::size_t align_size_log2 = 3;
constexpr unsigned sl_index_count_log2 = 5;
constexpr unsigned sl_index_count = 1U << sl_index_count_log2;
constexpr unsigned fl_index_max = 30;  // blocks stay below 1 GiB
constexpr unsigned fl_index_shift = sl_index_count_log2 + align_size_log2;
constexpr unsigned fl_index_count = fl_index_max - fl_index_shift + 1;
constexpr std::size_t small_block_size = std::size_t{1} << fl_index_shift;

// A block in the pool. `size` is the byte count of the block's payload, which
// starts right after it; its three low bits (free in multiples of 8) say
// whether this block is free, whether the physically previous one is, and
// whether this used block waits in the reuse cache.
// `prev_phys` lies in the last word of the previous block's payload and is
// valid only while that block is free; the free-list links lie in this
// block's own payload and are valid only while this block is free.
struct block_header {
    block_header* prev_phys;
    std::size_t size;
    block_header* next_free;
    block_header* prev_free;
};

constexpr std::size_t block_free_bit = 1;
constexpr std::size_t prev_free_bit = 2;
constexpr std::size_t cached_bit = 4;
constexpr std::size_t flag_bits = block_free_bit | prev_free_bit | cached_bit;
constexpr std::size_t block_overhead = sizeof(std::size_t);
constexpr std::size_t payload_offset = sizeof(block_header*) + sizeof(std::size_t);
constexpr std::size_t block_size_min = sizeof(block_header) - sizeof(block_header*);
constexpr std::size_t block_size_max = std::size_t{1} << fl_index_max;
// A leading gap split off for alignment must hold a whole free block.
constexpr std::size_t gap_minimum = sizeof(block_header);

// The reuse cache: released small blocks (payloads of 24 to 248 bytes) wait
// in a short last-in-first-out stack per size for the next request of exactly
// their size, which they serve without a search, a split or a merge. They
// stay marked used (and cached, so that a second release is refused), linked
// through their payload. A waiting block keeps its neighbours from merging
// through it, so blocks wait only where that costs little: a few of them
// (their count and bytes bounded), never right after a free block (which they
// would keep from growing), and only while the pool is less than three
// quarters full and its used blocks are small on average. Before a request
// would be refused, a step of them (the largest first) goes back to the pool
// and the search runs again: giving one block back costs up to a few cache
// misses, so a step, not the whole cache, bounds the pool's longest
// operation. Once nothing else is in use, the pool becomes one free block
// again at once, without visiting them.
constexpr std::size_t cached_size_limit = 256;
constexpr unsigned cache_stacks = cached_size_limit / payload_alignment;
constexpr std::uint8_t cache_depth = 24;
constexpr std::size_t cached_bytes_max = 8192;
constexpr std::size_t caching_average_size_max = 512;
constexpr unsigned release_step_blocks = 8;

unsigned cache_stack_of(std::size_t size) { return static_cast<unsigned>(size / payload_alignment); }

struct control {
    block_header null_block;  // every empty free list points here
    std::uint32_t fl_bitmap;
    std::uint32_t sl_bitmap[fl_index_count];
    block_header* blocks[fl_index_count][sl_index_count];
    block_header* first_block;
    block_header* sentinel;  // the zero-sized block that ends the pool
    std::size_t pool_bytes;
    std::size_t used_bytes;   // payload bytes of used blocks, waiting ones included
    std::size_t used_blocks;  // the same in blocks
    std::size_t cached_bytes;
    std::size_t cached_blocks;
    block_header* cached[cache_stacks];
    std::uint8_t cached_count[cache_stacks];
};

constexpr std::size_t control_size = (sizeof(control) + 63) / 64 * 64;

std::size_t block_size(const block_header* block) { return block->size & ~flag_bits; }
void set_block_size(block_header* block, std::size_t size) { block->size = size | (block->size & flag_bits); }
bool is_free(const block_header* block) { return (block->size & block_free_bit) != 0; }
bool is_prev_free(const block_header* block) { return (block->size & prev_free_bit) != 0; }
bool is_cached(const block_header* block) { return (block->size & cached_bit) != 0; }
void set_cached(block_header* block, bool cached)
{
    block->size = cached ? block->size | cached_bit : block->size & ~cached_bit;
}
bool is_last(const block_header* block) { return block_size(block) == 0; }
void set_free(block_header* block, bool free)
{
    block->size = free ? block->size | block_free_bit : block->size & ~block_free_bit;
}
void set_prev_free(block_header* block, bool free)
{
    block->size = free ? block->size | prev_free_bit : block->size & ~prev_free_bit;
}

void* payload_of(block_header* block) { return reinterpret_cast<char*>(block) + payload_offset; }
block_header* block_from_payload(void* payload)
{
    return reinterpret_cast<block_header*>(static_cast<char*>(payload) - payload_offset);
}
block_header* block_at(void* payload, std::ptrdiff_t offset)
{
    return reinterpret_cast<block_header*>(static_cast<char*>(payload) + offset);
}
block_header* next_physical(block_header* block)
{
    return block_at(payload_of(block), static_cast<std::ptrdiff_t>(block_size(block) - block_overhead));
}
// The next block, told that `block` precedes it.
block_header* link_next(block_header* block)
{
    block_header* next = next_physical(block);
    next->prev_phys = block;
    return next;
}

constexpr std::size_t align_up(std::size_t x, std::size_t alignment) { return (x + alignment - 1) & ~(alignment - 1); }
std::size_t align_down(std::size_t x, std::size_t alignment) { return x & ~(alignment - 1); }
void* align_pointer(void* p, std::size_t alignment)
{
    return reinterpret_cast<void*>(align_up(reinterpret_cast<std::uintptr_t>(p), alignment));
}

// A payload size that keeps the next payload 16-byte aligned.
constexpr std::size_t payload_size_for(std::size_t bytes)
{
    return align_up(bytes + block_overhead, payload_alignment) - block_overhead;
}
static_assert(payload_size_for(block_size_min) == block_size_min);

// The payload size for a request: 0 when it is refused.
std::size_t adjust_request_size(std::size_t bytes)
{
    if (bytes == 0 || bytes >= block_size_max) {
        return 0;
    }
    const std::size_t size = std::max(payload_size_for(bytes), block_size_min);
    return size < block_size_max ? size : 0;
}

unsigned highest_bit(std::size_t x) { return static_cast<unsigned>(std::bit_width(x)) - 1; }
unsigned lowest_bit(std::uint32_t x) { return static_cast<unsigned>(std::countr_zero(x)); }

struct list_index {
    unsigned fl;
    unsigned sl;
};

// The list that holds free blocks of exactly this size. Sizes vary with
// every request, so this takes no branch on them: below 256 bytes the top bit
// is taken to be bit 8, which gives the first level 0 and the size in steps
// of 8 bytes as the second.
list_index index_for_insert(std::size_t size)
{
    const unsigned top = highest_bit(size | small_block_size);
    const auto fl = top - fl_index_shift + (size >= small_block_size ? 1U : 0U);
    const auto sl = static_cast<unsigned>(size >> (top - sl_index_count_log2)) & (sl_index_count - 1);
    return {fl, sl};
}

// The first list whose every block is at least `size` (rounds up to the
// next second-level range so that any block found fits without a search).
list_index index_for_search(std::size_t size)
{
    if (size >= small_block_size) {
        size += (std::size_t{1} << (highest_bit(size) - sl_index_count_log2)) - 1;
    }
    return index_for_insert(size);
}

void remove_free_block(control* c, block_header* block, list_index index)
{
    block_header* prev = block->prev_free;
    block_header* next = block->next_free;
    next->prev_free = prev;
    prev->next_free = next;
    // Whether the block heads its list and whether that empties the list
    // depend on the sizes in play: worked out without branches.
    block_header*& head = c->blocks[index.fl][index.sl];
    const bool was_head = head == block;
    head = was_head ? next : head;
    const bool emptied = was_head && next == &c->null_block;
    c->sl_bitmap[index.fl] &= ~(static_cast<std::uint32_t>(emptied) << index.sl);
    c->fl_bitmap &= ~(static_cast<std::uint32_t>(c->sl_bitmap[index.fl] == 0) << index.fl);
}

void insert_free_block(control* c, block_header* block, list_index index)
{
    block_header* current = c->blocks[index.fl][index.sl];
    block->next_free = current;
    block->prev_free = &c->null_block;
    current->prev_free = block;
    c->blocks[index.fl][index.sl] = block;
    c->fl_bitmap |= 1U << index.fl;
    c->sl_bitmap[index.fl] |= 1U << index.sl;
}

void insert_free_block(control* c, block_header* block)
{
    insert_free_block(c, block, index_for_insert(block_size(block)));
}

void remove_free_block(control* c, block_header* block)
{
    remove_free_block(c, block, index_for_insert(block_size(block)));
}

bool can_split(const block_header* block, std::size_t size) { return block_size(block) >= sizeof(block_header) + size; }

// Takes `block` out of the free lists for a request of `size` payload bytes:
// what it holds beyond that (and beyond one new header) becomes a free block
// of its own, and the block is marked used.
void use_block(control* c, block_header* block, std::size_t size)
{
    if (can_split(block, size)) {
        block_header* rest = block_at(payload_of(block), static_cast<std::ptrdiff_t>(size - block_overhead));
        // The rest is free and follows a used block; the block after it
        // already knows that a free block precedes it.
        rest->size = (block_size(block) - size - block_overhead) | block_free_bit;
        next_physical(rest)->prev_phys = rest;
        block->size = size | (block->size & prev_free_bit);
        insert_free_block(c, rest);
    } else {
        set_prev_free(next_physical(block), false);
        set_free(block, false);
    }
}

// Splits off the first `gap` bytes of a free block (taken out of the lists)
// as a free block of their own and returns the block that follows them.
block_header* trim_leading(control* c, block_header* block, std::size_t gap)
{
    block_header* rest = block_at(payload_of(block), static_cast<std::ptrdiff_t>(gap - payload_offset));
    rest->size = (block_size(block) - gap) | block_free_bit | prev_free_bit;
    rest->prev_phys = block;
    next_physical(rest)->prev_phys = rest;
    set_block_size(block, gap - block_overhead);
    insert_free_block(c, block);
    return rest;
}

// The bytes to skip at the start of `block`'s payload so that the payload
// after them is aligned and they can form a free block of their own (0 when
// the payload is aligned already).
std::size_t leading_gap(block_header* block, std::size_t alignment)
{
    void* payload = payload_of(block);
    void* aligned = align_pointer(payload, alignment);
    std::size_t gap = static_cast<std::size_t>(static_cast<char*>(aligned) - static_cast<char*>(payload));
    if (gap != 0 && gap < gap_minimum) {
        // Too small to become a free block of its own: move on.
        const std::size_t offset = std::max(gap_minimum - gap, alignment);
        aligned = align_pointer(static_cast<char*>(aligned) + offset, alignment);
        gap = static_cast<std::size_t>(static_cast<char*>(aligned) - static_cast<char*>(payload));
    }
    return gap;
}

struct found_block {
    block_header* block;
    list_index index;  // the list that holds it
};

// Good fit: the first list, from the request's own size class on, that holds
// a block large enough at its head. Below 256 bytes every class holds one size
// only, so its own class's blocks all fit; above, the own class's head is
// tried (a closer fit than any block of the classes above), then the first
// list above it, whose every block is large enough. Bitmap searches and list
// heads only: a request neither finds goes to the caller's fallback, however
// many smaller blocks are listed. The block stays listed.
found_block find_free_block(control* c, std::size_t size)
{
    list_index index = index_for_insert(size);
    if (index.fl >= fl_index_count) {
        return {nullptr, index};
    }
    if (size >= small_block_size) {
        if (block_header* head = c->blocks[index.fl][index.sl]; head != &c->null_block && block_size(head) >= size) {
            return {head, index};
        }
        index = index_for_search(size);
        if (index.fl >= fl_index_count) {
            return {nullptr, index};
        }
    }
    std::uint32_t sl_map = c->sl_bitmap[index.fl] & (~0U << index.sl);
    if (sl_map == 0) {
        const std::uint32_t fl_map = c->fl_bitmap & (~0U << (index.fl + 1));
        if (fl_map == 0) {
            return {nullptr, index};
        }
        index.fl = lowest_bit(fl_map);
        sl_map = c->sl_bitmap[index.fl];
    }
    index.sl = lowest_bit(sl_map);
    return {c->blocks[index.fl][index.sl], index};
}

// Serves `size` payload bytes from the end of a listed free block: what
// precedes them stays a free block where it was, and keeps its place in the
// lists while its size class is unchanged, so that most splits touch no list.
block_header* use_block_end(control* c, found_block found, std::size_t size)
{
    block_header* block = found.block;
    if (!can_split(block, size)) {
        remove_free_block(c, block, found.index);
        set_prev_free(next_physical(block), false);
        set_free(block, false);
        return block;
    }
    set_prev_free(next_physical(block), false);
    const std::size_t rest = block_size(block) - size - block_overhead;
    set_block_size(block, rest);
    block_header* used = next_physical(block);
    used->prev_phys = block;
    used->size = size | prev_free_bit;
    if (const list_index index = index_for_insert(rest); index.fl != found.index.fl || index.sl != found.index.sl) {
        remove_free_block(c, block, found.index);
        insert_free_block(c, block, index);
    }
    return used;
}

// Gives a used block back to the pool, merged with its free neighbours. A
// free block before it that grows within its size class keeps its place in
// the lists.
void release(control* c, block_header* block)
{
    block_header* next = next_physical(block);
    std::size_t size = block_size(block);
    if (is_free(next)) {
        remove_free_block(c, next);
        size += block_size(next) + block_overhead;
        next = next_physical(next);
    }
    if (is_prev_free(block)) {
        block_header* prev = block->prev_phys;
        const list_index listed = index_for_insert(block_size(prev));
        // The merged-away header keeps saying "free", so that releasing the
        // same block again is refused.
        set_free(block, true);
        size += block_size(prev) + block_overhead;
        set_block_size(prev, size);
        next->prev_phys = prev;
        set_prev_free(next, true);
        if (const list_index index = index_for_insert(size); index.fl != listed.fl || index.sl != listed.sl) {
            remove_free_block(c, prev, listed);
            insert_free_block(c, prev, index);
        }
        return;
    }
    // No free block precedes the merged one, and it precedes `next`.
    block->size = size | block_free_bit;
    next->prev_phys = block;
    set_prev_free(next, true);
    insert_free_block(c, block);
}

// True when `pointer` is the payload of a block of this pool that is in use:
// not null, not outside the pool, not released (or cached) already.
bool is_used_block(const control* c, const void* pointer)
{
    const auto address = reinterpret_cast<std::uintptr_t>(pointer);
    const auto first = reinterpret_cast<std::uintptr_t>(c->first_block) + payload_offset;
    const auto end = reinterpret_cast<std::uintptr_t>(c->sentinel);
    return address >= first && address < end && address % payload_alignment == 0 &&
           (block_from_payload(const_cast<void*>(pointer))->size & (block_free_bit | cached_bit)) == 0;
}

// Takes a waiting block of exactly `size` payload bytes, or null.
block_header* take_cached(control* c, std::size_t size)
{
    const unsigned stack = cache_stack_of(size);
    block_header* block = c->cached[stack];
    if (block != nullptr) {
        c->cached[stack] = block->next_free;
        --c->cached_count[stack];
        --c->cached_blocks;
        c->cached_bytes -= size;
        set_cached(block, false);
    }
    return block;
}

// Puts a released block on its cache stack; false when it may not wait. The
// pool's state is asked first: while it rules waiting out, the size, which
// varies with every release, is not looked at.
bool cache(control* c, block_header* block)
{
    const std::size_t size = block_size(block);
    if (4 * c->used_bytes > 3 * c->pool_bytes || c->used_bytes > caching_average_size_max * c->used_blocks ||
        size >= cached_size_limit || c->cached_bytes + size > cached_bytes_max || is_prev_free(block)) {
        return false;
    }
    const unsigned stack = cache_stack_of(size);
    if (c->cached_count[stack] == cache_depth) {
        return false;
    }
    set_cached(block, true);
    block->next_free = c->cached[stack];
    c->cached[stack] = block;
    ++c->cached_count[stack];
    ++c->cached_blocks;
    c->cached_bytes += size;
    return true;
}

void release_used(control* c, block_header* block)
{
    c->used_bytes -= block_size(block);
    --c->used_blocks;
    release(c, block);
}

// Gives up to release_step_blocks waiting blocks back to the pool, the
// largest first.
[[gnu::noinline]] void release_cached_step(control* c)
{
    unsigned left = release_step_blocks;
    for (unsigned stack = cache_stacks; stack-- > 0 && left != 0;) {
        block_header* block = c->cached[stack];
        for (; block != nullptr && left != 0; --left) {
            block_header* next = block->next_free;
            --c->cached_count[stack];
            --c->cached_blocks;
            c->cached_bytes -= block_size(block);
            set_cached(block, false);
            release_used(c, block);
            block = next;
        }
        c->cached[stack] = block;
    }
}

// Once the waiting blocks are all that is in use, the whole pool is free:
// it becomes one free block again, its waiting blocks left untouched (their
// headers still say they wait, so that releasing one again is refused).
[[gnu::noinline]] void reset_to_one_free_block(control* c)
{
    for (std::uint32_t fl_map = c->fl_bitmap; fl_map != 0; fl_map &= fl_map - 1) {
        const unsigned fl = lowest_bit(fl_map);
        for (std::uint32_t sl_map = c->sl_bitmap[fl]; sl_map != 0; sl_map &= sl_map - 1) {
            c->blocks[fl][lowest_bit(sl_map)] = &c->null_block;
        }
        c->sl_bitmap[fl] = 0;
    }
    c->fl_bitmap = 0;
    std::fill_n(c->cached, cache_stacks, nullptr);
    std::fill_n(c->cached_count, cache_stacks, std::uint8_t{0});
    c->cached_blocks = 0;
    c->cached_bytes = 0;
    c->used_blocks = 0;
    c->used_bytes = 0;

    block_header* block = c->first_block;
    block->size = c->pool_bytes | block_free_bit;
    insert_free_block(c, block);
    link_next(block);
    set_prev_free(c->sentinel, true);
}

// The good-fit search and the split, or null: a bitmap search, list heads and
// a bounded number of neighbours.
block_header* allocate(control* c, std::size_t alignment, std::size_t size)
{
    const bool aligned_further = alignment > payload_alignment;
    // With a larger alignment, ask for enough to split off any leading gap.
    const std::size_t wanted = aligned_further ? adjust_request_size(size + alignment + gap_minimum) : size;
    if (wanted == 0) {
        return nullptr;
    }
    const found_block found = find_free_block(c, wanted);
    if (found.block == nullptr) {
        return nullptr;
    }
    if (!aligned_further) {
        return use_block_end(c, found, size);
    }
    block_header* block = found.block;
    remove_free_block(c, block, found.index);
    if (const std::size_t gap = leading_gap(block, alignment); gap != 0) {
        block = trim_leading(c, block, gap);
    }
    use_block(c, block, size);
    return block;
}

}  // namespace

std::size_t tlsf_size() noexcept
{
    return control_size;
}

tlsf_t tlsf_create_with_pool(void* memory, std::size_t bytes) noexcept
{
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    if (memory == nullptr || start % alignof(control) != 0 || bytes < control_size + 4 * payload_alignment) {
        return nullptr;
    }
    // The pool is one free block followed by a zero-sized used sentinel. The
    // free block's size word follows the control structure; its prev_phys
    // word lies inside the control structure and is never used, since
    // nothing precedes the first block.
    const std::uintptr_t first_payload = align_up(start + control_size + block_overhead, payload_alignment);
    const std::size_t pool_bytes = align_down(start + bytes - first_payload, payload_alignment) - block_overhead;
    if (pool_bytes < block_size_min || pool_bytes >= block_size_max) {
        return nullptr;
    }

    auto* c = new (memory) control{};
    c->null_block.next_free = &c->null_block;
    c->null_block.prev_free = &c->null_block;
    for (auto& lists : c->blocks) {
        for (auto& head : lists) {
            head = &c->null_block;
        }
    }

    block_header* block = block_from_payload(reinterpret_cast<void*>(first_payload));
    block->size = pool_bytes;
    set_free(block, true);
    insert_free_block(c, block);
    c->first_block = block;
    c->pool_bytes = pool_bytes;

    c->sentinel = link_next(block);
    c->sentinel->size = 0;
    set_prev_free(c->sentinel, true);
    return c;
}

void tlsf_destroy(tlsf_t) noexcept
{
}

void* tlsf_memalign(tlsf_t tlsf, std::size_t alignment, std::size_t bytes) noexcept
{
    auto* c = static_cast<control*>(tlsf);
    if (alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment >= block_size_max) {
        return nullptr;
    }
    const std::size_t size = adjust_request_size(bytes);
    if (size == 0) {
        return nullptr;
    }
    if (c->cached_blocks != 0 && size < cached_size_limit && alignment <= payload_alignment) {
        if (block_header* block = take_cached(c, size)) {
            return payload_of(block);
        }
    }
    // Before a request is refused, a step of the waiting blocks goes back to
    // the pool and the search runs once more (one call of the search, so that
    // it stays inline here).
    block_header* block = nullptr;
    for (bool retried = false; (block = allocate(c, alignment, size)) == nullptr; retried = true) {
        if (retried || c->cached_bytes == 0) {
            return nullptr;
        }
        release_cached_step(c);
    }
    c->used_bytes += block_size(block);
    ++c->used_blocks;
    return payload_of(block);
}

void tlsf_free(tlsf_t tlsf, void* pointer) noexcept
{
    auto* c = static_cast<control*>(tlsf);
    if (!is_used_block(c, pointer)) {
        return;
    }
    block_header* block = block_from_payload(pointer);
    if (!cache(c, block)) {
        release_used(c, block);
    }
    if (c->cached_blocks != 0 && c->cached_blocks == c->used_blocks) {
        reset_to_one_free_block(c);
    }
}

int tlsf_check(tlsf_t tlsf) noexcept
{
    auto* c = static_cast<control*>(tlsf);
    int faults = 0;
    const auto expect = [&faults](bool sound) { faults += sound ? 0 : 1; };

    // Physical walk: flags agree with the neighbours, no two free blocks
    // touch, the used blocks are counted.
    std::size_t free_in_pool = 0;
    std::size_t used_bytes = 0;
    std::size_t used_blocks = 0;
    std::size_t cached_in_pool = 0;
    bool prev_free = false;
    block_header* block = c->first_block;
    for (; !is_last(block); block = next_physical(block)) {
        expect(block_size(block) >= block_size_min && block_size(block) == payload_size_for(block_size(block)));
        expect(is_prev_free(block) == prev_free);
        expect(!(prev_free && is_free(block)));
        expect(!(is_free(block) && is_cached(block)));
        if (is_free(block)) {
            expect(next_physical(block)->prev_phys == block);
            ++free_in_pool;
        } else {
            used_bytes += block_size(block);
            ++used_blocks;
            cached_in_pool += is_cached(block) ? 1 : 0;
        }
        prev_free = is_free(block);
    }
    expect(block == c->sentinel && is_prev_free(block) == prev_free);
    expect(used_bytes == c->used_bytes && used_blocks == c->used_blocks);

    // Cache stacks: each holds waiting blocks of its own size, as counted.
    std::size_t cached_bytes = 0;
    std::size_t cached_blocks = 0;
    for (unsigned stack = 0; stack < cache_stacks; ++stack) {
        unsigned count = 0;
        for (block_header* entry = c->cached[stack]; entry != nullptr && count <= cache_depth;
             entry = entry->next_free) {
            expect(!is_free(entry) && is_cached(entry) && cache_stack_of(block_size(entry)) == stack);
            cached_bytes += block_size(entry);
            ++count;
        }
        expect(count == c->cached_count[stack]);
        cached_blocks += count;
    }
    expect(cached_blocks == c->cached_blocks && cached_blocks == cached_in_pool && cached_bytes == c->cached_bytes);

    // Free lists: bitmaps match the lists and every block sits in its list.
    std::size_t free_in_lists = 0;
    for (unsigned fl = 0; fl < fl_index_count; ++fl) {
        expect(((c->fl_bitmap >> fl) & 1U) == (c->sl_bitmap[fl] != 0 ? 1U : 0U));
        for (unsigned sl = 0; sl < sl_index_count; ++sl) {
            block_header* head = c->blocks[fl][sl];
            expect(((c->sl_bitmap[fl] >> sl) & 1U) == (head != &c->null_block ? 1U : 0U));
            for (block_header* entry = head; entry != &c->null_block && free_in_lists <= free_in_pool;
                 entry = entry->next_free) {
                const list_index index = index_for_insert(block_size(entry));
                expect(is_free(entry) && !is_prev_free(entry) && index.fl == fl && index.sl == sl);
                expect(entry->next_free->prev_free == entry || entry->next_free == &c->null_block);
                ++free_in_lists;
            }
        }
    }
    expect(free_in_lists == free_in_pool);
    return faults;
}

std::size_t tlsf_largest_free_block(tlsf_t tlsf) noexcept
{
    return tlsf_statistics_of(tlsf).largest_free_block;
}

tlsf_statistics tlsf_statistics_of(tlsf_t tlsf) noexcept
{
    auto* c = static_cast<control*>(tlsf);
    tlsf_statistics statistics;
    for (block_header* block = c->first_block; !is_last(block); block = next_physical(block)) {
        if (is_free(block)) {
            statistics.free_bytes += block_size(block);
            statistics.largest_free_block = std::max(statistics.largest_free_block, block_size(block));
            ++statistics.free_blocks;
        } else if (is_cached(block)) {
            statistics.waiting_bytes += block_size(block);
            ++statistics.waiting_blocks;
        }
    }
    return statistics;
}

}  // namespace vq::tlsf
