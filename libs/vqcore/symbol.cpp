/*
 * Interns text in a hash table of 4096 singly linked chains behind one mutex. The public symbol
 * constructors and from_static_string go through find_or_insert, which returns the entry already
 * there or links a new one; symbol::find only looks. Entries and copied text both come from one
 * monotonic buffer that starts in a static block, so entry addresses stay put and a symbol can be
 * a bare pointer.
 */
#include "vqcore/symbol.hpp"

#include "vqcore/cityhash32.hpp"

#include <new>
#include <ostream>

namespace vq {
namespace detail {

static_assert(sizeof(symbol_entry) == 64 && alignof(symbol_entry) == 64);

namespace {

// The table's first block: the first entries need no heap.
alignas(64) std::byte static_block[symbol_table::static_block_size];

}  // namespace

symbol_entry::symbol_entry(std::string_view text_bytes, std::uint32_t text_hash, bool copy,
                           std::pmr::memory_resource* buffer)
    : text(copy ? decltype(text){std::in_place_type<std::pmr::string>, text_bytes, buffer}
                : decltype(text){borrowed_text{text_bytes.data(), text_bytes.size()}}),
      hash(text_hash)
{
}

std::string_view symbol_entry::view() const noexcept
{
    if (const auto* borrowed = std::get_if<borrowed_text>(&text)) {
        return {borrowed->data, borrowed->size};
    }
    return *std::get_if<std::pmr::string>(&text);
}

symbol_table& symbol_table::instance()
{
    static symbol_table table;
    return table;
}

// Further blocks come from the default resource in force now; the buffer
// grows them by 1.5 each time (0x21000 bytes for the first).
symbol_table::symbol_table()
    : buffer_(static_block, sizeof static_block, std::pmr::get_default_resource())
{
}

symbol_table::~symbol_table()
{
    // The buffer gives its memory back without running destructors, so each entry is destroyed
    // here; `next` is read first because the entry is gone afterwards.
    for (symbol_entry*& head : buckets_) {
        while (head != nullptr) {
            symbol_entry* entry = head;
            head = entry->next;
            entry->~symbol_entry();
        }
    }
}

const symbol_entry* symbol_table::find(std::string_view text)
{
    const std::lock_guard lock(mutex_);
    // The mask picks a bucket because 4096 is a power of two: hash 0xdc56d17a lands in bucket
    // 0x17a.
    for (const symbol_entry* entry = buckets_[cityhash32(text) & (bucket_count - 1)]; entry != nullptr;
         entry = entry->next) {
        if (entry->view() == text) {
            return entry;
        }
    }
    return nullptr;
}

const symbol_entry& symbol_table::find_or_insert(std::string_view text, bool copy)
{
    // One lock spans search and insertion; releasing it between them would let two threads add the
    // same text twice.
    const std::lock_guard lock(mutex_);
    const std::uint32_t text_hash = cityhash32(text);
    symbol_entry*& head = buckets_[text_hash & (bucket_count - 1)];
    for (const symbol_entry* entry = head; entry != nullptr; entry = entry->next) {
        if (entry->view() == text) {
            return *entry;
        }
    }
    // Linking comes last, so the chain is unchanged if allocating the entry or copying its text
    // throws.
    void* block = buffer_.allocate(sizeof(symbol_entry), alignof(symbol_entry));
    auto* entry = new (block) symbol_entry(text, text_hash, copy, &buffer_);
    entry->next = head;
    head = entry;
    return *entry;
}

}  // namespace detail

symbol::symbol()
    : entry_([] {
          // The static keeps the entry, so after the first call a default symbol takes no table
          // lock.
          static const detail::symbol_entry& empty =
              detail::symbol_table::instance().find_or_insert({"", 0}, false);
          return &empty;
      }())
{
}

symbol::symbol(std::string_view text)
    : entry_(&detail::symbol_table::instance().find_or_insert(text, true))
{
}

symbol symbol::from_static_string(const char* data, std::size_t length)
{
    return symbol(detail::symbol_table::instance().find_or_insert({data, length}, false));
}

std::optional<symbol> symbol::find(std::string_view text)
{
    const detail::symbol_entry* entry = detail::symbol_table::instance().find(text);
    if (entry == nullptr) {
        return std::nullopt;
    }
    return symbol(*entry);
}

std::ostream& operator<<(std::ostream& stream, symbol s)
{
    return stream << s.view();
}

}  // namespace vq
