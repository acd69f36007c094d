#pragma once

#include <functional>
#include <span>

namespace VQ {

// Reads an environment variable: null when it is not set.
using EnvironmentLookup = std::function<char const*(char const*)>;

// What the updater prints, as its one line on standard error, when it finds
// no display.
inline constexpr char kNoDisplayMessage[] =
    "TAMK3Updater: no display to show the window on; set DISPLAY or WAYLAND_DISPLAY, "
    "or choose a Qt platform with QT_QPA_PLATFORM";

// The line on standard error, after Qt's own reason, when the display named
// cannot be reached (an X server that does not answer, say) or the Qt
// platform chosen cannot start (a misspelt QT_QPA_PLATFORM).
inline constexpr char kDisplayUnreachableMessage[] =
    "TAMK3Updater: the display or the Qt platform chosen cannot be started; check DISPLAY or "
    "WAYLAND_DISPLAY, or QT_QPA_PLATFORM";

// The exit status of both: -1, as for no display.
inline constexpr int kNoDisplayExitCode = -1;

// The Qt platform that needs no display, on which Qt reads its own options
// from the command line when there is no display, so that a wrong command
// line is told before the missing display.
inline constexpr char kPlatformWithoutDisplay[] = "minimal";

// Whether Qt will find a display for the window. Where windows go to an X11
// or Wayland server, that takes a display named by DISPLAY or WAYLAND_DISPLAY,
// or a Qt platform chosen by QT_QPA_PLATFORM or the -platform argument;
// without one, Qt aborts the program while creating the application. macOS
// and Windows always have their display. `arguments` are main's.
bool displayAvailable(std::span<char* const> arguments, EnvironmentLookup const& lookup);

// Held around the construction of the application, where Qt connects to the
// display: Qt's messages are held back meanwhile, and a fatal one (its
// platform cannot start) ends the program with kNoDisplayExitCode instead of
// Qt's abort: the held messages, which hold Qt's reason, go to standard
// error as Qt would have written them, followed by `failure` in place of
// Qt's fatal text. The destructor passes the held messages on, in order,
// unless they were dropped. One at a time, on the main thread.
class PlatformStartGuard {
public:
    explicit PlatformStartGuard(char const* failure);
    ~PlatformStartGuard();
    // For a program that ends without its window: Qt's notes on its start
    // do not concern it.
    void dropHeldMessages();
    PlatformStartGuard(PlatformStartGuard const&) = delete;
    PlatformStartGuard& operator=(PlatformStartGuard const&) = delete;
};

}  // namespace VQ
