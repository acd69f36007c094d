#include "uia/loaders/icc_profile.hpp"

#include <algorithm>
#include <cstring>

namespace VQ::UIA::DETAIL {
namespace {
constexpr char kSignature[] = "ICC_PROFILE";  // with its terminating zero
constexpr std::size_t kPrefixSize = 14;
}  // namespace

std::vector<uint8_t> joinIccProfile(const std::vector<std::span<const uint8_t>>& app2Markers)
{
    std::vector<std::span<const uint8_t>> chunks;
    int count = 0;
    for (const auto& marker : app2Markers) {
        if (marker.size() < kPrefixSize || std::memcmp(marker.data(), kSignature, sizeof kSignature) != 0)
            continue;
        const int number = marker[12];
        const int markerCount = marker[13];
        if (chunks.empty())
            count = markerCount;
        if (markerCount != count || number < 1 || number > count)
            return {};
        chunks.resize(static_cast<std::size_t>(count));
        auto& slot = chunks[static_cast<std::size_t>(number - 1)];
        if (slot.data() != nullptr)
            return {};
        slot = marker.subspan(kPrefixSize);
    }
    std::vector<uint8_t> profile;
    for (const auto& chunk : chunks) {
        if (chunk.data() == nullptr)
            return {};
        profile.insert(profile.end(), chunk.begin(), chunk.end());
    }
    return profile;
}

}  // namespace VQ::UIA::DETAIL
