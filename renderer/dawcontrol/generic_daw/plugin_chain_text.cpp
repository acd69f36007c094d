#include "dawcontrol/generic_daw/plugin_chain_text.hpp"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vq::generic_daw {

namespace {

using odr::models::daw_plugin_entry;
using odr::models::daw_plugin_object;

// JSON containers nest at most this deep in an item: an object entry and its
// children's array take two levels, so the object one level past the entry
// depth still arrives (as an object, to become the fallback entry) while
// anything deeper is dropped as it is parsed. Bounding the tree keeps the
// recursion of the walk below flat; the library's parser is iterative.
constexpr int max_json_depth = 2 * static_cast<int>(max_plugin_chain_depth);

// Builds an item's JSON value in one pass: a container deeper than
// max_json_depth is dropped whole, and an array keeps its first
// max_plugin_chain_entries elements (the walk reads no more of any array,
// each element it reads taking one entry of the chain). What is dropped is
// still read for its syntax.
class bounded_json_builder {
public:
    using json = nlohmann::json;

    json value;
    bool too_deep = false;

    bool null() { return add(nullptr); }
    bool boolean(bool flag) { return add(flag); }
    bool number_integer(json::number_integer_t number) { return add(number); }
    bool number_unsigned(json::number_unsigned_t number) { return add(number); }
    bool number_float(json::number_float_t number, const json::string_t&) { return add(number); }
    bool string(json::string_t& text) { return add(std::move(text)); }
    bool binary(json::binary_t&) { return false; }
    bool start_object(std::size_t) { return open(json::object()); }
    bool key(json::string_t& name)
    {
        key_ = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    // Where a new value goes, or nothing when it is dropped.
    json* place(json&& element)
    {
        if (dropping_ > 0) {
            return nullptr;
        }
        if (open_.empty()) {
            value = std::move(element);
            return &value;
        }
        json& parent = *open_.back();
        if (parent.is_object()) {
            return &(parent[key_] = std::move(element));
        }
        if (parent.size() >= max_plugin_chain_entries) {
            return nullptr;
        }
        parent.push_back(std::move(element));
        return &parent.back();
    }

    bool add(json&& element)
    {
        place(std::move(element));
        return true;
    }

    bool open(json&& container)
    {
        if (dropping_ == 0 && open_.size() > static_cast<std::size_t>(max_json_depth)) {
            too_deep = true;
            dropping_ = 1;
        } else if (dropping_ > 0) {
            ++dropping_;
        } else if (json* placed = place(std::move(container))) {
            open_.push_back(placed);
        } else {
            dropping_ = 1;
        }
        return true;
    }

    bool close()
    {
        if (dropping_ > 0) {
            --dropping_;
        } else {
            open_.pop_back();
        }
        return true;
    }

    // The containers being built, innermost last; their places stay put
    // while a deeper one is open.
    std::vector<json*> open_;
    // The depth inside a container being dropped.
    std::size_t dropping_ = 0;
    json::string_t key_;
};

// The JSON value of an item, bounded as bounded_json_builder says (one error
// line for an item nested too deep), or a discarded value on bad syntax.
nlohmann::json parse_bounded(std::string_view item)
{
    bounded_json_builder builder;
    const bool parsed = nlohmann::json::sax_parse(item, &builder);
    if (builder.too_deep) {
        spdlog::error("parse_plugin_chain: an item nests JSON deeper than {} levels; the deeper values are dropped",
                      max_json_depth);
    }
    return parsed ? std::move(builder.value) : nlohmann::json(nlohmann::json::value_t::discarded);
}

// The name of a child that is not an object: a string's text, a number's,
// boolean's or null's JSON text. An array becomes the fallback entry: its
// deeper levels may have been dropped, so its text would not be what the DAW
// sent, and its text is not rebuilt by walking it.
std::string child_name(const nlohmann::json& child)
{
    if (child.is_string()) {
        return child.get<std::string>();
    }
    return child.is_array() ? std::string{invalid_plugin_entry_name} : child.dump();
}

// The entries kept so far, of all levels, and whether any were dropped.
struct entry_budget {
    std::uint32_t kept = 0;
    bool dropped = false;

    bool full() const { return kept >= max_plugin_chain_entries; }
};

// The object entry of a JSON value at the given depth, or nothing when it is
// malformed; the object counts before its children. Children nested too deep
// become the fallback entry; children past the budget are dropped unread.
std::optional<daw_plugin_entry> object_entry(const nlohmann::json& value, std::size_t depth, entry_budget& budget)
{
    if (!value.is_object()) {
        return std::nullopt;
    }
    const auto name = value.find("n");
    if (name == value.end() || !name->is_string()) {
        return std::nullopt;
    }
    daw_plugin_object object{name->get<std::string>(), {}, true};
    ++budget.kept;
    if (const auto children = value.find("c"); children != value.end()) {
        if (!children->is_array()) {
            return std::nullopt;
        }
        object.is_leaf = false;
        for (const auto& child : *children) {
            if (budget.full()) {
                budget.dropped = true;
                break;
            }
            if (!child.is_object()) {
                object.children.emplace_back(child_name(child));
                ++budget.kept;
            } else if (depth >= max_plugin_chain_depth) {
                object.children.emplace_back(std::string{invalid_plugin_entry_name});
                ++budget.kept;
            } else {
                auto entry = object_entry(child, depth + 1, budget);
                if (!entry) {
                    return std::nullopt;
                }
                object.children.push_back(std::move(*entry));
            }
        }
    }
    return daw_plugin_entry{std::move(object)};
}

// One item of the text; the budget has room for one more entry.
daw_plugin_entry item_entry(std::string_view item, entry_budget& budget)
{
    if (item.size() >= 2 && item.front() == '{' && item.back() == '}') {
        const auto value = parse_bounded(item);
        const entry_budget before = budget;
        if (!value.is_discarded()) {
            if (auto entry = object_entry(value, 1, budget)) {
                return std::move(*entry);
            }
        }
        budget = before;
        ++budget.kept;
        return std::string{invalid_plugin_entry_name};
    }
    ++budget.kept;
    return std::string{item};
}

}  // namespace

parsed_plugin_chain parse_plugin_chain(std::span<const std::uint8_t> text)
{
    parsed_plugin_chain chain;
    entry_budget budget;
    const std::string_view all(reinterpret_cast<const char*>(text.data()), text.size());
    std::size_t start = 0;
    while (start < all.size()) {
        const std::size_t end = std::min(all.find('\0', start), all.size());
        if (end == start) {
            break;
        }
        if (budget.full()) {
            budget.dropped = true;
            break;
        }
        chain.entries.push_back(item_entry(all.substr(start, end - start), budget));
        start = end + 1;
    }
    chain.count = budget.kept;
    if (budget.dropped) {
        spdlog::error("parse_plugin_chain: the chain holds more than {} entries; the entries after them are dropped",
                      max_plugin_chain_entries);
    }
    return chain;
}

std::optional<parsed_plugin_chain> plugin_chain_reassembler::add_chunk(std::uint8_t value, std::uint8_t index,
                                                                       std::span<const std::uint8_t> payload)
{
    if (index != expected_chunk_index_) {
        spdlog::error("Error: Received plugin chain chunk out of order. Expected chunk index: {}, but got: {}",
                      expected_chunk_index_, index);
        reset();
        if (index != 0) {
            return std::nullopt;
        }
    }
    if (buffer_.size() + payload.size() > max_plugin_chain_bytes) {
        spdlog::warn("plugin chain: more than {} bytes in chunks; chain dropped", max_plugin_chain_bytes);
        reset();
        return std::nullopt;
    }
    buffer_.insert(buffer_.end(), payload.begin(), payload.end());
    if (value != index + 1) {
        ++expected_chunk_index_;
        return std::nullopt;
    }
    auto chain = parse_plugin_chain(buffer_);
    reset();
    return chain;
}

void plugin_chain_reassembler::reset()
{
    buffer_.clear();
    expected_chunk_index_ = 0;
}

}  // namespace vq::generic_daw
