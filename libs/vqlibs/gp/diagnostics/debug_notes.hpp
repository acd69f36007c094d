#pragma once

#include <string_view>

// Notes of the library that only a developer needs, such as the platform
// facts it cannot gather here. They go to standard error only while shown
// (a tool's debug trace level); by default they are dropped, so that a
// successful run says nothing about them.
namespace VQ::GP {

void setDebugNotesShown(bool shown);
bool debugNotesShown();

// Writes `text` (with its line end) when notes are shown.
void debugNote(std::string_view text);

}  // namespace VQ::GP
