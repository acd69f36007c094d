#include "gp/init.hpp"
#include "gp/registry/file_type_manager.hpp"
#include "gp/registry/volume_manager.hpp"

#include "base/os/testing/board_test.hpp"
#include "child_process.hpp"
#include "vqcore/board_root.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace VQ::GP {
namespace {

using vq::os::testing::board_test;

class LibraryStartUp : public board_test {
protected:
    void TearDown() override { deInit(); }
};

TEST_F(LibraryStartUp, InitBuildsThePlatformTablesAndDeInitEmptiesThem)
{
    EXPECT_STREQ(applicationName(), "Varquist");
    ASSERT_TRUE(init("vqdisplaytool"));
    EXPECT_TRUE(isInitialised());
    EXPECT_FALSE(isShutDown());
    EXPECT_STREQ(applicationName(), "vqdisplaytool");
    EXPECT_EQ(FileTypeManager::typeCount(), 16U);
    EXPECT_TRUE(isRunningAsRoot() == (geteuid() == 0 && getuid() == 0));
    globalNames().insert("name");

    deInit();
    EXPECT_FALSE(isInitialised());
    EXPECT_TRUE(isShutDown());
    EXPECT_EQ(FileTypeManager::typeCount(), 0U);
    EXPECT_TRUE(VolumeManager::volumes().empty());
    EXPECT_TRUE(globalNames().empty());
}

TEST_F(LibraryStartUp, InitDeInitInitSucceeds)
{
    ASSERT_TRUE(init("first"));
    deInit();
    ASSERT_TRUE(init("second"));
    EXPECT_STREQ(applicationName(), "second");
    EXPECT_EQ(FileTypeManager::groupCount(), 20U);
}

TEST_F(LibraryStartUp, TheImageToolsStartUnderTheirTagAndName)
{
    ASSERT_TRUE(init("vqit", "picdfu"));
    EXPECT_STREQ(applicationTag(), "vqit");
    EXPECT_STREQ(applicationName(), "picdfu");
    deInit();
    EXPECT_STREQ(applicationTag(), "");
}

TEST_F(LibraryStartUp, ApplicationNamesAreNullSafeAndCutTo255Bytes)
{
    ASSERT_TRUE(init(nullptr));
    EXPECT_STREQ(applicationName(), "");
    deInit();
    const std::string longName(300, 'n');
    ASSERT_TRUE(init(longName.c_str()));
    EXPECT_EQ(std::string(applicationName()), longName.substr(0, 255));
}

TEST_F(LibraryStartUp, DeInitWithoutInitIsHarmless)
{
    deInit();
    deInit();
    EXPECT_FALSE(isInitialised());
    ASSERT_TRUE(init("tool"));
}

TEST_F(LibraryStartUp, ASecondInitIsAnAssertionFailure)
{
    const auto result = testing::runInChild([] {
        init("tool");
        init("tool");
        std::printf("went on\n");
    });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "Message::show -> Error gp/src/Common/Init_GP:65\n");
}

TEST_F(LibraryStartUp, LoadTimeObjectsExist)
{
    EXPECT_EQ(containerItemDefaultName(), "/\\/\\");
    EXPECT_EQ(containerItemDefaultName().size(), 4U);
    void* packet = defaultAllocator().allocatePacket(8);
    defaultAllocator().deallocatePacket(packet);
    EXPECT_NE(dynamic_cast<DETAIL::ResourceTrackerBase*>(&resourceTracker()), nullptr);
}

TEST(LocaleEnvironment, UnsetRemovesLangAndLanguage)
{
    ::setenv("LANG", "de_DE.UTF-8", 1);
    ::setenv("LANGUAGE", "de", 1);
    unsetLocaleEnvironment();
    EXPECT_EQ(std::getenv("LANG"), nullptr);
    EXPECT_EQ(std::getenv("LANGUAGE"), nullptr);
    unsetLocaleEnvironment();
}

// The load-time locale check runs before main, so it is watched in a fresh
// program.
struct ProbeRun {
    std::string lang;          // LANG=..., or nothing
    std::string localePath;    // LOCPATH=..., or nothing
    const char* expectedErr;   // what the check writes before main
    const char* expectedLang;  // LANG as main sees it
};

void PrintTo(const ProbeRun& run, std::ostream* out)
{
    *out << "LANG=" << run.lang << " LOCPATH=" << run.localePath;
}

class LoadTimeLocaleCheck : public ::testing::TestWithParam<ProbeRun> {};

constexpr const char* kLocaleNote = "locale specified by LANG is not available. unsetting environment variable";

TEST_P(LoadTimeLocaleCheck, LeavesAUsableLocaleForMain)
{
    std::vector<std::string> environment{"PATH=/usr/bin:/bin"};
    if (!GetParam().lang.empty())
        environment.push_back("LANG=" + GetParam().lang);
    if (!GetParam().localePath.empty()) {
        environment.push_back("LOCPATH=" + GetParam().localePath);
        // glibc keeps its list of locale folders when no locale is found there.
        environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    }
    const auto result = testing::runProgram({VQ_GP_LOCALE_PROBE}, environment);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, std::string(GetParam().expectedErr) + "main\n");
    EXPECT_EQ(result.out, std::string("LANG=") + GetParam().expectedLang + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Environments, LoadTimeLocaleCheck,
    ::testing::Values(
        // An installed locale stays.
        ProbeRun{"en_US.UTF-8", "", "", "en_US.UTF-8"},
        // A locale that is not installed is dropped with the note.
        ProbeRun{"xx_NOWHERE.UTF-8", "", kLocaleNote, "(unset)"},
        // A machine without en_US.UTF-8 keeps its default path locale and starts.
        ProbeRun{"", "/nonexistent-locales", "", "(unset)"},
        ProbeRun{"en_US.UTF-8", "/nonexistent-locales", kLocaleNote, "(unset)"}));

TEST(LoadTimeLocaleNote, Is73BytesWithoutLineEnd)
{
    EXPECT_EQ(std::string(kLocaleNote).size(), 73U);
}

TEST(ToolStartUp, NotesMissingPlatformFactsOnStandardErrorOnlyWhenDebugNotesAreShown)
{
    const auto quiet = testing::runProgram({VQ_GP_LOCALE_PROBE, "init", vq::os::board_root()}, {"LANG=en_US.UTF-8"});
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.err, "main\n");
    EXPECT_EQ(quiet.out, "LANG=en_US.UTF-8\n");

    const auto noted = testing::runProgram({VQ_GP_LOCALE_PROBE, "init-debug", vq::os::board_root()}, {"LANG=en_US.UTF-8"});
    EXPECT_EQ(noted.exitCode, 0);
    EXPECT_EQ(noted.err,
              "main\n"
              "system_info Error: system_info::retrieveCPUInfo not implemented\n"
              "IA32::getCPUCaps not implemented\n");
    EXPECT_EQ(noted.out, "LANG=en_US.UTF-8\n");
}

}  // namespace
}  // namespace VQ::GP
