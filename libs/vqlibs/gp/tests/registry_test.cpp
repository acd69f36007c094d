/*
 * Checks the file type registry and the volume table, both reached through static calls, so their
 * contents outlive a test unless a fixture clears them. FileTypes brackets each test with init and
 * deInit and looks at the standard entries, the refusal of late registrations and a rebuild.
 * Volumes works on a board file tree: a test writes its own mount table, sets HOME, calls refresh
 * and compares the resulting list.
 */
#include "gp/registry/file_type_manager.hpp"
#include "gp/registry/volume_manager.hpp"

#include "base/os/testing/board_test.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace VQ::GP {
namespace {

using ::testing::ElementsAre;
using vq::os::testing::board_test;

class FileTypes : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the bodies may count on a
    // filled registry.
    void SetUp() override { ASSERT_TRUE(FileTypeManager::init()); }
    void TearDown() override { FileTypeManager::deInit(); }
};

TEST_F(FileTypes, InitRegistersTheStandardTypesAndGroups)
{
    EXPECT_EQ(FileTypeManager::typeCount(), 16U);
    EXPECT_EQ(FileTypeManager::groupCount(), 20U);

    const FileTypeDescr* jpeg = FileTypeManager::standardType(FileTypeManager::eStdTypeJPEG);
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->name, "JPEG File");
    EXPECT_EQ(jpeg->pluralName, "JPEG Files");
    // ElementsAre also checks the order, so moving an extension within the list fails here.
    EXPECT_THAT(jpeg->extensions, ElementsAre("jpeg", "jpg", "jpe", "jfif", "jif"));
    ASSERT_NE(jpeg->group, nullptr);
    EXPECT_EQ(jpeg->group->name, "JPEG File");
    // The link runs both ways: the type points to its group and the group lists that same
    // descriptor, compared by address.
    EXPECT_THAT(jpeg->group->types, ElementsAre(jpeg));
    EXPECT_THAT(FileTypeManager::standardType(FileTypeManager::eStdTypeExecutable)->extensions, ElementsAre(""));

    const FileTypeGroupDescr* audio = FileTypeManager::standardGroup(FileTypeManager::eStdGroupAudio);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->pluralName, "Audio Files");
    EXPECT_THAT(audio->types, ElementsAre(FileTypeManager::standardType(FileTypeManager::eStdTypeWAV),
                                          FileTypeManager::standardType(FileTypeManager::eStdTypeAIFF)));
    EXPECT_EQ(FileTypeManager::standardGroup(FileTypeManager::eStdGroupAll),
              FileTypeManager::standardType(FileTypeManager::eStdTypeUnknown)->group);
    EXPECT_TRUE(FileTypeManager::standardGroup(FileTypeManager::eStdGroupSample)->types.empty());
    EXPECT_EQ(FileTypeManager::standardGroup(FileTypeManager::eStdGroupMidiSequence)->name, "Midi Sequence");
}

TEST_F(FileTypes, RegistrationsAfterInitAreRefused)
{
    EXPECT_EQ(FileTypeManager::registerType("Lua Script", "Lua Scripts", "lua"), nullptr);
    EXPECT_EQ(FileTypeManager::registerGroup("Scripts", "Scripts"), nullptr);
    // A repeated init reports success but registers nothing twice: the count stays at 16.
    EXPECT_TRUE(FileTypeManager::init());
    EXPECT_EQ(FileTypeManager::typeCount(), 16U);
}

TEST_F(FileTypes, OnlyAsciiExtensionsAreAdded)
{
    // Lookups hand out const descriptors while addExtension takes a mutable one, hence the cast.
    auto* png = const_cast<FileTypeDescr*>(FileTypeManager::standardType(FileTypeManager::eStdTypePNG));
    // The escape ends before the g, which is no hex digit, so the text holds the single byte 0x80,
    // just above the ASCII range. The whole extension is dropped, not just that byte.
    FileTypeManager::addExtension(png, "pn\x80g");
    FileTypeManager::addExtension(png, "apng");
    EXPECT_THAT(png->extensions, ElementsAre("png", "apng"));

    // A descriptor that was not obtained from the registry is left untouched.
    FileTypeDescr stranger;
    FileTypeManager::addExtension(&stranger, "x");
    EXPECT_TRUE(stranger.extensions.empty());
}

TEST_F(FileTypes, DeInitEmptiesTheRegistryAndInitBuildsItAgain)
{
    FileTypeManager::deInit();
    EXPECT_EQ(FileTypeManager::typeCount(), 0U);
    EXPECT_EQ(FileTypeManager::groupCount(), 0U);
    EXPECT_EQ(FileTypeManager::standardType(FileTypeManager::eStdTypePNG), nullptr);
    // Registration is refused after deInit too, not just while the registry is filled.
    EXPECT_EQ(FileTypeManager::registerType("Lua Script", "Lua Scripts", "lua"), nullptr);
    // The second init leaves a filled registry for TearDown, which calls deInit again.
    ASSERT_TRUE(FileTypeManager::init());
    EXPECT_EQ(FileTypeManager::typeCount(), 16U);
    EXPECT_EQ(FileTypeManager::groupCount(), 20U);
}

class Volumes : public board_test {
protected:
    // The table and its listeners are static, so without this they would show up in the next test.
    void TearDown() override { VolumeManager::clear(); }
};

TEST_F(Volumes, ListsHomeAndTheUsersMountsWithTheirKinds)
{
    ::setenv("HOME", "/home/tamsor", 1);
    // Of these 13 mounts six are to be left out: /proc, /sys, /dev, /run, /boot and the one below
    // /proc/sys. The other seven follow the home folder in mount order.
    board().write_board_file("/proc/self/mounts",
                             "/dev/root / ext4 rw,relatime 0 0\n"
                             "proc /proc proc rw 0 0\n"
                             "sysfs /sys sysfs rw 0 0\n"
                             "devtmpfs /dev devtmpfs rw 0 0\n"
                             "tmpfs /run tmpfs rw 0 0\n"
                             "/dev/mmcblk0p1 /boot vfat rw 0 0\n"
                             "/dev/vdb1 /data xfs rw 0 0\n"
                             "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"
                             "/dev/scd0 /media/dvd auto ro 0 0\n"
                             "server:/export /mnt/share nfs rw 0 0\n"
                             "/dev/sdb1 /media/stick fuseblk rw 0 0\n"
                             "overlay /var/lib/overlay overlay rw 0 0\n"
                             "binfmt /proc/sys/fs/binfmt_misc binfmt_misc rw 0 0\n");
    ASSERT_TRUE(VolumeManager::refresh());
    // The disc on /dev/scd0 has the file system type auto, so its kind has to come from the device
    // name. The overlay mount is neither disk, disc nor share and ends up as eKindOther.
    EXPECT_THAT(VolumeManager::volumes(),
                ElementsAre(VolumeInfo{"/home/tamsor", VolumeInfo::eKindHomeFolder},
                            VolumeInfo{"/", VolumeInfo::eKindLocalDisk},
                            VolumeInfo{"/data", VolumeInfo::eKindLocalDisk},
                            VolumeInfo{"/media/cdrom", VolumeInfo::eKindOpticalDisc},
                            VolumeInfo{"/media/dvd", VolumeInfo::eKindOpticalDisc},
                            VolumeInfo{"/mnt/share", VolumeInfo::eKindNetworkShare},
                            VolumeInfo{"/media/stick", VolumeInfo::eKindLocalDisk},
                            VolumeInfo{"/var/lib/overlay", VolumeInfo::eKindOther}));
}

TEST_F(Volumes, WithoutAMountTableOnlyHomeIsListed)
{
    ::setenv("HOME", "/root", 1);
    // No mount table was written for this test, yet refresh still succeeds.
    ASSERT_TRUE(VolumeManager::refresh());
    EXPECT_THAT(VolumeManager::volumes(), ElementsAre(VolumeInfo{"/root", VolumeInfo::eKindHomeFolder}));
    ::unsetenv("HOME");
    // With HOME gone as well there is nothing to list, which counts as an empty result and not as
    // a failure.
    ASSERT_TRUE(VolumeManager::refresh());
    EXPECT_TRUE(VolumeManager::volumes().empty());
}

TEST_F(Volumes, ClearEmptiesTableAndListeners)
{
    ::setenv("HOME", "/root", 1);
    // Puts the home folder in the table, so that clear has something to remove.
    VolumeManager::refresh();
    VolumeManager::addListener({"browser"});
    VolumeManager::clear();
    EXPECT_TRUE(VolumeManager::volumes().empty());
    EXPECT_EQ(VolumeManager::listenerCount(), 0U);
}

}  // namespace
}  // namespace VQ::GP
