/*
 * Two builds of the counting share one tally: each replaced entry point calls count() and then
 * passes the request on, so a call is counted whether or not it succeeds. Without AddressSanitizer
 * the C heap functions themselves are defined here and forward to glibc; with it, the operator new
 * and delete forms are replaced instead and sit on std::malloc and std::free. Totals only grow, so
 * a caller measures a stretch of code by reading the count before and after it. Releases are not
 * counted.
 */
#include "allocation_counter.hpp"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <sys/syscall.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define VQ_BENCH_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature. The test is nested because a preprocessor without that
// macro could not parse the call in the same condition.
#define VQ_BENCH_SANITIZED 1
#endif
#endif

namespace {

// Constant-initialised, so allocations made while other static objects are constructed are counted
// too. Relaxed order is enough for plain tallies that publish no other data.
std::atomic<std::uint64_t> allocations{0};
std::atomic<long> watched_thread{0};
std::atomic<std::uint64_t> watched_allocations{0};

// The calling thread's kernel id, asked once: a thread-local of plain type in
// the program itself allocates nothing when it is read.
long this_thread_id() noexcept
{
    // 0 is no thread's kernel id, so it can mean "not asked yet".
    thread_local long id = 0;
    if (id == 0) {
        id = ::syscall(SYS_gettid);
    }
    return id;
}

// Runs inside malloc itself, so nothing here may allocate: that would call count() again without
// end.
void count() noexcept
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    const long watched = watched_thread.load(std::memory_order_relaxed);
    if (watched != 0 && this_thread_id() == watched) {
        watched_allocations.fetch_add(1, std::memory_order_relaxed);
    }
}

}  // namespace

namespace vq::bench {

std::uint64_t allocation_count() noexcept
{
    return allocations.load(std::memory_order_relaxed);
}

void watch_thread(long thread_id) noexcept
{
    // Counting apart stops before the tally is cleared and resumes with the new thread, so the new
    // tally starts from zero.
    watched_thread.store(0, std::memory_order_relaxed);
    watched_allocations.store(0, std::memory_order_relaxed);
    watched_thread.store(thread_id, std::memory_order_relaxed);
}

std::uint64_t watched_thread_allocation_count() noexcept
{
    return watched_allocations.load(std::memory_order_relaxed);
}

}  // namespace vq::bench

#if defined(VQ_BENCH_SANITIZED)

bool vq::bench::counts_c_heap() noexcept
{
    return false;
}

namespace {

void* counted_new_or_null(std::size_t size) noexcept
{
    count();
    // malloc(0) may return null, which counted_new would take for a failure; hence at least one
    // byte.
    return std::malloc(size == 0 ? 1 : size);
}

void* counted_new_or_null(std::size_t size, std::align_val_t alignment) noexcept
{
    count();
    const auto align = static_cast<std::size_t>(alignment);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc asks: 100 bytes at
    // alignment 64 become 128.
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}

// An empty pack picks the plain overload above, one alignment the aligned one; null becomes the
// exception that the throwing forms of new owe their callers.
template <class... Alignment>
void* counted_new(std::size_t size, Alignment... alignment)
{
    if (void* p = counted_new_or_null(size, alignment...))
        return p;
    throw std::bad_alloc();
}

}  // namespace

// Every form of operator new is replaced, the nothrow ones too: a block that
// one of AddressSanitizer's own forms made must never reach the free() below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted_new_or_null(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted_new_or_null(size); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return counted_new_or_null(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return counted_new_or_null(size, alignment);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

void* operator new(std::size_t size) { return counted_new(size); }
void* operator new[](std::size_t size) { return counted_new(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return counted_new(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return counted_new(size, alignment); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

#else

bool vq::bench::counts_c_heap() noexcept
{
    return true;
}

// glibc's own entry points; the definitions below take the public names, so
// every caller in the process (operator new included) comes through them.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

// free() needs no replacement: glibc's own releases blocks from these entry points.
void* malloc(std::size_t size) noexcept
{
    count();
    return __libc_malloc(size);
}

// The parameter is count_of because the name count would hide the function called below.
void* calloc(std::size_t count_of, std::size_t size) noexcept
{
    count();
    return __libc_calloc(count_of, size);
}

void* realloc(void* p, std::size_t size) noexcept
{
    // One call counts as one allocation, even when the block is resized in place.
    count();
    return __libc_realloc(p, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    count();
    return __libc_memalign(alignment, size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept
{
    count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept
{
    // A power of two shares no bit with the number below it: 16 & 15 is 0, but 24 & 23 is 16, so
    // 24 is refused. A refused call is not counted.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) {
        return EINVAL;
    }
    count();
    void* p = __libc_memalign(alignment, size);
    // The error is the return value, and *out stays untouched on failure.
    if (p == nullptr) {
        return ENOMEM;
    }
    *out = p;
    return 0;
}
}

#endif
