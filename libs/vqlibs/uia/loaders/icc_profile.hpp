#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace VQ::UIA::DETAIL {

// Joins the ICC profile carried in a JPEG's APP2 markers. A marker that
// belongs to it is longer than 13 bytes and starts with "ICC_PROFILE" and a
// zero byte, then its chunk number (1..count) and the chunk count; the
// profile is the chunks' data after those 14 bytes, in number order. Empty
// when there are no such markers, when they disagree on the count, or when
// a number is out of range, repeated or missing.
std::vector<uint8_t> joinIccProfile(const std::vector<std::span<const uint8_t>>& app2Markers);

}  // namespace VQ::UIA::DETAIL
