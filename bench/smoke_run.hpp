#pragma once

#include <cstdlib>

// CI runs every benchmark once, briefly, with VQ_BENCH_SMOKE set: only to see
// that it still runs to its end and measures what it names. A benchmark with a
// fixed amount of work (iterations, repetitions, arguments, a measured span)
// takes a little of it in such a run; its figures then mean nothing.
namespace vq::bench {

inline bool smoke_run() noexcept
{
    static const bool set = std::getenv("VQ_BENCH_SMOKE") != nullptr;
    return set;
}

// `full` normally, `smoke` in a smoke run.
template <class T>
T full_or_smoke(T full, T smoke) noexcept
{
    return smoke_run() ? smoke : full;
}

}  // namespace vq::bench
