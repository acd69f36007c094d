#include "gp/diagnostics/debug_notes.hpp"

#include <atomic>
#include <iostream>

namespace VQ::GP {

namespace {

std::atomic<bool> s_shown{false};

}  // namespace

void setDebugNotesShown(bool shown)
{
    s_shown = shown;
}

bool debugNotesShown()
{
    return s_shown;
}

void debugNote(std::string_view text)
{
    if (s_shown)
        std::cerr << text << std::flush;
}

}  // namespace VQ::GP
