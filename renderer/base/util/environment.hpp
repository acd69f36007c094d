#pragma once

// Reading the renderer's environment variables. The renderer does not change
// its environment after start-up, so these may be called from any thread.
namespace vq::util {

// True when the variable is set to exactly one of "1", "ON", "TRUE", "Y",
// "on", "true" or "y" (case-sensitive, whole value); false otherwise.
bool getenv_flag(const char* name);

// The variable's value, or `fallback` itself when the variable is not set.
const char* getenv(const char* name, const char* fallback);

}  // namespace vq::util
