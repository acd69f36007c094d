/* Preloaded into a program under test: its relative sleeps last the time
 * asked divided by VQ_SLEEP_DIVISOR, so that a tool's waits of seconds for a
 * device on the emulated bus (which keeps real time) pass in milliseconds. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* The next definition of `name`; ISO C has no cast from dlsym's result to a
 * function pointer. */
#define NEXT(pointer, name)                        \
    do {                                           \
        void* symbol = dlsym(RTLD_NEXT, name);     \
        memcpy(&(pointer), &symbol, sizeof symbol); \
    } while (0)

static long divisor(void)
{
    const char* text = getenv("VQ_SLEEP_DIVISOR");
    const long value = text ? strtol(text, NULL, 10) : 1;
    return value > 0 ? value : 1;
}

static struct timespec scaled(const struct timespec* duration)
{
    const long long nanoseconds = ((long long)duration->tv_sec * 1000000000LL + duration->tv_nsec) / divisor();
    struct timespec result = {(time_t)(nanoseconds / 1000000000LL), (long)(nanoseconds % 1000000000LL)};
    return result;
}

int nanosleep(const struct timespec* duration, struct timespec* remaining)
{
    int (*real)(const struct timespec*, struct timespec*);
    NEXT(real, "nanosleep");
    const struct timespec shorter = scaled(duration);
    return real(&shorter, remaining);
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* duration, struct timespec* remaining)
{
    int (*real)(clockid_t, int, const struct timespec*, struct timespec*);
    NEXT(real, "clock_nanosleep");
    if (flags & TIMER_ABSTIME)
        return real(clock, flags, duration, remaining);
    const struct timespec shorter = scaled(duration);
    return real(clock, flags, &shorter, remaining);
}
