#include "base/msgpack_support/symbol_registry.hpp"

#include <boost/container/static_vector.hpp>
#include <boost/container/throw_exception.hpp>
#include <spdlog/spdlog.h>

#include <array>

namespace vq::msgpack_support {

namespace {

struct entry {
    entry* next = nullptr;
    symbol name;
    std::uint16_t id = 0;
};

constexpr std::size_t bucket_count = 2048;

}  // namespace

// Entries in id order, and the same entries chained into a fixed set of
// buckets by the symbol's stored hash.
struct symbol_registry::impl {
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
    if (const entry* existing = impl_->find(s)) {
        spdlog::warn("symbol_registry: symbol already registered: {}", s);
        return existing->id;
    }
    if (impl_->entries.size() == max_size) {
        boost::container::throw_bad_alloc();
    }
    auto& head = impl_->bucket_of(s);
    const auto id = static_cast<std::uint16_t>(impl_->entries.size());
    impl_->entries.push_back(std::make_unique<entry>(entry{head, s, id}));
    head = impl_->entries.back().get();
    return id;
}

std::uint16_t symbol_registry::id_of(symbol s) const noexcept
{
    const entry* e = impl_->find(s);
    return e != nullptr ? e->id : no_id;
}

std::optional<symbol> symbol_registry::symbol_of(std::uint16_t id) const noexcept
{
    if (id >= impl_->entries.size()) {
        return std::nullopt;
    }
    return impl_->entries[id]->name;
}

std::size_t symbol_registry::size() const noexcept
{
    return impl_->entries.size();
}

void symbol_registry::clear() noexcept
{
    impl_->buckets.fill(nullptr);
    impl_->entries.clear();
}

}  // namespace vq::msgpack_support
