#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// The journal as the agent gets it: the device's logs travel to a host that
// has only handshaked, so secrets are masked and the size is bounded.
namespace vq::odr::renderer {

// The most a log reply carries; a longer journal keeps its newest lines.
inline constexpr std::size_t max_log_reply_size = 2 * 1024 * 1024;

// The value after "password", "passwd", "secret", "token", "api_key",
// "apikey", "private_key" or "authorization" (any case) and a '=' or ':' is
// replaced by "[redacted]": a quoted value up to its closing quote, another
// up to the next blank, quote, ',' or ';' (an authorization's "Bearer" or
// "Basic" scheme takes its credentials along).
// Then, when longer than `limit`, the oldest lines are dropped so that what
// remains starts at a line and fits.
std::vector<std::byte> prepare_log_reply(std::string_view journal, std::size_t limit = max_log_reply_size);

}  // namespace vq::odr::renderer
