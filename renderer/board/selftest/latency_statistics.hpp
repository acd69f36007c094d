#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vq::odr::renderer {

// What the self tester reports of a series of latencies, in nanoseconds.
struct latency_statistics {
    std::size_t count = 0;
    double mean = 0;
    double median = 0;  // the P-square estimate of the 0.5 quantile
    double maximum = 0;
    double minimum = 0;
};

// Count, mean, P-square median, maximum and minimum of `samples`; all zero
// for an empty series.
latency_statistics compute_latency_statistics(std::span<const std::int64_t> samples);

}  // namespace vq::odr::renderer
