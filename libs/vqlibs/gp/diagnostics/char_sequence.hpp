#pragma once

#include <cstddef>
#include <string>

namespace VQ::GP {

// A non-owning view of characters.
template <typename Char>
struct CharSequence {
    const Char* data = nullptr;
    std::size_t length = 0;

    std::basic_string<Char> str() const { return data ? std::basic_string<Char>(data, length) : std::basic_string<Char>(); }
};

}  // namespace VQ::GP
