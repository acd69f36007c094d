#include "diagnostics/bulk_pipe_validator/host_data_endpoint.hpp"

#include "base/testing/log_capture.hpp"

#include <boost/asio/error.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vq::diagnostics {
namespace {

// A writer that answers each call from a script: how many bytes it takes and
// the error it reports.
struct scripted_write {
    std::size_t taken;
    boost::system::error_code error;
};

TEST(WriteAll, WritesTheRestUntilEveryByteIsOutAndStopsAtTheFirstError)
{
    const boost::system::error_code no_error;
    const boost::system::error_code would_block = boost::asio::error::would_block;
    const boost::system::error_code broken_pipe(EPIPE, boost::system::system_category());
    const std::string continuing = "info: last call to rpmsg_write_some would've blocked, continuing...";
    struct write_case {
        std::vector<scripted_write> script;
        boost::system::error_code result;
        std::vector<std::size_t> offered;  // bytes offered to each call
        std::vector<std::string> logged;
    };
    const std::vector<write_case> cases{
        {{{10, no_error}}, no_error, {10}, {}},
        {{{4, no_error}, {6, no_error}}, no_error, {10, 6}, {continuing}},
        {{{3, broken_pipe}}, broken_pipe, {10}, {"critical: validate sync in: write failed Broken pipe (32)"}},
        {{{4, no_error}, {0, would_block}},
         would_block,
         {10, 6},
         {continuing, "critical: validate sync in: write failed Resource temporarily unavailable (11)"}},
        // Repeated retries of one block: one line with their count.
        {{{1, no_error}, {2, no_error}, {3, no_error}, {4, no_error}},
         no_error,
         {10, 9, 7, 4},
         {continuing + " (3 times)"}},
        // No progress and no error: not an endless retry.
        {{{0, no_error}},
         would_block,
         {10},
         {"critical: validate sync in: write failed Resource temporarily unavailable (11)"}},
    };
    const std::vector<std::byte> block(10);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        vq::testing::log_capture log;
        std::vector<std::size_t> offered;
        const auto result = write_all(block, [&](std::span<const std::byte> data, boost::system::error_code& error) {
            const auto& step = cases[i].script.at(offered.size());
            offered.push_back(data.size());
            error = step.error;
            return std::min(step.taken, data.size());
        });
        EXPECT_EQ(result, cases[i].result) << "case " << i;
        EXPECT_EQ(offered, cases[i].offered) << "case " << i;
        EXPECT_EQ(log.lines(), cases[i].logged) << "case " << i;
    }

    vq::testing::log_capture log;
    EXPECT_FALSE(write_all({}, [](std::span<const std::byte>, boost::system::error_code&) -> std::size_t {
        ADD_FAILURE() << "an empty block is written as nothing";
        return 0;
    }));
}

}  // namespace
}  // namespace vq::diagnostics
