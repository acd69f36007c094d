// The libFuzzer start-up of the targets that need nothing else: every log
// line formatted, none kept.

#include "fuzz_logging.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vq::fuzz::format_logs_into_nothing();
    return 0;
}
