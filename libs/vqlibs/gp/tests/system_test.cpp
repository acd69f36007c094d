/*
 * Checks the clock, thread names, the system record and the CPU capability call against the
 * running host. Version files are written below a board root, so the host's own file plays no
 * part. Tests that change the environment or fill the static SystemInfo fields run in a child
 * process and report through its exit code.
 */
#include "gp/diagnostics/debug_notes.hpp"
#include "gp/system/cpu_caps.hpp"
#include "gp/system/system_info.hpp"

#include "base/os/testing/board_test.hpp"
#include "vqcore/thread_name.hpp"
#include "child_process.hpp"

#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace VQ::GP {
namespace {

using vq::os::testing::board_test;

// The buffer starts zeroed and is larger than the 16 bytes Linux allows for a name with its
// terminator, so a failed call gives an empty string.
std::string threadName()
{
    char name[64] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

TEST(MonotonicClock, NeverGoesBack)
{
    int64_t previous = monotonicNanoseconds();
    for (int i = 0; i < 1000; ++i) {
        const int64_t now = monotonicNanoseconds();
        // Equal readings are allowed, as two calls may fall within one clock step.
        ASSERT_GE(now, previous);
        previous = now;
    }
    EXPECT_GT(previous, 0);
}

TEST(ThreadName, LongNamesAreCutTo15Characters)
{
    // A thread of its own takes the names, so the test runner's thread keeps its name.
    std::thread([] {
        vq::thread::set_name("HID Report Executor");
        EXPECT_EQ(threadName(), "HID Report Exec");
        vq::thread::set_name("Kestrel libUSB ");  // exactly 15 characters
        EXPECT_EQ(threadName(), "Kestrel libUSB ");
    }).join();
}

class SystemInfoRecord : public board_test {};

TEST_F(SystemInfoRecord, ReadsTheFirstLineOfTheVersionFile)
{
    const auto path = board().write_board_file("/.lumeros-version", "3.1.4\nsecond line\n");
    const system_info record(path.string());
    EXPECT_EQ(record.osKind, system_info::kOSKindLinux);
    EXPECT_EQ(record.osVersion.major, 3U);
    EXPECT_EQ(record.osVersion.minor, 1U);
    EXPECT_EQ(record.osVersion.patch, 4U);
    EXPECT_GT(record.totalMemory, 0U);
    EXPECT_TRUE(record.processorName.empty());
}

TEST_F(SystemInfoRecord, WithoutTheVersionFileTheVersionIsZero)
{
    // The process-wide record reads the file below the board root, which is empty.
    const system_info& record = system_info::instance();
    EXPECT_EQ(record.osKind, system_info::kOSKindLinux);
    EXPECT_EQ(record.osVersion, Version{});
    // Repeated calls must give the same object, not an equal copy.
    EXPECT_EQ(&record, &system_info::instance());
}

TEST_F(SystemInfoRecord, AnOversizedVersionNumberThrows)
{
    // The number does not fit a component, and the exception leaves the constructor instead of
    // giving a zero version.
    const auto path = board().write_board_file("/.lumeros-version", "99999999999.0.0\n");
    EXPECT_THROW(system_info{path.string()}, std::out_of_range);
}

class CPUCaps : public board_test {};

TEST_F(CPUCaps, FillsHostFactsAndWritesItsNoticeToStandardErrorWhenNotesAreShown)
{
    // Each check has its own exit code, 2 to 5, so a failure tells which one it was.
    const auto result = testing::runInChild([] {
        ::setenv("LC_ALL", "C", 1);
        // Has to come before getCPUCaps, which writes the notice during the call.
        setDebugNotesShown(true);
        if (!IA32::getCPUCaps() || SystemInfo::s_platform != IA32::kPlatformLinux)
            std::_Exit(2);
        const Version& version = system_info::instance().osVersion;
        if (SystemInfo::s_osVersionMajor != version.major || SystemInfo::s_osVersionMinor != version.minor ||
            SystemInfo::s_osVersionPatch != version.patch)
            std::_Exit(3);
        char host[64] = {};
        // One byte is held back because a cut host name may come without a terminator; the zeroed
        // array supplies it.
        gethostname(host, sizeof host - 1);
        if (SystemInfo::s_strComputerName != host)
            std::_Exit(4);
        if (SystemInfo::s_language != SystemInfo::eLanguageOther || SystemInfo::s_uiLanguage != SystemInfo::eLanguageOther)
            std::_Exit(5);
    });
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("IA32::getCPUCaps not implemented\n"), std::string::npos);
}

TEST_F(CPUCaps, TakesTheLanguageFromTheLocale)
{
    const auto result = testing::runInChild([] {
        ::unsetenv("LC_ALL");
        ::setenv("LANG", "en_US.UTF-8", 1);
        // LC_ALL was removed first because it takes precedence over LANG.
        IA32::getCPUCaps();
        std::_Exit(SystemInfo::s_language == SystemInfo::eLanguageEnglish ? 0 : 1);
    });
    EXPECT_EQ(result.exitCode, 0);
}

}  // namespace
}  // namespace VQ::GP
