#pragma once

#include "gp/memory/regular_allocator.hpp"
#include "gp/memory/resource_tracker.hpp"

#include <cstddef>
#include <set>
#include <string>

// Start-up and shut-down of the general-purpose library. Every tool brackets
// its work with them, on its main thread:
//
//     VQ::GP::unsetLocaleEnvironment();
//     VQ::GP::init("vqdisplaytool");
//     ... work ...
//     VQ::GP::deInit();
//
// Linking the library also checks the user's locale before main: when the
// locale named by LANG is not installed, LANG is removed with a note on
// standard error.
namespace VQ::GP {

inline constexpr std::size_t kApplicationNameSize = 256;  // with the terminator
inline constexpr const char* kDefaultApplicationName = "Varquist";
inline constexpr const char* kFileURLScheme = "file://";
inline constexpr const char* kCompanyFolderName = "Varquist";
inline constexpr const char* kUserContentFolderName = "User Content";
inline constexpr const char* kLogsFolderName = "Logs";

// Removes "LANG" and "LANGUAGE" from the environment.
void unsetLocaleEnvironment();

// Builds the platform tables (processor and host facts, file types, volumes)
// under the given application name (null for ""). False, with the library
// shut down again, when a table cannot be built. A second call without
// deInit is an assertion failure that ends the process.
bool init(const char* applicationName);
// The same for the DFU, bootloader and image tools, which also name
// themselves by a four-character application tag ("vqit").
bool init(const char* applicationTag, const char* applicationName);

// Undoes init; harmless without it.
void deInit();

bool isInitialised();
bool isShutDown();
bool isRunningAsRoot();
// At most 255 bytes of the name given to init; "Varquist" before the first init.
const char* applicationName();
// At most 4 characters of the tag given to init; "" without one.
const char* applicationTag();
// Names kept for the application until deInit.
std::set<std::string>& globalNames();
// The name every container parser starts with: "/\/\".
const std::string& containerItemDefaultName();

DA::RegularAllocator& defaultAllocator();
DETAIL::TUResourceTracker& resourceTracker();

}  // namespace VQ::GP
