/*
 * Writes a minidump of the crashing thread from inside a signal handler, using stack buffers and
 * system calls instead of the heap. The layout is fixed at compile time: header, directory, three
 * streams and register context are built in one zeroed buffer, and the copied stack follows as the
 * variable tail. The file is written in the order fixed part, stack, stack size, so the descriptor
 * gets its size once the number of readable bytes is known.
 */
#include "app/crash/minidump_writer.hpp"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace vq::crash {
namespace {

static_assert(std::endian::native == std::endian::little, "minidumps are little-endian");

// The minidump format: a header, a directory of streams, then the streams;
// every reference into the file is a 32-bit offset (RVA).
constexpr std::uint32_t minidump_signature = 0x504D444D;  // "MDMP"
constexpr std::uint32_t minidump_version = 0xA793;
constexpr std::uint32_t thread_list_stream = 3;
constexpr std::uint32_t exception_stream = 6;
constexpr std::uint32_t system_info_stream = 7;
constexpr std::uint32_t platform_linux = 0x8201;

constexpr std::size_t header_size = 32;
constexpr std::size_t directory_entry_size = 12;
constexpr std::size_t stream_count = 3;
constexpr std::size_t system_info_size = 56;
constexpr std::size_t empty_string_size = 8;  // length 0, a 16-bit terminator, padding
constexpr std::size_t exception_size = 168;
// A 4-byte thread count and one 48-byte thread record.
constexpr std::size_t thread_list_size = 4 + 48;

// Each part starts where the one before it ends: directory 32, system information 32 + 3 * 12 =
// 68, empty string 124, exception 132, thread list 300, context 352. A changed size moves
// everything after it.
constexpr std::size_t directory_offset = header_size;
constexpr std::size_t system_info_offset = directory_offset + stream_count * directory_entry_size;
constexpr std::size_t empty_string_offset = system_info_offset + system_info_size;
constexpr std::size_t exception_offset = empty_string_offset + empty_string_size;
constexpr std::size_t thread_list_offset = exception_offset + exception_size;
constexpr std::size_t context_offset = thread_list_offset + thread_list_size;
// Inside the thread list: the thread's stack descriptor (start, size, RVA).
constexpr std::size_t stack_descriptor_offset = thread_list_offset + 4 + 24;

constexpr std::size_t max_stack_bytes = 32 * 1024;
// Used as the page size: a copy that stays inside one such chunk does not straddle a readable and
// an unreadable page.
constexpr std::size_t stack_chunk = 4096;

#if defined(__x86_64__)
constexpr std::uint16_t processor_architecture = 9;  // AMD64
constexpr std::size_t context_size = 1232;
#elif defined(__arm__)
constexpr std::uint16_t processor_architecture = 5;  // ARM
constexpr std::size_t context_size = 368;
#else
#error "the minidump writer knows the register contexts of x86-64 and 32-bit ARM only"
#endif

// Rounds up to a multiple of 16. The x86-64 sum 352 + 1232 = 1584 and the ARM sum 352 + 368 = 720
// already are multiples and stay as they are.
constexpr std::size_t stack_offset = (context_offset + context_size + 15) / 16 * 16;

// The fixed part of the file, built in place before it is written.
class dump_buffer {
public:
    // memcpy allows offsets that are not aligned for the type, such as the 64-bit fault address at
    // 132 + 24 = 156. Nothing checks the range: offset plus width must stay within stack_offset.
    void put16(std::size_t offset, std::uint16_t value) { std::memcpy(bytes_.data() + offset, &value, 2); }
    void put32(std::size_t offset, std::uint32_t value) { std::memcpy(bytes_.data() + offset, &value, 4); }
    void put64(std::size_t offset, std::uint64_t value) { std::memcpy(bytes_.data() + offset, &value, 8); }
    // Fills a location descriptor of 8 bytes, the size first and the file offset after it.
    void put_location(std::size_t offset, std::size_t size, std::size_t rva)
    {
        put32(offset, static_cast<std::uint32_t>(size));
        put32(offset + 4, static_cast<std::uint32_t>(rva));
    }
    void copy(std::size_t offset, const void* data, std::size_t size) { std::memcpy(bytes_.data() + offset, data, size); }
    const std::byte* data() const { return bytes_.data(); }

private:
    // Zeroed, so fields that nobody sets read as 0 and the empty string needs no code of its own.
    std::array<std::byte, stack_offset> bytes_{};
};

std::uint32_t current_thread_id()
{
    return static_cast<std::uint32_t>(::syscall(SYS_gettid));
}

// Writes the whole range at the given file offset, resuming after short writes and interruptions.
// On false, part of the data may already be in the file.
bool write_all(int fd, const void* data, std::size_t size, off_t offset)
{
    if (::lseek(fd, offset, SEEK_SET) != offset) {
        return false;
    }
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // The raw system call: the stack is copied as it is, redzones of
        // instrumented builds included, and the kernel reports unreadable
        // memory as EFAULT instead of faulting.
        const long written = ::syscall(SYS_write, fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as failure too; otherwise a write without progress would loop forever.
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// "<folder>/xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx.dmp" from 16 random bytes.
bool dump_path(const char* folder, char* path, std::size_t capacity)
{
    std::array<unsigned char, 16> random{};
    if (::syscall(SYS_getrandom, random.data(), random.size(), 0) != static_cast<long>(random.size())) {
        // Unique enough: the thread id and the time.
        const std::uint64_t seed = (static_cast<std::uint64_t>(current_thread_id()) << 32) ^
                                   static_cast<std::uint64_t>(std::time(nullptr));
        // The seed covers the first 8 of the 16 bytes; the others keep their value.
        std::memcpy(random.data(), &seed, sizeof seed);
    }
    // Sets the version and variant bits of a random UUID: 0xAB becomes 0x4B here, and 0xFF becomes
    // 0xBF in byte 8, whose first digit is thus 8, 9, a or b.
    random[6] = static_cast<unsigned char>((random[6] & 0x0F) | 0x40);
    random[8] = static_cast<unsigned char>((random[8] & 0x3F) | 0x80);

    const std::size_t folder_length = std::strlen(folder);
    // 32 hexadecimal digits and 4 hyphens, then ".dmp".
    constexpr std::size_t name_length = 36 + 4;
    if (folder_length + 1 + name_length + 1 > capacity) {
        return false;
    }
    char* out = path;
    std::memcpy(out, folder, folder_length);
    out += folder_length;
    *out++ = '/';
    constexpr const char* digits = "0123456789abcdef";
    for (std::size_t i = 0; i < random.size(); ++i) {
        // Hyphens before these bytes give groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            *out++ = '-';
        }
        *out++ = digits[random[i] >> 4];
        *out++ = digits[random[i] & 0x0F];
    }
    // The fifth byte is the terminator.
    std::memcpy(out, ".dmp", 5);
    return true;
}

// The registers of the crashing thread in the minidump's context layout;
// returns its stack pointer.
std::uint64_t put_context(dump_buffer& dump, const ucontext_t& context)
{
    const std::size_t c = context_offset;
#if defined(__x86_64__)
    constexpr std::uint32_t context_amd64 = 0x00100000;
    constexpr std::uint32_t control = 0x1;
    constexpr std::uint32_t integer = 0x2;
    constexpr std::uint32_t segments = 0x4;
    constexpr std::uint32_t floating_point = 0x8;
    const auto& registers = context.uc_mcontext.gregs;
    const auto reg = [&](int index) { return static_cast<std::uint64_t>(registers[index]); };

    std::uint32_t flags = context_amd64 | control | integer | segments;
    // The kernel may supply no floating-point state; the flag is then left out, so a reader does
    // not take the zeroed area for real registers.
    if (context.uc_mcontext.fpregs != nullptr) {
        flags |= floating_point;
        dump.put32(c + 52, context.uc_mcontext.fpregs->mxcsr);
        dump.copy(c + 256, context.uc_mcontext.fpregs, 512);
    }
    dump.put32(c + 48, flags);
    // One 64-bit slot packs three 16-bit selectors from the low end up: 0x33 alone means cs = 0x33
    // with gs and fs 0. In the dump fs precedes gs, hence offsets 62 and 64.
    const std::uint64_t segment_registers = reg(REG_CSGSFS);  // cs, gs, fs
    dump.put16(c + 56, static_cast<std::uint16_t>(segment_registers));
    dump.put16(c + 64, static_cast<std::uint16_t>(segment_registers >> 16));
    dump.put16(c + 62, static_cast<std::uint16_t>(segment_registers >> 32));
    dump.put32(c + 68, static_cast<std::uint32_t>(reg(REG_EFL)));
    // The order is that of the minidump context, not of the signal context. Index 4, the stack
    // pointer, lands at 120 + 8 * 4 = 152, and the instruction pointer follows the last entry at
    // 248.
    constexpr std::array<int, 16> integer_registers{REG_RAX, REG_RCX, REG_RDX, REG_RBX, REG_RSP, REG_RBP,
                                                    REG_RSI, REG_RDI, REG_R8,  REG_R9,  REG_R10, REG_R11,
                                                    REG_R12, REG_R13, REG_R14, REG_R15};
    for (std::size_t i = 0; i < integer_registers.size(); ++i) {
        dump.put64(c + 120 + 8 * i, reg(integer_registers[i]));
    }
    dump.put64(c + 248, reg(REG_RIP));
    return reg(REG_RSP);
#elif defined(__arm__)
    constexpr std::uint32_t context_arm = 0x40000000;
    constexpr std::uint32_t integer = 0x2;
    const auto& m = context.uc_mcontext;
    const std::array<unsigned long, 16> registers{m.arm_r0, m.arm_r1, m.arm_r2, m.arm_r3, m.arm_r4,  m.arm_r5,
                                                  m.arm_r6, m.arm_r7, m.arm_r8, m.arm_r9, m.arm_r10, m.arm_fp,
                                                  m.arm_ip, m.arm_sp, m.arm_lr, m.arm_pc};
    dump.put32(c, context_arm | integer);
    // The 32-bit slots start after the flags: r0 at 4, sp at 4 + 4 * 13 = 56 and pc at 64,
    // directly before the status register at 68.
    for (std::size_t i = 0; i < registers.size(); ++i) {
        dump.put32(c + 4 + 4 * i, static_cast<std::uint32_t>(registers[i]));
    }
    dump.put32(c + 68, static_cast<std::uint32_t>(m.arm_cpsr));
    return m.arm_sp;
#endif
}

// Fills everything in the fixed part except the registers, which put_context() writes. The stack
// start must be the stack pointer it returned, so that the descriptor matches the bytes copied
// later.
void put_streams(dump_buffer& dump, int signal, const siginfo_t& info, std::uint64_t stack_start)
{
    dump.put32(0, minidump_signature);
    dump.put32(4, minidump_version);
    dump.put32(8, stream_count);
    dump.put32(12, directory_offset);
    dump.put32(20, static_cast<std::uint32_t>(std::time(nullptr)));

    const std::array<std::array<std::size_t, 3>, stream_count> directory{{
        {system_info_stream, system_info_size, system_info_offset},
        {exception_stream, exception_size, exception_offset},
        {thread_list_stream, thread_list_size, thread_list_offset},
    }};
    for (std::size_t i = 0; i < directory.size(); ++i) {
        // Entry 1, the exception stream, starts at 32 + 12 = 44: type at 44, size at 48, offset at
        // 52.
        const std::size_t entry = directory_offset + i * directory_entry_size;
        dump.put32(entry, static_cast<std::uint32_t>(directory[i][0]));
        dump.put_location(entry + 4, directory[i][1], directory[i][2]);
    }

    dump.put16(system_info_offset, processor_architecture);
    dump.put32(system_info_offset + 20, platform_linux);
    dump.put32(system_info_offset + 24, empty_string_offset);

    // The same id goes into the exception and the thread record, which lets a reader match the
    // crash to its thread.
    const std::uint32_t thread_id = current_thread_id();
    dump.put32(exception_offset, thread_id);
    dump.put32(exception_offset + 8, static_cast<std::uint32_t>(signal));
    dump.put32(exception_offset + 12, static_cast<std::uint32_t>(info.si_code));
    dump.put64(exception_offset + 24, reinterpret_cast<std::uintptr_t>(info.si_addr));
    // The thread record below refers to this same context, so the registers are stored once.
    dump.put_location(exception_offset + 160, context_size, context_offset);

    dump.put32(thread_list_offset, 1);
    dump.put32(thread_list_offset + 4, thread_id);
    dump.put64(stack_descriptor_offset, stack_start);
    dump.put_location(stack_descriptor_offset + 8, 0, stack_offset);  // size filled in once written
    dump.put_location(thread_list_offset + 4 + 40, context_size, context_offset);
}

// Copies the stack from its pointer upwards, page by page, until a page
// cannot be read or the limit is reached; returns the bytes written.
std::size_t write_stack(int fd, std::uint64_t stack_pointer)
{
    std::size_t written = 0;
    auto address = static_cast<std::uintptr_t>(stack_pointer);
    while (written < max_stack_bytes) {
        // An address ending in 0xF10 gives 4096 - 3856 = 240 bytes, then whole pages follow, and
        // the limit cuts the last piece to 3856. An aligned address gives a full 4096, not 0.
        const std::size_t to_page_end = stack_chunk - (address % stack_chunk);
        const std::size_t size = to_page_end < max_stack_bytes - written ? to_page_end : max_stack_bytes - written;
        if (!write_all(fd, reinterpret_cast<const void*>(address), size,
                       static_cast<off_t>(stack_offset + written))) {
            break;
        }
        written += size;
        address += size;
    }
    return written;
}

}  // namespace

// Returns true once the fixed part and the stack size are written, even if the stack could be read
// only in part or not at all. A failure after the file is opened leaves it in the folder.
bool write_minidump(const char* folder, int signal, const siginfo_t& info, const ucontext_t& context)
{
    std::array<char, 4096> path{};
    if (!dump_path(folder, path.data(), path.size())) {
        return false;
    }
    // O_EXCL refuses an existing file, so an earlier dump is not overwritten; the mode lets just
    // the owner read and write it.
    const int fd = ::open(path.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    dump_buffer dump;
    const std::uint64_t stack_pointer = put_context(dump, context);
    put_streams(dump, signal, info, stack_pointer);
    bool written = write_all(fd, dump.data(), stack_offset, 0);
    if (written) {
        const std::uint32_t stack_size = static_cast<std::uint32_t>(write_stack(fd, stack_pointer));
        // Overwrites the 0 that put_streams() left at 328 + 8 = 336. If writing ends before this,
        // the descriptor claims no stack bytes.
        written = write_all(fd, &stack_size, sizeof stack_size, static_cast<off_t>(stack_descriptor_offset + 8));
    }
    ::close(fd);
    return written;
}

}  // namespace vq::crash
