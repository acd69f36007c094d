#include "diagnostics/bulk_pipe_validator/iota_stream.hpp"
#include "diagnostics/bulk_pipe_validator/validators.hpp"

#include "base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vq::diagnostics {
namespace {

std::vector<std::byte> values(std::initializer_list<std::uint32_t> list)
{
    std::vector<std::byte> bytes(list.size() * 4);
    std::size_t offset = 0;
    for (const auto value : list) {
        store_little_endian(value, bytes.data() + offset);
        offset += 4;
    }
    return bytes;
}

// The blocks that `stream` becomes when cut at `cuts` (ascending offsets).
std::vector<std::vector<std::byte>> cut(const std::vector<std::byte>& stream, std::vector<std::size_t> cuts)
{
    std::vector<std::vector<std::byte>> blocks;
    std::size_t start = 0;
    cuts.push_back(stream.size());
    for (const auto end : cuts) {
        blocks.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(start),
                            stream.begin() + static_cast<std::ptrdiff_t>(end));
        start = end;
    }
    return blocks;
}

TEST(IotaReceiveValidator, ChecksTheWholeStreamHoweverItIsCut)
{
    struct stream_case {
        std::vector<std::vector<std::byte>> blocks;
        int accepted;  // blocks accepted before one is refused (all when none is)
        std::vector<std::string> logged;
    };
    const auto in_order = values({0, 1, 2, 3});
    const std::vector<stream_case> cases{
        {cut(values({0, 1}), {6}), 2, {}},                     // 6 + 2 bytes
        {cut(in_order, {1, 2, 3, 5, 5, 13}), 7, {}},           // single bytes and an empty block
        {{in_order}, 1, {}},
        {{values({1})}, 0,
         {"critical: iota_receive_validator out of sync: 1, but 0 expected", "critical: validating range: ",
          "0000: 01 00 00 00"}},
        {cut(values({0, 1, 3, 2}), {6, 8, 11}), 3,
         {"critical: iota_receive_validator out of sync: 3, but 2 expected", "critical: validating range: ",
          "0000: 00 02 00 00 00"}},
        {{values({0xFFFFFFFF})}, 0,
         {"critical: iota_receive_validator out of sync: ffffffff, but 0 expected", "critical: validating range: ",
          "0000: ff ff ff ff"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        vq::testing::log_capture log;
        iota_receive_validator validator;
        int accepted = 0;
        for (const auto& block : cases[i].blocks) {
            if (!validator.consume(block)) {
                break;
            }
            ++accepted;
        }
        EXPECT_EQ(accepted, cases[i].accepted) << "case " << i;
        EXPECT_EQ(log.lines(), cases[i].logged) << "case " << i;
    }
}

}  // namespace
}  // namespace vq::diagnostics
