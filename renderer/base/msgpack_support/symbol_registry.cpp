/*
 * Gives symbols consecutive ids and resolves them both ways under one mutex. A vector owns each
 * entry at the index equal to its id, so an id resolves by indexing. The same entry hangs in a
 * hash chain, so a symbol resolves by a short walk. The lookup helpers take no lock themselves:
 * the public calls lock first.
 */
#include "base/msgpack_support/symbol_registry.hpp"

#include <boost/container/static_vector.hpp>
#include <boost/container/throw_exception.hpp>
#include <spdlog/spdlog.h>

#include <array>
#include <mutex>

namespace vq::msgpack_support {

namespace {

struct entry {
    entry* next = nullptr;
    symbol name;
    std::uint16_t id = 0;
};

// A power of two, so hash & 2047 keeps the low 11 bits and is always a valid bucket index.
constexpr std::size_t bucket_count = 2048;

}  // namespace

// Entries in id order, and the same entries chained into a fixed set of
// buckets by the symbol's stored hash; every call holds the lock for its
// few steps.
struct symbol_registry::impl {
    mutable std::mutex mutex;
    boost::container::static_vector<std::unique_ptr<entry>, max_size> entries;
    std::array<entry*, bucket_count> buckets{};

    entry*& bucket_of(symbol s) { return buckets[s.hash() & (bucket_count - 1)]; }

    const entry* find(symbol s) const
    {
        for (const entry* e = buckets[s.hash() & (bucket_count - 1)]; e != nullptr; e = e->next) {
            if (e->name == s) {
                return e;
            }
        }
        return nullptr;
    }
};

symbol_registry::symbol_registry() : impl_(std::make_unique<impl>()) {}

symbol_registry::~symbol_registry() = default;

std::uint16_t symbol_registry::add(symbol s)
{
    std::lock_guard lock(impl_->mutex);
    // Looked up before the size check, so a repeated symbol still gets its id when all ids are
    // taken.
    if (const entry* existing = impl_->find(s)) {
        spdlog::warn("symbol_registry: symbol already registered: {}", s);
        return existing->id;
    }
    if (impl_->entries.size() == max_size) {
        boost::container::throw_bad_alloc();
    }
    auto& head = impl_->bucket_of(s);
    const auto id = static_cast<std::uint16_t>(impl_->entries.size());
    // The new entry links to the old head. The bucket changes only after push_back, so a failed
    // allocation leaves the chain as it was.
    impl_->entries.push_back(std::make_unique<entry>(entry{head, s, id}));
    head = impl_->entries.back().get();
    return id;
}

std::uint16_t symbol_registry::id_of(symbol s) const noexcept
{
    std::lock_guard lock(impl_->mutex);
    const entry* e = impl_->find(s);
    return e != nullptr ? e->id : no_id;
}

std::optional<symbol> symbol_registry::symbol_of(std::uint16_t id) const noexcept
{
    std::lock_guard lock(impl_->mutex);
    if (id >= impl_->entries.size()) {
        return std::nullopt;
    }
    return impl_->entries[id]->name;
}

std::size_t symbol_registry::size() const noexcept
{
    std::lock_guard lock(impl_->mutex);
    return impl_->entries.size();
}

std::vector<symbol> symbol_registry::symbols() const
{
    std::lock_guard lock(impl_->mutex);
    std::vector<symbol> names;
    names.reserve(impl_->entries.size());
    for (const auto& e : impl_->entries) {
        names.push_back(e->name);
    }
    return names;
}

void symbol_registry::clear() noexcept
{
    std::lock_guard lock(impl_->mutex);
    // The buckets hold plain pointers to the entries, so they must be emptied together with them.
    impl_->buckets.fill(nullptr);
    impl_->entries.clear();
}

}  // namespace vq::msgpack_support
