/*
 * Provokes real crashes in child processes and then reads back the minidump that the handler left
 * in a temporary folder. EXPECT_EXIT runs the crashing statement in a child, so the parent
 * survives to look at the file, which u32_at and find_stream pick apart by byte offsets. The last
 * test stays in the parent process and checks how the handler installs itself and gives the signal
 * back.
 */
#include "app/crash/exception_handler.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace vq::crash {
namespace {

namespace fs = std::filesystem;

// Copies with memcpy because an offset need not be aligned for a 32-bit read. The four bytes from
// `offset` must lie inside `bytes`.
std::uint32_t u32_at(const std::vector<char>& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The offset and size of the first stream of `type`.
std::pair<std::uint32_t, std::uint32_t> find_stream(const std::vector<char>& dump, std::uint32_t type)
{
    // The header holds the stream count at byte 8 and the directory's offset at 12. Each directory
    // entry is 12 bytes of type, size and offset, so with a directory at 32 the second entry
    // starts at 44.
    const std::uint32_t count = u32_at(dump, 8);
    const std::uint32_t directory = u32_at(dump, 12);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = directory + 12 * i;
        if (u32_at(dump, entry) == type) {
            return {u32_at(dump, entry + 8), u32_at(dump, entry + 4)};
        }
    }
    // A missing stream shows up as size 0, which fails the callers' size assertions before they
    // use the offset.
    return {0, 0};
}

// Volatile, so the compiler has to read it on each call and cannot treat the recursion as endless
// and drop it.
volatile bool stop_recursion = false;

int recurse(int depth)
{
    // Makes each call take at least 1 KiB of stack; volatile keeps the array from being optimised
    // away.
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (stop_recursion) {
        return frame[0];
    }
    // The addition after the call prevents a tail call, which would turn the recursion into a loop
    // that never fills the stack.
    return recurse(depth + 1) + frame[0];
}

class ExceptionHandler : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer.
        std::string pattern = (fs::temp_directory_path() / "vq-crash-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<fs::path> dumps() const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".dmp") {
                found.push_back(entry.path());
            }
        }
        return found;
    }
    static std::vector<char> read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path folder;
};

TEST_F(ExceptionHandler, ACrashingChildLeavesOneMinidumpWithTheSignalAndTheThreadContext)
{
    // The predicate accepts any way of ending, so the dump found afterwards is what decides. The
    // folder is passed with a trailing slash here, and the file must still land directly in it.
    EXPECT_EXIT(
        {
            exception_handler handler(folder.string() + "/");
            ::raise(SIGSEGV);
        },
        [](int) { return true; }, "");

    const auto files = dumps();
    ASSERT_EQ(files.size(), 1U);
    EXPECT_EQ(files[0].filename().string().size(), 36U + 4U);
    const auto dump = read(files[0]);
    // 32 bytes is the whole minidump header, so the reads at 8 and 12 in find_stream stay inside
    // the file.
    ASSERT_GE(dump.size(), 32U);
    EXPECT_EQ(std::string(dump.data(), 4), "MDMP");

    // Stream 6 is the exception: thread id and padding (8), the exception record (152) and the
    // context's location (8) make 168. The record begins with its code, here the signal.
    const auto [exception, exception_size] = find_stream(dump, 6);
    ASSERT_EQ(exception_size, 168U);
    EXPECT_EQ(u32_at(dump, exception + 8), static_cast<std::uint32_t>(SIGSEGV));

    // Stream 3 is the thread list: a 4-byte count plus 48 bytes for one thread make 52. Offsets
    // after `threads + 4` are relative to that thread's entry.
    const auto [threads, threads_size] = find_stream(dump, 3);
    ASSERT_EQ(threads_size, 52U);
    EXPECT_EQ(u32_at(dump, threads), 1U);
    EXPECT_EQ(u32_at(dump, threads + 4), u32_at(dump, exception));  // the crashing thread
    const std::uint32_t stack_size = u32_at(dump, threads + 4 + 32);
    const std::uint32_t stack_rva = u32_at(dump, threads + 4 + 36);
    const std::uint32_t context_size = u32_at(dump, threads + 4 + 40);
    const std::uint32_t context_rva = u32_at(dump, threads + 4 + 44);
    EXPECT_GT(stack_size, 0U);
    // The stack bytes come last in the file, so a truncated write would break this sum.
    EXPECT_EQ(dump.size(), stack_rva + stack_size);
#if defined(__x86_64__)
    ASSERT_EQ(context_size, 1232U);
    EXPECT_EQ(u32_at(dump, context_rva + 48) & 0x00100003U, 0x00100003U);  // AMD64, control and integer
    EXPECT_NE(u32_at(dump, context_rva + 248), 0U);                        // the instruction pointer
#endif
}

// The handler cannot run on the exhausted stack; without an alternate one the child would die and
// leave no dump.
TEST_F(ExceptionHandler, AStackOverflowStillDumpsOnTheAlternateStack)
{
    EXPECT_EXIT(
        {
            exception_handler handler(folder.string());
            recurse(0);
        },
        [](int) { return true; }, "");
    ASSERT_EQ(dumps().size(), 1U);
    EXPECT_EQ(std::string(read(dumps()[0]).data(), 4), "MDMP");
}

TEST_F(ExceptionHandler, OneHandlerAtATimeAndThePreviousHandlersComeBack)
{
    struct sigaction before {};
    ::sigaction(SIGSEGV, nullptr, &before);
    {
        exception_handler handler(folder.string());
        // The refused second handler must leave the first installed, which the next query
        // confirms.
        EXPECT_THROW(exception_handler second(folder.string()), std::logic_error);
        struct sigaction during {};
        ::sigaction(SIGSEGV, nullptr, &during);
        EXPECT_NE(during.sa_sigaction, before.sa_sigaction);
    }
    struct sigaction after {};
    ::sigaction(SIGSEGV, nullptr, &after);
    EXPECT_EQ(after.sa_sigaction, before.sa_sigaction);
    EXPECT_TRUE(dumps().empty());
}

}  // namespace
}  // namespace vq::crash
