/*
 * Feeds a series of integer samples through one Boost accumulator set in a single pass and reads
 * the five statistics out of it.
 */
#include "board/selftest/latency_statistics.hpp"

#include <boost/accumulators/accumulators.hpp>
#include <boost/accumulators/statistics/count.hpp>
#include <boost/accumulators/statistics/max.hpp>
#include <boost/accumulators/statistics/median.hpp>
#include <boost/accumulators/statistics/min.hpp>
#include <boost/accumulators/statistics/stats.hpp>
#include <boost/accumulators/statistics/sum.hpp>

namespace vq::odr::renderer {

latency_statistics compute_latency_statistics(std::span<const std::int64_t> samples)
{
    namespace acc = boost::accumulators;
    // Returning here keeps the division by the count below away from zero.
    if (samples.empty()) {
        return {};
    }
    // The P-square quantile estimates the median without storing or sorting the samples.
    acc::accumulator_set<double, acc::stats<acc::tag::count, acc::tag::sum, acc::tag::max, acc::tag::min,
                                            acc::tag::median(acc::with_p_square_quantile)>>
        series;
    for (const std::int64_t sample : samples) {
        series(static_cast<double>(sample));
    }
    const auto count = acc::count(series);
    // The values are matched to the fields by position, so maximum comes before minimum.
    return {count, acc::sum(series) / static_cast<double>(count), acc::median(series), acc::max(series),
            acc::min(series)};
}

}  // namespace vq::odr::renderer
