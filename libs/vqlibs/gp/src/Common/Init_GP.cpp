#include "gp/init.hpp"

#include "gp/diagnostics/assertion.hpp"
#include "gp/diagnostics/yaml_error.hpp"
#include "gp/registry/file_type_manager.hpp"
#include "gp/registry/volume_manager.hpp"
#include "gp/system/cpu_caps.hpp"

#include "vqcore/symbol.hpp"

#include <boost/filesystem/path.hpp>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <stdexcept>

namespace VQ::GP {
namespace {

// Runs before main: a LANG naming a locale that is not installed would make
// every later use of the user's locale fail, so it is dropped.
struct LocaleCheck {
    LocaleCheck()
    {
        try {
            std::locale userLocale("");
        } catch (const std::runtime_error&) {
            unsetenv("LANG");
            static constexpr char kNote[] = "locale specified by LANG is not available. unsetting environment variable";
            std::fwrite(kNote, 1, sizeof kNote - 1, stderr);
        }
        // Paths are UTF-8; a machine without that locale keeps the default one.
        try {
            boost::filesystem::path::imbue(std::locale("en_US.UTF-8"));
        } catch (const std::runtime_error&) {
        }
    }
};
const LocaleCheck s_localeCheck;

bool s_initialised = false;
bool s_shutDown = false;
bool s_runningAsRoot = false;
char s_applicationName[kApplicationNameSize] = "Varquist";
char s_applicationTag[5] = "";
std::set<std::string> s_globalNames;
const std::string s_containerItemDefaultName = "/\\/\\";

const vq::symbol s_gpSymbol{"gp"};
const vq::symbol s_resourceTrackerSymbol{"gp.resource.tracker"};

DA::RegularAllocator* s_defaultAllocator = [] {
    auto* allocator = new DA::RegularAllocator;
    std::atexit([] { delete s_defaultAllocator; });
    return allocator;
}();
DETAIL::TUResourceTracker s_resourceTracker;

const bool s_yamlErrorsThrow = [] {
    Yaml::setErrorCallback(&Yaml::throwRuntimeError);
    return true;
}();

}  // namespace

void unsetLocaleEnvironment()
{
    unsetenv("LANG");
    unsetenv("LANGUAGE");
}

bool init(const char* applicationName)
{
    if (s_initialised)
        Assertion::failed("gp/src/Common/Init_GP", 65, nullptr);

    std::strncpy(s_applicationName, applicationName ? applicationName : "", kApplicationNameSize - 1);
    s_applicationName[kApplicationNameSize - 1] = '\0';
    s_shutDown = false;
    try {
        IA32::getCPUCaps();
        FileTypeManager::init();
        VolumeManager::refresh();
    } catch (...) {
        deInit();
        return false;
    }
    s_runningAsRoot = geteuid() == 0 && getuid() == 0;
    s_initialised = true;
    return true;
}

bool init(const char* applicationTag, const char* applicationName)
{
    const bool started = init(applicationName);
    if (started)
        std::strncpy(s_applicationTag, applicationTag ? applicationTag : "", sizeof s_applicationTag - 1);
    return started;
}

void deInit()
{
    FileTypeManager::deInit();
    VolumeManager::clear();
    s_shutDown = true;
    s_globalNames.clear();
    s_applicationTag[0] = '\0';
    s_initialised = false;
}

bool isInitialised()
{
    return s_initialised;
}

bool isShutDown()
{
    return s_shutDown;
}

bool isRunningAsRoot()
{
    return s_runningAsRoot;
}

const char* applicationName()
{
    return s_applicationName;
}

const char* applicationTag()
{
    return s_applicationTag;
}

std::set<std::string>& globalNames()
{
    return s_globalNames;
}

const std::string& containerItemDefaultName()
{
    return s_containerItemDefaultName;
}

DA::RegularAllocator& defaultAllocator()
{
    return *s_defaultAllocator;
}

DETAIL::TUResourceTracker& resourceTracker()
{
    return s_resourceTracker;
}

}  // namespace VQ::GP
