/*
 * Copies the process-wide system_info record, the locale's language and the host name into the
 * static SystemInfo fields. Until IA32::getCPUCaps has run, these hold zeros, empty strings and
 * eLanguageOther, so it has to come before code that reads them.
 */
#include "gp/system/cpu_caps.hpp"

#include "gp/diagnostics/debug_notes.hpp"
#include "gp/system/system_info.hpp"

#include <unistd.h>

#include <clocale>
#include <string_view>

namespace VQ::GP {

int SystemInfo::s_platform = 0;
uint32_t SystemInfo::s_osVersionMajor = 0;
uint32_t SystemInfo::s_osVersionMinor = 0;
uint32_t SystemInfo::s_osVersionPatch = 0;
uint32_t SystemInfo::s_processorValues[3] = {};
std::string SystemInfo::s_strProcessorName;
std::string SystemInfo::s_strComputerName;
int SystemInfo::s_language = SystemInfo::eLanguageOther;
int SystemInfo::s_uiLanguage = SystemInfo::eLanguageOther;

namespace {

// Compares the first two characters, case-sensitively: "de_DE.UTF-8" gives German, while "C" or a
// null name ends as eLanguageOther.
int languageOf(const char* localeName)
{
    const std::string_view name = localeName ? localeName : "";
    const std::string_view code = name.substr(0, 2);
    if (code == "en")
        return SystemInfo::eLanguageEnglish;
    if (code == "fr")
        return SystemInfo::eLanguageFrench;
    if (code == "de")
        return SystemInfo::eLanguageGerman;
    if (code == "ja")
        return SystemInfo::eLanguageJapanese;
    if (code == "es")
        return SystemInfo::eLanguageSpanish;
    if (code == "it")
        return SystemInfo::eLanguageItalian;
    return SystemInfo::eLanguageOther;
}

}  // namespace

namespace IA32 {

bool getCPUCaps()
{
    SystemInfo::s_platform = kPlatformLinux;

    // If instance() throws, this static stays uninitialised and the next call tries again;
    // s_platform is already set by then.
    static const Version osVersion = system_info::instance().osVersion;
    SystemInfo::s_osVersionMajor = osVersion.major;
    SystemInfo::s_osVersionMinor = osVersion.minor;
    SystemInfo::s_osVersionPatch = osVersion.patch;

    debugNote("IA32::getCPUCaps not implemented\n");

    const system_info& record = system_info::instance();
    // The order is rotated: entries 1, 2 and 0 of the record land in 0, 1 and 2, and entry 3 is
    // not copied.
    SystemInfo::s_processorValues[0] = record.processorValues[1];
    SystemInfo::s_processorValues[1] = record.processorValues[2];
    SystemInfo::s_processorValues[2] = record.processorValues[0];
    SystemInfo::s_strProcessorName = record.processorName;

    std::setlocale(LC_ALL, "");
    int language = languageOf(std::setlocale(LC_ALL, nullptr));
    // When categories differ, glibc names LC_ALL with a list starting "LC_CTYPE=", which matches
    // no language, so LC_CTYPE is asked alone.
    if (language == SystemInfo::eLanguageOther)
        language = languageOf(std::setlocale(LC_CTYPE, nullptr));
    SystemInfo::s_language = language;
    SystemInfo::s_uiLanguage = language;

    // The zeroed last byte is withheld from gethostname, so a cut-off name still ends in a null.
    char hostName[64] = {};
    if (gethostname(hostName, sizeof hostName - 1) == 0)
        SystemInfo::s_strComputerName = hostName;
    return true;
}

}  // namespace IA32
}  // namespace VQ::GP
