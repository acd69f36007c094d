#pragma once

#include <fmt/format.h>

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory_resource>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// Interned strings. Every distinct text turned into a symbol is stored once in
// one process-wide table and a symbol is a handle to that entry: equal texts
// give equal symbols, comparing is a pointer comparison and the hash is stored.
// Entries are immutable and live until the process exits, so using an existing
// symbol from any thread needs no lock.
namespace vq {

namespace detail {

// Text that lives as long as the program (a string literal): not copied.
struct borrowed_text {
    const char* data;
    std::size_t size;
};

// One distinct text. Exactly 64 bytes, taken 64-aligned from the table's
// monotonic buffer; never moved, never freed before exit.
struct alignas(64) symbol_entry {
    symbol_entry(std::string_view text, std::uint32_t text_hash, bool copy,
                 std::pmr::memory_resource* buffer);

    std::string_view view() const noexcept;

    symbol_entry* next = nullptr;
    // Owned copies use the table's buffer: up to 15 bytes inside the entry,
    // longer ones in a block of length + 1 bytes.
    std::variant<borrowed_text, std::pmr::string> text;
    std::uint32_t hash;
};

class symbol_table {
public:
    static constexpr std::size_t bucket_count = 4096;
    static constexpr std::size_t static_block_size = 0x16000;

    // The process-wide table, made on first call.
    static symbol_table& instance();

    // Finds the entry of `text` or inserts one; a new entry copies the text
    // when `copy` is true and otherwise borrows the caller's bytes.
    // Throws std::system_error when the lock fails and the upstream
    // resource's exception when the buffer cannot grow; nothing is inserted then.
    const symbol_entry& find_or_insert(std::string_view text, bool copy);
    // The entry of `text`, or null when no symbol of it was made.
    const symbol_entry* find(std::string_view text);

    symbol_table(const symbol_table&) = delete;
    symbol_table& operator=(const symbol_table&) = delete;

private:
    symbol_table();
    ~symbol_table();

    std::array<symbol_entry*, bucket_count> buckets_{};
    std::mutex mutex_;
    std::pmr::monotonic_buffer_resource buffer_;
};

}  // namespace detail

class symbol {
public:
    // The symbol of the empty text.
    symbol();
    // The symbol of `text`; a new entry keeps a copy of it.
    explicit symbol(std::string_view text);

    // The symbol of `length` bytes at `data`; a new entry keeps only the
    // pointer, so the bytes must live as long as the program.
    static symbol from_static_string(const char* data, std::size_t length);

    // The symbol of `text` when one was made before; never makes one.
    static std::optional<symbol> find(std::string_view text);

    std::string_view view() const noexcept { return entry_->view(); }
    std::uint32_t hash() const noexcept { return entry_->hash; }

    friend bool operator==(symbol a, symbol b) noexcept { return a.entry_ == b.entry_; }
    // Orders by table entry: a total order, fixed within one run, that is
    // not the order of the texts.
    friend std::strong_ordering operator<=>(symbol a, symbol b) noexcept
    {
        return std::compare_three_way{}(a.entry_, b.entry_);
    }

private:
    explicit symbol(const detail::symbol_entry& entry) noexcept : entry_(&entry) {}

    const detail::symbol_entry* entry_;
};

std::ostream& operator<<(std::ostream& stream, symbol s);

}  // namespace vq

template <>
struct std::hash<vq::symbol> {
    std::size_t operator()(vq::symbol s) const noexcept { return s.hash(); }
};

template <>
struct fmt::formatter<vq::symbol> : fmt::formatter<std::string_view> {
    template <typename FormatContext>
    auto format(vq::symbol s, FormatContext& context) const
    {
        return fmt::formatter<std::string_view>::format(s.view(), context);
    }
};
