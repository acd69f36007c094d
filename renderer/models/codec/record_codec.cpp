/*
 * Logs the missing key before throwing, as the msgpack::type_error itself does not name it.
 */
#include "models/codec/record_codec.hpp"

#include <spdlog/spdlog.h>

namespace vq::odr::codec::detail {

void refuse_missing_key(std::string_view key)
{
    spdlog::error("match_dictionary_elements: expected key missing: {}", key);
    throw msgpack::type_error();
}

}  // namespace vq::odr::codec::detail
