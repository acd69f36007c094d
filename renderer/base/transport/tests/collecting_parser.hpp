#pragma once

#include "base/transport/self_healing_stream_parser.hpp"
#include "base/transport/tests/parser_test_support.hpp"

#include <string>
#include <vector>

namespace vq::odr::transport::testing {

// The self-healing timing shortened for tests: the same proportions, in
// milliseconds instead of seconds.
inline constexpr self_healing_stream_parser::timing short_timing{std::chrono::milliseconds(100),
                                                                  std::chrono::milliseconds(110)};

// A self-healing parser that keeps every payload it delivers.
class collecting_parser : public self_healing_stream_parser {
public:
    using self_healing_stream_parser::self_healing_stream_parser;

    void feed(const std::string& chunk) { parse(bytes_of(chunk), chunk.size()); }

    std::vector<std::string> payloads;

protected:
    void on_message(const std::byte* data, std::size_t size) override
    {
        payloads.push_back(text_of(data, size));
    }
};

}  // namespace vq::odr::transport::testing
