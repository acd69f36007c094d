#pragma once

#include <cstdint>
#include <string>

namespace VQ::GP {

// Processor and host facts of the running process, filled by IA32::getCPUCaps.
class SystemInfo {
public:
    enum eLanguage : int {
        eLanguageEnglish = 0,
        eLanguageFrench = 1,
        eLanguageGerman = 2,
        eLanguageJapanese = 3,
        eLanguageSpanish = 4,
        eLanguageOther = 5,
        eLanguageItalian = 6,
    };

    static int s_platform;  // 6 once the facts were queried
    static uint32_t s_osVersionMajor;
    static uint32_t s_osVersionMinor;
    static uint32_t s_osVersionPatch;
    static uint32_t s_processorValues[3];
    static std::string s_strProcessorName;
    static std::string s_strComputerName;
    static int s_language;    // eLanguage of the environment's locale
    static int s_uiLanguage;  // the same
};

namespace IA32 {

inline constexpr int kPlatformLinux = 6;

// Fills SystemInfo from the system-information record, the environment's
// locale and the host name; true. Sets the process's C locale from the
// environment (setlocale(LC_ALL, "")). Lets the record's std::out_of_range pass.
bool getCPUCaps();

}  // namespace IA32

}  // namespace VQ::GP
