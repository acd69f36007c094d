#include "base/msgpack_support/testing/packed.hpp"
#include "base/rpc/message.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace vq::msgpack_rpc;
using vq::msgpack_support::testing::packed;
using nil = msgpack::type::nil_t;

TEST(ClassifyMessage, RecognisesTheFiveKinds)
{
    const auto by_name = packed(std::make_tuple(0, 7, std::string("m"), std::vector<int>{1}));
    const auto by_id = packed(std::make_tuple(0, 8, 42, std::vector<int>{}));
    const auto reply = packed(std::make_tuple(1, 9, nil(), std::string("ok")));
    const auto notify = packed(std::make_tuple(2, std::string("n"), std::vector<int>{2}));
    const auto notify_id = packed(std::make_tuple(2, 65541, 3));

    const auto r = std::get<request>(*classify_message(by_name.get()));
    EXPECT_EQ(r.id, request_id(7));
    EXPECT_EQ(r.method, "m");
    EXPECT_EQ(r.params.type, msgpack::type::ARRAY);

    const auto ir = std::get<id_request>(*classify_message(by_id.get()));
    EXPECT_EQ(ir.id, request_id(8));
    EXPECT_EQ(ir.method, 42);

    const auto rs = std::get<response>(*classify_message(reply.get()));
    EXPECT_EQ(rs.id, request_id(9));
    EXPECT_TRUE(rs.error.is_nil());
    EXPECT_EQ(rs.result.as<std::string>(), "ok");

    const auto n = std::get<notification>(*classify_message(notify.get()));
    EXPECT_EQ(n.method, "n");

    // Only the low 16 bits of a method id count.
    const auto in = std::get<id_notification>(*classify_message(notify_id.get()));
    EXPECT_EQ(in.method, 5);
    EXPECT_EQ(in.params.as<int>(), 3);
}

TEST(ClassifyMessage, ValuesThatAreNoMessageClassifyAsEmpty)
{
    const std::vector<msgpack::object_handle> values = [] {
        std::vector<msgpack::object_handle> v;
        v.push_back(packed(std::make_tuple(3, 1, 2)));
        v.push_back(packed(std::vector<int>{}));
        v.push_back(packed(5));
        v.push_back(packed(std::make_tuple(-1, std::string("n"), 1)));
        v.push_back(packed(std::make_tuple(std::string("2"), std::string("n"), 1)));
        v.push_back(packed(std::make_tuple(2, std::string("n"))));
        v.push_back(packed(std::make_tuple(2, std::string("n"), 1, 2)));
        v.push_back(packed(std::make_tuple(2, 1.5, 1)));
        v.push_back(packed(std::make_tuple(0, 1, nil(), 1)));
        v.push_back(packed(std::make_tuple(0, std::string("1"), std::string("m"), 1)));
        v.push_back(packed(std::make_tuple(0, 1, std::string("m"))));
        v.push_back(packed(std::make_tuple(1, 1, nil())));
        v.push_back(packed(std::make_tuple(1, nil(), nil(), nil())));
        return v;
    }();
    for (const auto& value : values) {
        EXPECT_FALSE(classify_message(value.get()).has_value()) << value.get();
    }
}

TEST(ClassifyMessage, NegativeOrOversizedIdsThrow)
{
    const auto negative_method = packed(std::make_tuple(2, -1, 1));
    const auto negative_request = packed(std::make_tuple(0, -1, std::string("m"), 1));
    const auto large_request = packed(std::make_tuple(0, 1ull << 32, std::string("m"), 1));
    const auto large_method = packed(std::make_tuple(0, 1, 1ull << 32, 1));

    for (const auto* value : {&negative_method, &negative_request, &large_request, &large_method}) {
        EXPECT_THROW(classify_message(value->get()), msgpack::type_error) << value->get();
    }
}

}  // namespace
