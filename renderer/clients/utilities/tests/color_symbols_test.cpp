#include "clients/utilities/color_symbols.hpp"

#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

TEST(ColorSymbols, CodesToColourNames)
{
    const std::pair<std::uint8_t, const char*> rows[] = {
        {0, "Black"}, {1, "Red"},   {11, "Blue"}, {16, "Fuchsia"}, {17, ""},
        {29, ""},     {30, "Grey"}, {31, "White"}, {32, ""},       {255, ""},
    };
    for (const auto& [code, name] : rows) {
        EXPECT_EQ(color_index_to_symbol(code), vq::symbol(name)) << int{code};
    }
}

}  // namespace
}  // namespace vq::odr::renderer
