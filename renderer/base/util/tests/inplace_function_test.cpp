#include "base/util/inplace_function.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>

namespace vq {
namespace {

TEST(InplaceFunction, CallsMovesAndDestroysItsTargetInPlace)
{
    auto counter = std::make_shared<int>(0);
    inplace_function<int(int), 32> add([counter](int step) { return *counter += step; });
    EXPECT_EQ(add(2), 2);
    EXPECT_EQ(counter.use_count(), 2);

    inplace_function<int(int), 32> moved(std::move(add));
    EXPECT_FALSE(add);  // a moved-from wrapper is empty
    EXPECT_EQ(moved(3), 5);
    EXPECT_THROW(add(1), std::bad_function_call);

    moved = inplace_function<int(int), 32>([](int step) { return -step; });
    EXPECT_EQ(counter.use_count(), 1);  // the old target was destroyed
    EXPECT_EQ(moved(4), -4);
}

TEST(InplaceFunction, ATargetOverTheCapacityIsRefused)
{
    const std::array<char, 33> big{};
    try {
        inplace_function<void(), 32> refused([big] { (void)big; });
        FAIL() << "no exception";
    } catch (const std::length_error& error) {
        EXPECT_STREQ(error.what(), "The object trying to be constructed exceeds internal storage size.");
    }
    const std::array<char, 32> fits{};
    inplace_function<void(), 32> taken([fits] { (void)fits; });
    EXPECT_TRUE(taken);
}

}  // namespace
}  // namespace vq
