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

// Whether Qt will find a display for the window. Where windows go to an X11
// or Wayland server, that takes a display named by DISPLAY or WAYLAND_DISPLAY,
// or a Qt platform chosen by QT_QPA_PLATFORM or the -platform argument;
// without one, Qt aborts the program while creating the application. macOS
// and Windows always have their display. `arguments` are main's.
bool displayAvailable(std::span<char* const> arguments, EnvironmentLookup const& lookup);

}  // namespace VQ
